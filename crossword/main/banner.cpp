/*
 * Draws the start-up screen in three console windows, two logo panels and a text area below, then
 * holds it until a key is read. Cursor positions count from the corner of the window selected
 * last, so each selection must come before its writes.
 */
#include <array>

#include "crossword/main/main_menu.h"

namespace lexigrid {
namespace {

// The logo: "L" on the grey panel, "exi" on the red one, in medium-shade strokes.
// The rows are written with '#' for a stroke and turned into shade characters.
constexpr std::array<std::string_view, 8> kLeftPanel = {
    "              ",  //
    "   ##         ",  //
    "   ##         ",  //
    "   ##         ",  //
    "   ##         ",  //
    "   ##         ",  //
    "   #########  ",  //
    "              ",
};
constexpr std::array<std::string_view, 8> kRightPanel = {
    "                            ",  //
    "                            ",  //
    " #####   ##   ##  ##        ",  //
    "##   ##   ## ##             ",  //
    "#######    ###    ##        ",  //
    "##        ## ##   ##        ",  //
    " #####   ##   ##  ##        ",  //
    "                            ",
};

constexpr std::string_view kNotice = "A crossword constructor for the PC";
constexpr std::uint8_t kStroke = 0xB2;

void WritePanel(host::Console& con, const std::array<std::string_view, 8>& rows) {
  for (int r = 0; r < 8; ++r) {
    // Rows are narrower than their windows (14 cells in 15 columns on the left), so running text
    // would not reach the next row by itself.
    con.MoveCursor(1, r + 1);
    for (char c : rows[static_cast<std::size_t>(r)]) con.Write(c == '#' ? kStroke : std::uint8_t{' '});
  }
}

}  // namespace

void ShowBanner(Session& s, std::string_view label) {
  host::Console& con = s.con;
  con.SelectWindow(20, 6, 34, 13);
  con.SetAttr(0x70);
  WritePanel(con, kLeftPanel);
  con.SelectWindow(34, 6, 71, 13);
  con.SetAttr(0x40);
  WritePanel(con, kRightPanel);

  con.SelectWindow(1, 14, 80, 25);
  con.MoveCursor(1, 1);
  con.SetAttr(0x0F);
  con.Write(" ", 19);
  con.Write(kNotice);
  // A shorter or empty label passes through substr unchanged.
  con.Write(label.substr(0, 6), 8);
  con.EndLine();

  if (!s.RescueFound.empty()) {
    // The prefix takes 27 characters, so a path over 51 is cut to its last 47: 27 + 3 dots + 47 =
    // 77, within the 80 columns.
    std::string line = "  Unsaved work was kept in " + s.RescueFound;
    if (line.size() > 78)
      line = "  Unsaved work was kept in ..." + s.RescueFound.substr(s.RescueFound.size() - 47);
    con.MoveCursor(1, 6);
    con.Write(line);
    con.EndLine();
  }

  con.SetAttr(0x70);
  ToggleCursor(con, s.cursor);
  con.MoveCursor(27, 10);
  con.Write(" Press any key to proceed... ");
  // Which key was read is ignored.
  con.ReadKey();
  con.SetAttr(0x00);
  ToggleCursor(con, s.cursor);
}

}  // namespace lexigrid
