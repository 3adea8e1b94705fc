// How many bytes the real terminal back end sends for typical screen changes: the
// first full frame, a change of one cell, the main menu's window opening and
// closing over a full screen, and the keys of the grid editor on a full 23 x 23
// grid.  The terminal is an xterm-256color of 80 x 25 in a UTF-8 locale whose
// output goes to a temporary file.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/console.h"
#include "common/key_table.h"
#include "common/ncurses_terminal.h"
#include "crossword/editor/editor.h"
#include "crossword/puzzle/puzzle_state.h"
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

using Measure = std::function<void(const char*, long, long)>;

// The real terminal shows the screen and rings the bell; the keys come from a
// script, one at a time, so that the editor never takes two keys as one.  At each
// wait the screen is shown first and the bytes written so far are noted: the bytes
// one key costs are the difference between the note taken before it and the next.
class ScriptedKeys : public host::Terminal {
 public:
  ScriptedKeys(host::NcursesTerminal& real, std::FILE* output, std::vector<host::BiosKey> keys)
      : real_(real), output_(output), keys_(std::move(keys)) {}

  host::BiosKey WaitKey(const host::ScreenBuffer& screen) override {
    real_.Pause(0, screen);
    marks_.push_back(BytesSoFar(output_));
    if (next_ < keys_.size()) return keys_[next_++];
    // A script that ran out ends whatever asks with Enter, which also leaves the
    // editor; the run is then reported as broken.
    overrun_ = true;
    return host::BiosKey{13, host::ScanCodeOfChar(13)};
  }
  bool KeyWaiting(const host::ScreenBuffer&) override { return false; }
  void Bell(const host::ScreenBuffer& screen) override {
    ++bells_;
    real_.Bell(screen);
  }
  void Pause(int milliseconds, const host::ScreenBuffer& screen) override {
    real_.Pause(milliseconds, screen);
  }
  int VideoEquipment() const override { return real_.VideoEquipment(); }

  // The bytes written when the key with index `key` was asked for.
  long MarkBefore(std::size_t key) const { return key < marks_.size() ? marks_[key] : -1; }
  std::size_t KeysTaken() const { return next_; }
  int Bells() const { return bells_; }
  bool Overrun() const { return overrun_; }

 private:
  host::NcursesTerminal& real_;
  std::FILE* output_;
  std::vector<host::BiosKey> keys_;
  std::size_t next_ = 0;
  std::vector<long> marks_;
  int bells_ = 0;
  bool overrun_ = false;
};

host::BiosKey Char(char ch) {
  const auto byte = static_cast<std::uint8_t>(ch);
  return host::BiosKey{byte, host::ScanCodeOfChar(byte)};
}
constexpr host::BiosKey kUpArrow{0, 72};
constexpr host::BiosKey kRightArrow{0, 77};

// One step of the editor's script: its keys, measured together.  The steps of
// the word insertion are also measured as one.
struct EditorStep {
  const char* what;
  std::vector<host::BiosKey> keys;
  bool insertion = false;
};

// The grid editor on a 23 x 23 grid whose every row is an across word of 23
// letters, so that every cell shows a letter.  From the centre cell the cursor
// moves up one cell, then on up to the top row, where one more Up is refused; the
// speed keys 5 and 1 and the unknown key z change nothing on the screen; a word is
// inserted across from the cursor cell; Enter leaves.  False when the editor did
// not do what the script meant, so that its figures would mean nothing.
bool MeasureEditor(host::NcursesTerminal& terminal, std::FILE* output, const Measure& measure) {
  lexigrid::PuzzleState state;
  state.Title = "FULL GRID";
  state.Size = 23;
  lexigrid::ResetPuzzle(state, false);
  lexigrid::ComputeLayout(state);
  for (int row = 1; row <= state.Size; ++row) {
    std::string word;
    for (int col = 1; col <= state.Size; ++col) word += static_cast<char>('A' + (row + col) % 26);
    lexigrid::WordRec rec;
    rec.Kind = 'A';
    rec.Col = 1;
    rec.Row = static_cast<std::uint8_t>(row);
    rec.Len = static_cast<std::uint8_t>(word.size());
    rec.SetWord(word);
    lexigrid::PostWord(state, rec);
  }

  constexpr std::string_view kWord = "QUIZ";
  std::vector<host::BiosKey> typed;
  for (char ch : kWord) typed.push_back(Char(ch));
  // The centre is row 12: one Up, ten more to row 1, and the refused one.
  const std::vector<EditorStep> steps = {
      {"editor: cursor up one cell (Up arrow)", {kUpArrow}},
      {"editor: ten more Up arrows, to the top row (all ten)", std::vector<host::BiosKey>(10, kUpArrow)},
      {"editor: Up refused at the top row (the bell)", {kUpArrow}},
      {"editor: speed key 5", {Char('5')}},
      {"editor: speed key 1", {Char('1')}},
      {"editor: ignored key z", {Char('z')}},
      {"editor: + (the entry prompt)", {Char('+')}, true},
      {"editor: Right arrow (the word prompt)", {kRightArrow}, true},
      {"editor: QUIZ typed (four echoed letters)", typed, true},
      {"editor: Enter (the word drawn, the prompt cleared)", {Char(13)}, true},
  };
  std::vector<host::BiosKey> keys;
  for (const EditorStep& step : steps) keys.insert(keys.end(), step.keys.begin(), step.keys.end());
  keys.push_back(Char(13));  // leaves the editor

  ScriptedKeys scripted(terminal, output, keys);
  host::Console con(scripted);
  lexigrid::CursorState cursor;
  lexigrid::CursorSpeed speed;
  lexigrid::ScreenArea area = lexigrid::ScreenRecords{}.FullScreenArea;
  area.ColourOn = true;
  const long start = BytesSoFar(output);
  lexigrid::EditPuzzle(con, cursor, speed, area, state);

  measure("editor opened on a full 23 x 23 grid", start, scripted.MarkBefore(0));
  std::size_t key = 0;
  long insertion = 0;
  for (const EditorStep& step : steps) {
    const std::size_t end = key + step.keys.size();
    measure(step.what, scripted.MarkBefore(key), scripted.MarkBefore(end));
    if (step.insertion) insertion += scripted.MarkBefore(end) - scripted.MarkBefore(key);
    key = end;
  }
  measure("editor: one word inserted (+, Right, QUIZ, Enter)", 0, insertion);

  // The refused Up is the script's only bell; the word stands at the top row from
  // the centre column, in the list and on the screen (cell c of the top row is at
  // screen column 2c of row 2); the speed is 1 again.
  lexigrid::WordRec inserted;
  bool found = false;
  for (const lexigrid::WordRec& w : state.AcrossList)
    if (w.Row == 1 && w.Col == 12) {
      inserted = w;
      found = true;
    }
  for (std::size_t i = 0; i < kWord.size(); ++i)
    if (con.Screen().At(2 * (12 + static_cast<int>(i)) - 1, 1).ch != static_cast<std::uint8_t>(kWord[i]))
      found = false;
  return !scripted.Overrun() && scripted.KeysTaken() == keys.size() && scripted.Bells() == 1 && found &&
         inserted.WordText() == kWord && speed.RowStep == 1;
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
  bool editorOk = false;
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

    editorOk = MeasureEditor(terminal, output, measure);

    terminal.Shutdown();
  }
  std::fclose(output);
  std::fclose(input);
  std::fputs(report.c_str(), stdout);
  if (!editorOk) {
    std::fputs("terminal_bytes: the editor did not follow its script; its figures mean nothing\n", stderr);
    return 1;
  }
  return 0;
}
