// The puzzle as a PDF document for the solver: the title, the grid drawn as
// vector graphics with its black squares and clue numbers, and the numbered
// across and down clues set in columns below it, running on to further pages
// as they need; on request a last page with the completed blank.
#pragma once

#include <string>

#include "crossword/puzzle/puzzle_state.h"

namespace lexigrid {

enum class Paper { kA4, kLetter };

struct PdfOptions {
  Paper paper = Paper::kA4;
  bool solution = false;  // adds the completed blank on a page of its own
};

// The document's bytes for a puzzle, numbered as its printed blank.  False
// with a one-line reason when no font can be found or the drawing fails.
bool PdfDocument(const PuzzleState& state, const PdfOptions& options, std::string& bytes,
                 std::string& reason);

// The paper of a size in millimetres as the locale gives it: US letter for
// 216 x 279, A4 for anything else.
Paper PaperOfSize(unsigned widthMm, unsigned heightMm);
// The paper the user's locale prints on (LC_PAPER, as the environment sets it);
// A4 when the locale cannot be had.
Paper LocalePaper();

}  // namespace lexigrid
