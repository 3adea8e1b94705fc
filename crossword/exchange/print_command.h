// `lexigrid print`, and what it shares with `lexigrid pdf`: reading the puzzle a
// command line names and telling the check's errors before the output is made.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "crossword/exchange/commands.h"
#include "crossword/puzzle/puzzle_state.h"

namespace lexigrid {

// Reads the puzzle file at a host path into `state`; false with the problem
// told in one line ("cannot read X: No such file or directory").
bool ReadPuzzleFile(const std::string& path, PuzzleState& state, std::string& problem);

// Every error the check finds in the puzzle, each as one "warning:" line on
// `err`.  An output is made whatever the check says, so its errors only warn;
// the check's own warnings are not repeated.
void WarnOfCheckErrors(const PuzzleState& state, std::FILE* err);

// The printer type a --printer value names: draft, ibm-small, ibm-large,
// hpl-small or hpl-large.
std::optional<std::uint8_t> PrinterTypeNamed(std::string_view name);

}  // namespace lexigrid
