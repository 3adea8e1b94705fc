// `lexigrid export`: a puzzle as a .puz or an ipuz file of other crossword
// programs.

#include <string>

#include "crossword/commands/commands.h"
#include "crossword/commands/exchange_options.h"
#include "crossword/commands/ipuz_format.h"
#include "crossword/commands/puz_format.h"
#include "crossword/puzzle/puzzle_check.h"

namespace lexigrid {
namespace {

constexpr std::string_view kUsage =
    "Usage: lexigrid export [--format puz|ipuz] [--author TEXT] [--copyright TEXT] [--force] PUZZLE.XWD "
    "OUT.puz|OUT.ipuz";

}  // namespace

// Works through stages that each return early: usage faults with UsageError's status, then the
// output guard, reading, check, conversion and writing. The target is written last, from a
// complete string, so a failed conversion leaves it alone.
int ExportCommand(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  const ParsedArgs parsed = ParseArgs(args, true);
  if (!parsed.problem.empty()) return UsageError(err, parsed.problem, kUsage);
  if (parsed.files.size() != 2)
    return UsageError(err, "export takes a puzzle file and an output file", kUsage);
  const std::string& source = parsed.files[0];
  const std::string& target = parsed.files[1];
  // An explicit --format wins over the extension. Extension lowers the letters, so OUT.PUZ gives
  // "puz"; the target "-" has no extension and needs --format.
  std::string format = parsed.format.value_or(Extension(target) == ".puz"    ? "puz"
                                              : Extension(target) == ".ipuz" ? "ipuz"
                                                                             : "");
  if (format.empty())
    return UsageError(
        err, "cannot tell the format of " + target + ": name it .puz or .ipuz, or give --format", kUsage);
  if (format != "puz" && format != "ipuz")
    return UsageError(err, "unknown format " + format + " (puz or ipuz)", kUsage);
  // Only whether the texts decode matters; the code points are thrown away.
  std::u32string codes;
  if (!DecodeUtf8(parsed.author.value_or(""), codes))
    return UsageError(err, "the author is not UTF-8 text", kUsage);
  if (!DecodeUtf8(parsed.copyright.value_or(""), codes))
    return UsageError(err, "the copyright is not UTF-8 text", kUsage);

  if (const int refused = GuardOutput(source, target, parsed.force, ForceFor::kAnyFile, err)) return refused;
  PuzzleState state;
  if (const int failed = ReadPuzzleFile(source, state, err)) return failed;
  // ExchangeFromPuzzle expects a puzzle that has passed its check, so findings that count as a
  // failure must stop the command here.
  if (WriteFindings(CheckPuzzle(state), err)) return 1;

  ExchangePuzzle puzzle;
  ExchangeReport report;
  if (!ExchangeFromPuzzle(state, puzzle, report)) {
    Report(err, source, "export", report);
    return 1;
  }
  // Both texts come from the command line alone, so they are set after the conversion; an option
  // not given leaves the field empty.
  puzzle.author = parsed.author.value_or("");
  puzzle.copyright = parsed.copyright.value_or("");
  std::string file;
  const bool written = format == "puz" ? WritePuz(puzzle, file, report) : WriteIpuz(puzzle, file, report);
  // The same report has gathered the warnings of the conversion and of the writer. It is printed
  // before `written` is tested, so a failed write tells its errors and a successful one still
  // shows its warnings.
  Report(err, source, "export", report);
  if (!written) return 1;
  return WriteOutput(target, file, out, err) ? 0 : 1;
}

const CommandEntry kExportCommand = {
    "export",
    "write a puzzle as an Across Lite .puz or an ipuz file",
    "lexigrid export weekend.xwd weekend.puz",
    kUsage,
    "Writes the puzzle for other crossword programs.  A puzzle in which the check\n"
    "finds errors is not exported; its errors are told.\n"
    "\n"
    "  --format puz|ipuz  the kind of file to write; by default OUT's extension\n"
    "  --author TEXT      the author the file names\n"
    "  --copyright TEXT   the copyright notice the file carries\n"
    "  --force            replace OUT when it exists\n"
    "OUT \"-\" writes to standard output.\n",
    ExportCommand};

}  // namespace lexigrid
