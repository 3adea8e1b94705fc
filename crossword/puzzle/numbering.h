// The numbering of a puzzle: which cells are black, which hold letters and which
// start a word, the clue numbers in reading order, and the letters each cell
// shows.  The outputs, the check, export and the PDF all number a puzzle here,
// so that every one of them names a word by the number the printed blank gives it.
#pragma once

#include <cstdint>

#include "crossword/puzzle/puzzle_state.h"

namespace lexigrid {

// Cells per side of the largest grid.
inline constexpr int kGridSide = 23;

// Cell values of a number grid besides the clue numbers.
inline constexpr std::uint16_t kBlackSquare = 0xFFFF;
inline constexpr std::uint16_t kLetterCell = 0xFFFE;
inline constexpr std::uint16_t kWordStart = 0xFFFD;
// A letter grid's black square.
inline constexpr std::uint8_t kBlackLetter = 219;

// Whether cell (row, col), both counted from 1, lies inside a grid of `size`
// cells per side; no cell does when the size is beyond the largest grid.
constexpr bool CellInGrid(int row, int col, int size) {
  return row >= 1 && col >= 1 && row <= size && col <= size && size <= kGridSide;
}
// Whether every cell of a word lies inside the grid; a word from a damaged file
// that reaches outside it is left out of the grids and the clue lists.
bool WordInGrid(const WordRec& w, int size);

struct PuzzleGrids {
  NumberGridCells NumberGrid{};
  Grid LetterGrid{};
};

// The grids of the puzzle's words: black squares where no word lies, and the
// word starts numbered in reading order.  Where an across and a down word
// disagree on a letter, the down word's stands.
PuzzleGrids NumberPuzzle(const PuzzleState& state);
// The same for a grid of `size` cells per side in place of the puzzle's own.
PuzzleGrids NumberPuzzle(const PuzzleState& state, int size);

}  // namespace lexigrid
