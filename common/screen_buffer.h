// The 80 x 25 text screen that both programs draw into: the host's stand-in for
// the PC's video memory.  Every cell is a code page 437 character byte and an IBM
// attribute byte.  Nothing but this buffer is drawn; a terminal back end shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace host {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ScreenBuffer {
  // Row-major, 0-based: cell (column c, row r) is cells[r * 80 + c].
  std::array<Cell, kScreenColumns * kScreenRows> cells{};
  // The text cursor, absolute and 0-based.
  int cursorColumn = 0;
  int cursorRow = 0;
  bool cursorVisible = true;

  Cell& At(int column, int row) { return cells[static_cast<std::size_t>(row * kScreenColumns + column)]; }
  const Cell& At(int column, int row) const {
    return cells[static_cast<std::size_t>(row * kScreenColumns + column)];
  }
  // The characters of one row (0-based), as bytes.
  std::string RowText(int row) const;

  friend bool operator==(const ScreenBuffer&, const ScreenBuffer&) = default;
};

}  // namespace host
