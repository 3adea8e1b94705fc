// `lexigrid print`, and what it shares with `lexigrid pdf`: reading the puzzle a
// command line names and telling the check's errors before the output is made.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "crossword/exchange/commands.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/puzzle/xwd_file.h"

namespace lexigrid {

// Reads the puzzle file at a host path into `state`.  Returns 0, or the exit
// status with the problem told in one line on `err`: 1 for a file that cannot be
// read ("cannot read X: No such file or directory"), 2 for a file that is no
// puzzle ("not a Lexigrid puzzle: X: record 1 has ...").
// The file is read in pieces straight into the puzzle, never held whole;
// without `withMoveList` the move list is left out (see LoadPuzzle).
int ReadPuzzleFile(const std::string& path, PuzzleState& state, std::FILE* err, bool withMoveList = true);

// The line that refuses a file that is no puzzle.
std::string NotAPuzzleLine(const std::string& path, const PuzzleLoad& load);

// Which existing files an output replaces only with --force.
enum class ForceFor {
  kAnyFile,  // every existing regular file
  kPuzzle,   // a file that holds a Lexigrid puzzle
};

// Tests an output path before the output is made.  An output never replaces
// its own input (exit 2, with or without --force), nor a FIFO, a socket or a
// folder (exit 1); without `force`, an existing file of `rule`'s kind stays too
// (exit 1).  A device is always written.  Returns 0 when the output may go
// ahead, otherwise the exit status after one line on `err`.
int GuardOutput(const std::string& input, const std::string& output, bool force, ForceFor rule,
                std::FILE* err);

// Every error the check finds in the puzzle, each as one "warning:" line on
// `err`.  An output is made whatever the check says, so its errors only warn;
// the check's own warnings are not repeated.
void WarnOfCheckErrors(const PuzzleState& state, std::FILE* err);

// The printer type a --printer value names: draft, ibm-small, ibm-large,
// hpl-small or hpl-large.
std::optional<std::uint8_t> PrinterTypeNamed(std::string_view name);

}  // namespace lexigrid
