// The .Xwd puzzle file: nothing but 96-byte word records, the puzzle header first,
// then the across words, the down words and the move list.  These steps work on a
// file the caller has opened and will close (or commit); they ask and show nothing.
#pragma once

#include <string>

#include "common/file_layer.h"
#include "crossword/puzzle/puzzle_state.h"

namespace lexigrid {

// Puts the header (size and title) at the front of the across list, replacing the
// one already there, and writes every record of the three lists.  Returns the
// first error of a write (0 when all went well); Modified is left to the caller.
int SavePuzzle(PuzzleState& state, host::File& file);

// What a load found.  A puzzle file is at least one whole record, and every
// whole record has the kind 'A', 'D' or 'M', a word length byte of at most 23
// and a clue length byte of at most 63; words off the grid, words that
// conflict and a short piece after the last record are damage a puzzle file
// may have, and load.
struct PuzzleLoad {
  int readError = 0;      // the first read error; 0 when the file was read to its end
  std::string notPuzzle;  // why the file is no puzzle ("record 2 has ..."); empty when it is one
  bool Loaded() const { return readError == 0 && notPuzzle.empty(); }
};

// Why this record is none of a puzzle file's; empty when it is one.
std::string RecordProblem(const WordRec& rec);

// Replaces the puzzle by the file's records, read to the end: each whole record
// is posted as if it had been typed, a trailing piece shorter than a record is
// left out, and a header takes the title and size with it.  The file is read
// into a puzzle of its own, which replaces the one in `state` only once the
// whole file has been read and found a puzzle file: after a read error or on a
// file that is no puzzle, `state` stays exactly as it was.  Without
// `withMoveList` the move list's records are checked but not kept (the list
// comes out empty), for a reader that looks only at the grid's words.
PuzzleLoad LoadPuzzle(PuzzleState& state, host::File& file, bool withMoveList = true);

// Gives `state` the puzzle that a load put into `loaded` (a puzzle of its
// own), as the load itself does at its end: the three lists, and the title and
// size of the header when there is one.  `loaded` is left without its lists.
void TakeLoadedPuzzle(PuzzleState& state, PuzzleState& loaded);

}  // namespace lexigrid
