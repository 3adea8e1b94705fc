/*
 * Draws the main menu from the session's state and waits for a key that this state allows. Whether
 * any words are placed decides which lines appear and which letters are taken. A new command
 * therefore needs its menu line, its letter in the key strings and a case in the caller's
 * dispatch. The window is opened and closed within one call, so each return to the menu shows the
 * current title, file and printer.
 */
#include "crossword/main/main_menu.h"

#include <string>

#include "common/file_prompt.h"
#include "crossword/output/printer_table.h"

namespace lexigrid {
namespace {

// S is taken here even when the puzzle is unmodified and its line hidden; the dispatch then does
// nothing.
constexpr std::string_view kMenuKeys = "CDELMNPSTVWX";
constexpr std::string_view kEmptyMenuKeys = "DELMNTVX";

struct MenuLine {
  std::string_view text;
  enum { kAlways, kWithWords, kWhenModified } shown;
};

constexpr MenuLine kMenuLines[] = {
    {"Clue lists - view/edit.", MenuLine::kWithWords},
    {"Define new puzzle.", MenuLine::kAlways},
    {"Edit current puzzle.", MenuLine::kAlways},
    {"Load saved puzzle from disk.", MenuLine::kAlways},
    {"Make printer/format selection.", MenuLine::kAlways},
    {"Name or rename current puzzle.", MenuLine::kAlways},
    {"Preview/print puzzle outputs.", MenuLine::kWithWords},
    {"Save current puzzle to disk.", MenuLine::kWhenModified},
    {"Toggle color on/off.", MenuLine::kAlways},
    {"View program text file.", MenuLine::kAlways},
    {"Word lists - view/print.", MenuLine::kWithWords},
    {"X - quit.", MenuLine::kAlways},
};

// Changes only a to z, so 'x' (120) becomes 'X' (88) and codes above 127 stay as they are.
std::uint8_t UpperCase(std::uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 32) : key;
}

// The puzzle line keeps to the menu's width by dropping characters from position
// 32 on, so that the title's last character stays visible.
std::string PuzzleLine(const std::string& title, const WindowDef& menu) {
  std::string line = ("Puzzle:  " + title).substr(0, 40);
  // Right must exceed Left by at least 6, or the erase below has no valid position. With room for
  // 32, a line of 40 loses eight characters at index 31 and keeps its first 31 and its last.
  const std::size_t room = static_cast<std::size_t>(menu.Right - menu.Left - 5);
  while (line.size() > room) line.erase(room - 1, 1);
  return line;
}

}  // namespace

std::uint8_t MainMenu(Session& s) {
  host::Console& con = s.con;
  const WindowDef& menu = s.screens.MainMenuWindow;
  std::uint8_t high = 0, normal = 0;
  s.windows.OpenWindow(menu);
  s.windows.SetWindowColours(menu, 1, high, normal);

  // One word in either direction is enough.
  const bool withWords = !s.state.AcrossList.Empty() || !s.state.DownList.Empty();
  const std::string_view keys = withWords ? kMenuKeys : kEmptyMenuKeys;

  con.SetAttr(normal);
  con.EndLine();
  WriteSplitLine(con, PuzzleLine(s.state.Title, menu), normal, high, 7, 2);
  WriteSplitLine(con, ("File:    " + host::ShortName(s.state.FileName)).substr(0, 40), normal, high, 7, 2);
  WriteSplitLine(con, ("Printer: " + PrinterName(s.state.Printer)).substr(0, 40), normal, high, 7, 2);
  con.EndLine();
  con.Write("  SELECTIONS");
  con.EndLine();

  con.SetAttr(normal);
  for (const MenuLine& line : kMenuLines) {
    bool shown = line.shown == MenuLine::kAlways || (line.shown == MenuLine::kWithWords && withWords) ||
                 (line.shown == MenuLine::kWhenModified && s.state.Modified);
    if (shown) WriteSplitLine(con, line.text, high, normal, 1, 4);
  }

  con.EndLine();
  con.SetAttr(high);
  con.Write("  SELECT > ");
  const int column = con.CursorColumn(), row = con.CursorRow();
  std::uint8_t key;
  do {
    // A refused key brings the cursor back here and wipes its trace, so the prompt stays on one
    // row.
    con.MoveCursor(column, row);
    con.ClearToEndOfRow();
    key = UpperCase(con.ReadKey());
  } while (key == 0 || keys.find(static_cast<char>(key)) == std::string_view::npos);
  con.EndLine();
  s.windows.CloseWindow();
  return key;
}

}  // namespace lexigrid
