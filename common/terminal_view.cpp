#include "common/terminal_view.h"

#include <algorithm>

#include "common/screen_buffer.h"

namespace host {

TerminalView ChooseView(int columns, int rows, int cursorRow, int previousTop) {
  if (columns < kScreenColumns || rows < kMinimumTerminalRows) return TerminalView{false, 0, 0};
  if (rows >= kScreenRows) return TerminalView{true, 0, kScreenRows};
  int top = std::clamp(previousTop, 0, kScreenRows - rows);
  const int row = std::clamp(cursorRow, 0, kScreenRows - 1);
  if (row < top) top = row;
  if (row >= top + rows) top = row - rows + 1;
  return TerminalView{true, top, rows};
}

std::string TooSmallMessage(std::string_view program, int columns, int rows) {
  return std::string(program) + " needs a terminal of at least " + std::to_string(kScreenColumns) + " x " +
         std::to_string(kMinimumTerminalRows) + " (this one is " + std::to_string(columns) + " x " +
         std::to_string(rows) + ")";
}

}  // namespace host
