// Lexigrid's command line: the interactive program (with or without a puzzle to
// open), --help and --version, and the commands that work without a terminal.
// File names on the command line are host paths as the shell gives them.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/commands/commands.h"
#include "crossword/compose/compose_command.h"
#include "crossword/main/lexigrid.h"

namespace host {
class PosixFileSystem;
}

namespace lexigrid {

// The commands, in the order --help lists them.
std::span<const std::reference_wrapper<const CommandEntry>> CommandTable();

inline constexpr std::string_view kUsageLine =
    "Usage: lexigrid [PUZZLE.XWD | COMMAND ARGUMENTS... | --help | --version]";

// What the command line asked for once RunCommandLine has done its part.
struct CommandLine {
  bool interactive = false;           // run the program on the terminal,
  std::optional<std::string> puzzle;  // with this puzzle (a host path) loaded
  int status = 0;                     // otherwise: the exit status
  // The compose screen on the terminal, for this puzzle (interactive is false).
  std::optional<compose::ComposeRequest> compose;
};

// Answers --help and --version, runs a command, or tells a usage error (one line
// naming the problem, then the usage line; status 2).  Help and version go to
// `out`, problems to `err`.  Empty arguments before the first other one are
// left out.  An argument that is no command is a puzzle to open
// when it names a file, or looks like a file name (a "." or a "/" in it);
// otherwise it is an unknown command.
CommandLine RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// Reads the puzzle named for the interactive program.  False, with one line on
// `err`, when the file cannot be read or holds no whole record; a name that
// cannot be kept is told by a warning line, and the puzzle opens without one.
bool ReadStartPuzzle(const std::string& path, const host::PosixFileSystem& files, StartPuzzle& start,
                     std::FILE* err);

}  // namespace lexigrid
