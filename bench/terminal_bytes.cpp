// How many bytes the real terminal back end sends for typical screen changes: the
// first full frame, a change of one cell, and the main menu's window opening and
// closing over a full screen.  The terminal is an xterm-256color of 80 x 25 in a
// UTF-8 locale whose output goes to a temporary file.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/console.h"
#include "common/ncurses_terminal.h"
#include "crossword/screen/colour_mode.h"
#include "crossword/screen/window_stack.h"

namespace {

long BytesSoFar(std::FILE* output) {
  std::fflush(output);
  struct stat status {};
  if (fstat(fileno(output), &status) != 0) return -1;
  return static_cast<long>(status.st_size);
}

// A screen full of text as a page of the information viewer shows it: a bright
// heading row, then rows of words in the normal attribute.
void FillWithText(host::Console& con) {
  static const std::string words =
      "the quick brown fox jumps over the lazy dog while a crossword waits for its clues ";
  for (int r = 0; r < host::kScreenRows; ++r) {
    for (int c = 0; c < host::kScreenColumns; ++c) {
      const char ch = words[static_cast<std::size_t>(r * 7 + c) % words.size()];
      con.Screen().At(c, r) =
          host::Cell{static_cast<std::uint8_t>(ch), r == 0 ? std::uint8_t{0x1F} : std::uint8_t{0x07}};
    }
  }
  con.Screen().cursorColumn = 0;
  con.Screen().cursorRow = 24;
}

}  // namespace

int main() {
  setenv("TERM", "xterm-256color", 1);
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");

  std::FILE* output = std::tmpfile();
  std::FILE* input = std::fopen("/dev/null", "r");
  if (output == nullptr || input == nullptr) {
    std::fputs("terminal_bytes: cannot open the temporary output\n", stderr);
    return 1;
  }
  std::string report;
  auto measure = [&](const char* what, long before, long after) {
    char line[128];
    std::snprintf(line, sizeof line, "%-52s %6ld bytes\n", what, after - before);
    report += line;
  };
  {
    host::NcursesTerminal terminal("Lexigrid", input, output);
    host::Console con(terminal);
    lexigrid::WindowStack windows(con);
    lexigrid::WindowDef menu = lexigrid::ScreenRecords{}.MainMenuWindow;
    menu.ColourOn = true;

    long start = BytesSoFar(output);
    FillWithText(con);
    terminal.Pause(0, con.Screen());
    long now = BytesSoFar(output);
    measure("first full frame (80 x 25 of text)", start, now);

    start = now;
    terminal.Pause(0, con.Screen());
    now = BytesSoFar(output);
    measure("the same frame again", start, now);

    // One character changes somewhere on the screen; the cursor stays.
    start = now;
    con.Screen().At(40, 12).ch = 'X';
    terminal.Pause(0, con.Screen());
    now = BytesSoFar(output);
    measure("one cell changed, the cursor where it was", start, now);

    // The same in other colours: yellow on red.
    start = now;
    con.Screen().At(60, 20) = host::Cell{'#', 0x4E};
    terminal.Pause(0, con.Screen());
    now = BytesSoFar(output);
    measure("one cell changed to other colours, the cursor stays", start, now);

    // A character typed at the cursor, which moves on by one, as in a line input.
    con.Screen().cursorColumn = 10;
    con.Screen().cursorRow = 5;
    terminal.Pause(0, con.Screen());
    start = BytesSoFar(output);
    con.Screen().At(10, 5) = host::Cell{'Q', 0x07};
    con.Screen().cursorColumn = 11;
    terminal.Pause(0, con.Screen());
    now = BytesSoFar(output);
    measure("one character typed at the cursor", start, now);

    // The cursor moves one cell (an editor's cursor key), nothing else changes.
    start = now;
    con.Screen().cursorColumn = 12;
    terminal.Pause(0, con.Screen());
    now = BytesSoFar(output);
    measure("the cursor moved by one cell", start, now);

    start = now;
    windows.OpenWindow(menu);
    std::uint8_t high = 0, normal = 0;
    windows.SetWindowColours(menu, 1, high, normal);
    terminal.Pause(0, con.Screen());
    now = BytesSoFar(output);
    measure("main menu window opened (frame, blue interior)", start, now);

    start = now;
    windows.CloseWindow();
    terminal.Pause(0, con.Screen());
    now = BytesSoFar(output);
    measure("main menu window closed", start, now);

    terminal.Shutdown();
  }
  std::fclose(output);
  std::fclose(input);
  std::fputs(report.c_str(), stdout);
  return 0;
}
