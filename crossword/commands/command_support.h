// What every command of the command line is made of: its entry in the table,
// and the pieces all of them tell their problems and read their puzzles with.
// A command takes its arguments after its name, writes its report to `out` and
// its errors and warnings to `err`, one line each, and returns the exit status:
// 0 success, 1 the work failed (or the check found errors), 2 a usage error.
// None needs a terminal and none touches the stored settings.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/puzzle/puzzle_check.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/puzzle/xwd_file.h"

namespace host {
class PosixFileSystem;
}

namespace lexigrid {

using CommandArgs = std::vector<std::string>;

// One command as the command line lists it.
struct CommandEntry {
  std::string_view name;
  std::string_view summary;  // a line for the program's --help
  std::string_view example;
  std::string_view usage;  // the usage line, as the command's own usage errors give it
  std::string_view help;   // what COMMAND --help shows after the usage line
  // Null for a command that takes the terminal: its arguments go back to the
  // entry point in CommandLine.
  int (*run)(const CommandArgs& args, std::FILE* out, std::FILE* err);
};

// A usage error: "error: " and the problem, then the usage line; status 2.
int UsageError(std::FILE* err, const std::string& problem, std::string_view usage);
// The work failed: "error: " and the problem; status 1.
int Failure(std::FILE* err, const std::string& problem);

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

// Writes every finding as its line to `to`, gathered into large pieces rather
// than a write each, all of them on the stream before the call returns.  True
// when one of them is an error.
bool WriteFindings(const std::vector<CheckFinding>& findings, std::FILE* to);

// The name by which the file layer reaches the host path: the path itself, or
// for an absolute one that is too long the path from the working folder, as
// CP437 of at most 63 characters.  Empty when none does (characters the code
// page lacks, a "\", a leading "~/", more than 63 characters).
std::string PuzzleFileName(const std::string& path, const host::PosixFileSystem& files);

}  // namespace lexigrid
