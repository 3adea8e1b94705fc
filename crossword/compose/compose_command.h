// `lexigrid compose`: its command line, and the draft it opens, read before the
// screen is taken over so that a file that cannot be opened is told on a plain
// line.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/commands/command_support.h"
#include "crossword/commands/word_list_option.h"
#include "crossword/compose/draft_document.h"
#include "crossword/compose/draft_grid.h"

namespace host {
class PosixFileSystem;
}

namespace lexigrid::compose {

inline constexpr std::string_view kComposeUsage =
    "Usage: lexigrid compose [--size N] [--list FILE] [--min-score N] PUZZLE.ipuz|PUZZLE.xwd";

// The entry of the command line's table; its run is null, as the command takes
// the terminal.
extern const CommandEntry kComposeCommand;

struct ComposeRequest {
  std::string path;  // the host path of the puzzle
  int size = 0;      // a new puzzle of this size; 0 opens PUZZLE
  ListOptions list;  // --list and --min-score, as for fill
};

// The arguments after "compose".  0 when they are usable; otherwise the exit
// status, the problem and the usage line told on `err`.
int ParseComposeArgs(const std::vector<std::string>& args, ComposeRequest& request, std::FILE* err);

// The draft of a request: the file read (an ipuz crossword or a puzzle file), or
// a new empty grid.  `fileName` gets the name the file layer reaches the path
// by (empty when it cannot keep it: the save then asks for one).  False with
// the lines saying why on `err` (for a file that is not there, with the rescue
// file left waiting for it, if there is one).
bool OpenDraft(const ComposeRequest& request, host::PosixFileSystem& files, DraftGrid& grid,
               DraftDocument& doc, std::string& fileName, std::FILE* err);

}  // namespace lexigrid::compose
