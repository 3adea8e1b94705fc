// Which part of the 80 x 25 screen a real terminal of a given size shows.  A big
// enough terminal shows all of it in its top-left corner; one that is 80 columns
// wide but lower than 25 rows shows a band of rows that follows the text cursor;
// a smaller one shows only a line that asks for a bigger terminal.
#pragma once

#include <string>
#include <string_view>

namespace host {

inline constexpr int kMinimumTerminalRows = 20;

struct TerminalView {
  bool fits = true;  // false: too small, the screen is not shown
  int top = 0;       // the first screen row shown, 0-based
  int rows = 25;     // how many screen rows are shown
  friend bool operator==(const TerminalView&, const TerminalView&) = default;
};

// The view on a terminal of `columns` x `rows` cells.  The band keeps its
// previous top row unless the cursor's row lies outside it; then it moves only as
// far as needed to bring that row in.
TerminalView ChooseView(int columns, int rows, int cursorRow, int previousTop);

// How many screen rows a terminal of `rows` rows shows at once: all 25 on a
// tall enough one, as many as it has on a short one, and never fewer than the
// smallest band, since a lower terminal shows nothing until it is enlarged.
int ShownRows(int rows);

// "Lexigrid needs a terminal of at least 80 x 20 (this one is 72 x 24)", or a
// shorter form of it where that line would not fit on the terminal's one row.
std::string TooSmallMessage(std::string_view program, int columns, int rows);

}  // namespace host
