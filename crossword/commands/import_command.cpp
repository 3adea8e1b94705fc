// `lexigrid import`: a puzzle file made of a .puz or an ipuz crossword.

#include <string>

#include "common/host_files.h"
#include "crossword/commands/commands.h"
#include "crossword/commands/exchange_options.h"
#include "crossword/commands/ipuz_format.h"
#include "crossword/commands/puz_format.h"
#include "crossword/puzzle/puzzle_bytes.h"

namespace lexigrid {
namespace {

constexpr std::string_view kUsage = "Usage: lexigrid import [--force] IN.puz|IN.ipuz OUT.XWD";

}  // namespace

// Reads the source into an ExchangePuzzle, converts that to a PuzzleState and writes its bytes.
// Both steps add to one report, printed once, and the target is written only after both succeed.
int ImportCommand(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  const ParsedArgs parsed = ParseArgs(args, false);
  if (!parsed.problem.empty()) return UsageError(err, parsed.problem, kUsage);
  if (parsed.files.size() != 2)
    return UsageError(err, "import takes a .puz or ipuz file and a puzzle file", kUsage);
  const std::string& source = parsed.files[0];
  const std::string& target = parsed.files[1];

  if (const int refused = GuardOutput(source, target, parsed.force, ForceFor::kAnyFile, err)) return refused;
  std::string bytes, reason;
  if (!host::ReadHostFile(source, bytes, reason)) {
    Line(err, "error: ", "cannot read " + source + ": " + reason);
    return 1;
  }
  ExchangePuzzle puzzle;
  ExchangeReport report;
  // The .puz test comes first; only bytes that fail it are tried as JSON.
  const bool read = LooksLikePuz(bytes)    ? ReadPuz(bytes, puzzle, report)
                    : LooksLikeIpuz(bytes) ? ReadIpuz(bytes, puzzle, report)
                                           : false;
  // Covers the case in which neither reader ran, or one failed without a reason; a reader's own
  // errors are kept as they are.
  if (!read && report.errors.empty())
    report.errors.push_back("it is neither an Across Lite .puz file nor an ipuz crossword");
  PuzzleState state;
  // The && skips the conversion after a failed read, so a half-read crossword never reaches
  // PuzzleFromExchange.
  const bool converted = read && PuzzleFromExchange(puzzle, state, report);
  // Printed before the test of `converted`, so a successful import still shows what was cut or
  // replaced.
  Report(err, source, "import", report);
  if (!converted) return 1;
  return WriteOutput(target, PuzzleToBytes(state), out, err) ? 0 : 1;
}

const CommandEntry kImportCommand = {
    "import",
    "make a puzzle file of a .puz or an ipuz crossword",
    "lexigrid import weekend.puz weekend.xwd",
    kUsage,
    "Reads an Across Lite .puz file or an ipuz crossword into a puzzle file: every\n"
    "run of two or more letter cells becomes a word with its clue.\n"
    "\n"
    "  --force  replace OUT.XWD when it exists\n"
    "OUT.XWD \"-\" writes to standard output.\n",
    ImportCommand};

}  // namespace lexigrid
