// The grid a fill works on, its runs, and the two text forms it is read from and
// written as: a shape (one row a line, '#' a block, '.' or '?' an empty cell, a
// letter a fixed cell) and an ipuz crossword whose solution holds blocks, empty
// cells and letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexigrid::filler {

inline constexpr int kMinGridSide = 2;
inline constexpr int kMaxGridSide = 23;
inline constexpr char kBlock = '#';
inline constexpr char kEmpty = '.';

struct FillGrid {
  int rows = 0;
  int cols = 0;
  // Row by row: kBlock, kEmpty or a capital letter.
  std::vector<char> cells;

  char At(int row, int col) const { return cells[static_cast<std::size_t>(row * cols + col)]; }
  char& At(int row, int col) { return cells[static_cast<std::size_t>(row * cols + col)]; }
  static FillGrid Blank(int rows, int cols) {
    return {rows, cols, std::vector<char>(static_cast<std::size_t>(rows * cols), kEmpty)};
  }
  friend bool operator==(const FillGrid&, const FillGrid&) = default;
};

// Two or more white cells in a line, across or down, between blocks or edges.
struct GridRun {
  bool across = true;
  int row = 0;  // first cell, counted from 0
  int col = 0;
  int length = 0;
  std::vector<int> cells;  // cell numbers, row * cols + col
};

// The runs, the across ones first, each set in reading order.
std::vector<GridRun> FindRuns(const FillGrid& grid);

// A run as a person finds it: "row 4 across (columns 1 to 15) `...Q.X.........`".
std::string DescribeRun(const FillGrid& grid, const GridRun& run);

// A shape from its text.  False with "row R, column C: what is wrong" (counted from
// 1; column 0 when the fault is the row's length) when it is not one.
bool ParseShapeText(std::string_view text, FillGrid& grid, std::string& error);
// The shape's text, one row a line, each ended by a newline.
std::string ShapeText(const FillGrid& grid);

// Whether the bytes look like an ipuz file (a JSON object, possibly in the
// ipuz(...) wrapper) rather than a text shape.
bool LooksLikeIpuz(std::string_view bytes);
// A shape from an ipuz crossword's solution (and its puzzle's blocks where the
// solution has none).  False with the row and column of the first fault.
bool ParseShapeIpuz(std::string_view bytes, FillGrid& grid, std::string& error);
// The filled grid put back into the ipuz file it came from: the solution gets the
// letters, everything else of the file stays.
bool FillIpuzSolution(std::string_view bytes, const FillGrid& grid, std::string& out, std::string& error);

}  // namespace lexigrid::filler
