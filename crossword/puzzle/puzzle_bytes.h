// A puzzle as the bytes of its .Xwd file, read and written by the same code as the
// main menu's L and S, for the command-line tools.
#pragma once

#include <string>
#include <string_view>

#include "crossword/puzzle/puzzle_state.h"
#include "crossword/puzzle/xwd_file.h"

namespace lexigrid {

// Replaces the puzzle by the file's records, as LoadPuzzle does: when the bytes
// are no puzzle file, the puzzle stays as it was and the result says why.
PuzzleLoad PuzzleFromBytes(std::string_view bytes, PuzzleState& state);
// The file's bytes: the header (size and title) first, then the across words, the
// down words and the move list.
std::string PuzzleToBytes(PuzzleState& state);

// Replaces the puzzle by the records of the puzzle file at a host path, as
// LoadPuzzle does, reading the file in pieces straight into the puzzle so that
// its bytes are never held whole.  False, with the one-line reason, when the
// file cannot be opened or read (only a regular file is read); otherwise
// `load` tells whether it was a puzzle file.
bool LoadHostPuzzle(const std::string& path, PuzzleState& state, PuzzleLoad& load, std::string& reason,
                    bool withMoveList = true);

}  // namespace lexigrid
