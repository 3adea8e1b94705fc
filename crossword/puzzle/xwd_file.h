// The .Xwd puzzle file: nothing but 96-byte word records, the puzzle header first,
// then the across words, the down words and the move list.  These steps work on a
// file the caller has opened and will close (or commit); they ask and show nothing.
#pragma once

#include "common/file_layer.h"
#include "crossword/puzzle/puzzle_state.h"

namespace lexigrid {

// Puts the header (size and title) at the front of the across list, replacing the
// one already there, and writes every record of the three lists.  Returns the
// first error of a write (0 when all went well); Modified is left to the caller.
int SavePuzzle(PuzzleState& state, host::File& file);

// Replaces the puzzle by the file's records, read to the end: each whole record is
// posted as if it had been typed, a trailing piece shorter than a record is left
// out.  A header takes the title and size with it.  Returns the first read error;
// the records read before it are kept.
int LoadPuzzle(PuzzleState& state, host::File& file);

// Whether the file holds at least one whole record.  A read error counts as no
// record; its number goes to `readError` when one is given (0 otherwise).
bool CheckPuzzleFile(host::File& file, int* readError = nullptr);

}  // namespace lexigrid
