// The puzzle check: what is wrong with a puzzle's grid and clues, found from the
// model alone.  Errors make a grid that cannot be solved or printed as meant
// (letters that disagree, runs of letters that are no word, damaged records);
// warnings are matters of craft (missing clues, repeated answers, a grid in
// pieces, an asymmetric pattern, more numbers than the printed blank counts).
#pragma once

#include <string>
#include <vector>

#include "crossword/puzzle/puzzle_state.h"

namespace lexigrid {

struct CheckFinding {
  bool error = false;  // false: a warning
  // "row R, column C: " and what is wrong, naming words as the printed blank
  // numbers them ("4 across CAT"); UTF-8, without the "error: " or "warning: ".
  std::string text;
};

// Every finding, ordered by the cell it names (row, then column); at one cell
// errors come before warnings.  The header record and the move list play no part.
std::vector<CheckFinding> CheckPuzzle(const PuzzleState& state);

// The finding as one line without its end: "error: ..." or "warning: ...".
std::string FindingLine(const CheckFinding& finding);

// Most numbers a cell of the printed blank holds.
inline constexpr int kMaxNumberedCells = 218;

}  // namespace lexigrid
