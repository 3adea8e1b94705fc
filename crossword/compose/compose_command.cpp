#include "crossword/compose/compose_command.h"

#include <filesystem>
#include <system_error>

#include "common/host_files.h"
#include "common/posix_file_system.h"
#include "crossword/commands/command_support.h"
#include "crossword/compose/compose_screen.h"

namespace lexigrid::compose {
namespace {

int Usage(std::FILE* err, const std::string& problem) {
  std::fprintf(err, "error: %s\n%s\n", problem.c_str(), std::string(kComposeUsage).c_str());
  return 2;
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

}  // namespace

int ParseComposeArgs(const std::vector<std::string>& args, ComposeRequest& request, std::FILE* err) {
  std::optional<std::string> path, size;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
    } else if (std::string problem; options && TakeListOption(args, i, request.list, problem)) {
      if (!problem.empty()) return Usage(err, problem);
    } else if (options && arg == "--size") {
      if (i + 1 >= args.size()) return Usage(err, "\"" + arg + "\" needs a value");
      size = args[++i];
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return Usage(err, "unknown option \"" + arg + "\"");
    } else if (path) {
      return Usage(err, "unexpected argument \"" + arg + "\"");
    } else {
      path = arg;
    }
  }
  if (!path) return Usage(err, "no puzzle file named");
  request.path = *path;
  const bool ipuz = IsIpuzName(*path), xwd = IsXwdName(*path);
  if (!ipuz && !xwd) return Usage(err, "\"" + *path + "\" is neither an .ipuz nor an .xwd file");
  if (size) {
    const std::string& text = *size;
    int n = 0;
    bool digits = !text.empty() && text.size() <= 3;
    for (char ch : text) {
      if (ch < '0' || ch > '9')
        digits = false;
      else
        n = n * 10 + (ch - '0');
    }
    const int low = xwd ? 13 : kMinSide;
    if (!digits || n < low || n > kMaxSide)
      return Usage(err, "the size of " + std::string(xwd ? "a puzzle file" : "an ipuz file") + " is " +
                            std::to_string(low) + " to 23, not \"" + text + "\"");
    if (Exists(*path)) return Usage(err, "\"" + *path + "\" exists; --size starts a new puzzle");
    request.size = n;
  }
  return 0;
}

bool OpenDraft(const ComposeRequest& request, host::PosixFileSystem& files, DraftGrid& grid,
               DraftDocument& doc, std::string& fileName, std::FILE* err) {
  if (request.size != 0) {
    grid = DraftGrid::Empty(request.size, request.size);
    doc = NewDraftDocument(request.size, request.size);
  } else {
    std::string bytes, reason;
    if (!host::ReadHostFile(request.path, bytes, reason)) {
      std::fprintf(err, "error: cannot read %s: %s\n", request.path.c_str(), reason.c_str());
      if (!Exists(request.path)) {
        // A draft never saved may have been kept when its terminal closed.
        if (!WaitingRescue(files, PuzzleFileName(request.path, files)).empty()) {
          const std::string rescue = ComposeRescueName(request.path);
          std::fprintf(err, "(unsaved work was kept in %s: lexigrid compose %s opens it)\n", rescue.c_str(),
                       rescue.c_str());
        }
        std::fprintf(err, "(--size N starts a new puzzle)\n");
      }
      return false;
    }
    if (IsIpuzName(request.path)) {
      if (!ReadIpuzDraft(bytes, grid, doc, reason)) {
        std::fprintf(err, "error: %s: %s\n", request.path.c_str(), reason.c_str());
        return false;
      }
    } else {
      std::vector<std::string> lines;
      if (!ReadXwdDraft(bytes, grid, doc, lines)) {
        for (const std::string& line : lines) std::fprintf(err, "%s\n", line.c_str());
        std::fprintf(err, "error: %s cannot be composed until the check finds no error\n",
                     request.path.c_str());
        return false;
      }
    }
  }
  fileName = PuzzleFileName(request.path, files);
  return true;
}

const CommandEntry kComposeCommand = {
    "compose",
    "on the terminal: build a puzzle cell by cell, with fills and undo",
    "lexigrid compose --size 15 weekend.ipuz",
    compose::kComposeUsage,
    "Opens a full-screen editor of one puzzle: letters typed into the cells, blocks\n"
    "placed with their symmetric partner, the words of a list that fit the current\n"
    "entry, fills of the empty cells, clues, and undo.  F1 on the screen shows the\n"
    "keys.  A draft is saved as an ipuz file; a puzzle file (.xwd) is written only\n"
    "from a complete grid the check finds no error in.\n"
    "\n"
    "  --size N     start a new puzzle of N x N cells (3 to 23; 13 to 23 for .xwd);\n"
    "               PUZZLE must not exist yet\n"
    "  --list FILE  the word list (one word a line, WORD;SCORE allowed); by\n"
    "               default the user's $XDG_DATA_HOME/lexigrid/words.txt, then\n"
    "               the system's English list, as for fill\n"
    "  --min-score N  leave out the list's words scoring below N\n",
    nullptr};

}  // namespace lexigrid::compose
