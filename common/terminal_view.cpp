/*
 * Works out the visible part of the screen from sizes alone and keeps no state: the caller passes
 * the previous top row in and gets the new one back.
 */
#include "common/terminal_view.h"

#include <algorithm>

#include "common/screen_buffer.h"

namespace host {

TerminalView ChooseView(int columns, int rows, int cursorRow, int previousTop) {
  if (columns < kScreenColumns || rows < kMinimumTerminalRows) return TerminalView{false, 0, 0};
  if (rows >= kScreenRows) return TerminalView{true, 0, kScreenRows};
  // The old top may come from a lower terminal, so it is first limited to what this height allows.
  // With 20 rows, top 0 and the cursor in row 22, the band then moves to top 3 and shows rows 3 to
  // 22.
  int top = std::clamp(previousTop, 0, kScreenRows - rows);
  const int row = std::clamp(cursorRow, 0, kScreenRows - 1);
  if (row < top) top = row;
  if (row >= top + rows) top = row - rows + 1;
  return TerminalView{true, top, rows};
}

int ShownRows(int rows) {
  return std::clamp(rows, kMinimumTerminalRows, kScreenRows);
}

std::string TooSmallMessage(std::string_view program, int columns, int rows) {
  const std::string need = std::to_string(kScreenColumns) + " x " + std::to_string(kMinimumTerminalRows);
  const std::string have = std::to_string(columns) + " x " + std::to_string(rows);
  std::string message =
      std::string(program) + " needs a terminal of at least " + need + " (this one is " + have + ")";
  // On a narrow terminal the line says the same in fewer words, so that both
  // sizes stay in sight.
  if (static_cast<int>(message.size()) >= columns)
    message = std::string(program) + " needs " + need + ", not " + have;
  // A message exactly as wide as the terminal counts as too long; this last form is used even
  // where it does not fit either.
  if (static_cast<int>(message.size()) >= columns) message = "Needs " + need + ", not " + have;
  return message;
}

}  // namespace host
