// `lexigrid check PUZZLE.XWD`: the puzzle check's findings, one line each.

#include <string>
#include <vector>

#include "crossword/commands/commands.h"
#include "crossword/puzzle/puzzle_check.h"

namespace lexigrid {
namespace {

constexpr std::string_view kUsage = "Usage: lexigrid check PUZZLE.XWD";

}  // namespace

int CheckCommand(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  static_cast<void>(out);  // the findings are errors and warnings: all on `err`
  std::vector<std::string> files;
  bool optionsEnd = false;
  for (const std::string& arg : args) {
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      files.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else {
      return UsageError(err, "unknown option \"" + arg + "\"", kUsage);
    }
  }
  if (files.empty()) return UsageError(err, "no puzzle file named", kUsage);
  if (files.size() > 1) return UsageError(err, "more than one puzzle file: \"" + files[1] + "\"", kUsage);

  // The file is read in pieces straight into the puzzle, never held whole, and
  // the move list, which the check does not look at, is not kept.
  PuzzleState state;
  if (ReadPuzzleFile(files[0], state, err, false) != 0) return 2;
  return WriteFindings(CheckPuzzle(state), err) ? 1 : 0;
}

const CommandEntry kCheckCommand = {
    "check",
    "report what is wrong with a puzzle's grid and clues",
    "lexigrid check weekend.xwd",
    kUsage,
    "Reports what is wrong with a puzzle, one line each on standard error, by row\n"
    "and column and by the words' numbers as the printed blank shows them.\n"
    "Errors: letters that two words disagree on, runs of two or more letters that\n"
    "are not exactly one word, words of one letter, damaged records.  Warnings:\n"
    "words without a clue, answers used twice, white cells in more than one piece,\n"
    "black squares neither laterally nor diagonally symmetric, more than 218\n"
    "numbered cells.\n"
    "Exit status 0 without errors (warnings allowed), 1 with errors, 2 when the\n"
    "file cannot be read or holds no puzzle.\n",
    CheckCommand};

}  // namespace lexigrid
