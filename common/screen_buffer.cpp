/*
 * Copies one row of the screen out as exactly 80 raw code page 437 bytes, trailing blanks
 * included.
 */
#include "common/screen_buffer.h"

namespace host {

std::string ScreenBuffer::RowText(int row) const {
  std::string text;
  text.reserve(kScreenColumns);
  for (int c = 0; c < kScreenColumns; ++c) text.push_back(static_cast<char>(At(c, row).ch));
  return text;
}

}  // namespace host
