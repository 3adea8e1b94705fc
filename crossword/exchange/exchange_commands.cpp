// `lexigrid export` and `lexigrid import`: a puzzle to and from the .puz and
// ipuz files of other crossword programs.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/host_files.h"
#include "crossword/exchange/commands.h"
#include "crossword/exchange/exchange_grid.h"
#include "crossword/exchange/ipuz_format.h"
#include "crossword/exchange/print_command.h"
#include "crossword/exchange/puz_format.h"
#include "crossword/exchange/puzzle_bytes.h"
#include "crossword/exchange/puzzle_check.h"

namespace lexigrid {
namespace {

constexpr const char* kExportUsage =
    "Usage: lexigrid export [--format puz|ipuz] [--author TEXT] [--copyright TEXT] [--force] PUZZLE.XWD "
    "OUT.puz|OUT.ipuz";
constexpr const char* kImportUsage = "Usage: lexigrid import [--force] IN.puz|IN.ipuz OUT.XWD";

void Line(std::FILE* to, const std::string& prefix, const std::string& text) {
  std::fprintf(to, "%s%s\n", prefix.c_str(), text.c_str());
}

// Callers return this value directly, so exit status 2 comes with two lines: the problem, then the
// command's usage.
int UsageError(std::FILE* err, const std::string& problem, const char* usage) {
  Line(err, "error: ", problem);
  Line(err, "", usage);
  return 2;
}

// The command line after the command's name: options (with their values as the
// next argument or after "="), then the file names.
struct ParsedArgs {
  std::vector<std::string> files;
  std::optional<std::string> format, author, copyright;
  bool force = false;
  std::string problem;  // a usage error, or empty
};

// The loop ends at the first problem, so callers must test `problem` before using the other
// fields. With `exporting` false only --force is known, and --format is refused as an unknown
// option. For example, `--author=Ann in.xwd out.puz` gives the author "Ann" and two files.
ParsedArgs ParseArgs(const CommandArgs& args, bool exporting) {
  ParsedArgs parsed;
  bool options = true;
  for (std::size_t i = 0; i < args.size() && parsed.problem.empty(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      // After "--" each argument is a file name, which lets a name such as "-x.xwd" be given.
      options = false;
      continue;
    }
    // A lone "-" counts as a file name because WriteOutput takes it for the output stream.
    if (!options || arg.empty() || arg[0] != '-' || arg == "-") {
      parsed.files.push_back(arg);
      continue;
    }
    // There are no short options: "-f" is refused here.
    if (arg.rfind("--", 0) != 0) {
      parsed.problem = "unknown option \"" + arg + "\"";
      continue;
    }
    // The split is at the first "=", so "--author=a=b" gives the value "a=b". Without one,
    // `equals` is npos and substr takes the whole argument.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    // --force takes no value; "--force=yes" falls through and is refused as unknown.
    if (name == "--force" && equals == std::string::npos) {
      parsed.force = true;
      continue;
    }
    // Points at the field that receives the value, or is null when this command has no such
    // option. A value in the next argument is taken as it stands, even one that starts with a
    // dash, and ++i keeps it from being read again as an option or a file.
    std::optional<std::string>* value = !exporting              ? nullptr
                                        : name == "--format"    ? &parsed.format
                                        : name == "--author"    ? &parsed.author
                                        : name == "--copyright" ? &parsed.copyright
                                                                : nullptr;
    if (!value) {
      parsed.problem = "unknown option \"" + name + "\"";
    } else if (equals != std::string::npos) {
      *value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      *value = args[++i];
    } else {
      parsed.problem = name + " needs a value";
    }
  }
  return parsed;
}

// Only A to Z are lowered, so "GRID.PUZ" gives ".puz". The output "-" has no extension, so
// exporting to it needs --format.
std::string Extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext;
}

// The report's lines: "warning: FILE: ..." and "error: cannot DO FILE: ...".
void Report(std::FILE* err, const std::string& file, const std::string& doing, const ExchangeReport& report) {
  for (const std::string& w : report.warnings) Line(err, "warning: " + file + ": ", w);
  for (const std::string& e : report.errors) Line(err, "error: cannot " + doing + " " + file + ": ", e);
}

// Writes the file whole or not at all; "-" is the command's output stream.
bool WriteOutput(const std::string& path, const std::string& bytes, std::FILE* out, std::FILE* err) {
  if (path == "-") {
    // The flush belongs to the test: fwrite may only have filled the stream's buffer, and a full
    // disk can show first when that is emptied.
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0) {
      Line(err, "error: ", "cannot write the standard output");
      return false;
    }
    return true;
  }
  std::string reason;
  if (!host::WriteHostFileAtomically(path, bytes, true, reason)) {
    Line(err, "error: ", "cannot write " + path + ": " + reason);
    return false;
  }
  return true;
}

}  // namespace

int ExportCommand(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  const ParsedArgs parsed = ParseArgs(args, true);
  if (!parsed.problem.empty()) return UsageError(err, parsed.problem, kExportUsage);
  if (parsed.files.size() != 2)
    return UsageError(err, "export takes a puzzle file and an output file", kExportUsage);
  const std::string& source = parsed.files[0];
  const std::string& target = parsed.files[1];
  // --format wins over the extension, so "--format ipuz" writes ipuz into a file named .puz.
  std::string format = parsed.format.value_or(Extension(target) == ".puz"    ? "puz"
                                              : Extension(target) == ".ipuz" ? "ipuz"
                                                                             : "");
  if (format.empty())
    return UsageError(err,
                      "cannot tell the format of " + target + ": name it .puz or .ipuz, or give --format",
                      kExportUsage);
  if (format != "puz" && format != "ipuz")
    return UsageError(err, "unknown format " + format + " (puz or ipuz)", kExportUsage);
  // Only the validity of the two texts matters here; `codes` is scratch, and the bytes as given go
  // into the puzzle below.
  std::u32string codes;
  if (!DecodeUtf8(parsed.author.value_or(""), codes))
    return UsageError(err, "the author is not UTF-8 text", kExportUsage);
  if (!DecodeUtf8(parsed.copyright.value_or(""), codes))
    return UsageError(err, "the copyright is not UTF-8 text", kExportUsage);

  // Asked before the puzzle is read, so that a refused target costs no work. Zero means go ahead;
  // another value is returned as the exit status.
  if (const int refused = GuardOutput(source, target, parsed.force, ForceFor::kAnyFile, err)) return refused;
  PuzzleState state;
  if (const int failed = ReadPuzzleFile(source, state, err)) return failed;
  if (WriteFindings(CheckPuzzle(state), err)) return 1;

  ExchangePuzzle puzzle;
  ExchangeReport report;
  if (!ExchangeFromPuzzle(state, puzzle, report)) {
    Report(err, source, "export", report);
    return 1;
  }
  // Set after the conversion, which fills `puzzle`, so that the options have the last word.
  puzzle.author = parsed.author.value_or("");
  puzzle.copyright = parsed.copyright.value_or("");
  std::string file;
  // The writer adds to the same report as the conversion, so the report is printed once, after
  // both; printing it between them as well would repeat the warnings.
  const bool written = format == "puz" ? WritePuz(puzzle, file, report) : WriteIpuz(puzzle, file, report);
  Report(err, source, "export", report);
  if (!written) return 1;
  return WriteOutput(target, file, out, err) ? 0 : 1;
}

// Import has no format option: the file's bytes decide how it is read, not its name.
int ImportCommand(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  const ParsedArgs parsed = ParseArgs(args, false);
  if (!parsed.problem.empty()) return UsageError(err, parsed.problem, kImportUsage);
  if (parsed.files.size() != 2)
    return UsageError(err, "import takes a .puz or ipuz file and a puzzle file", kImportUsage);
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
  const bool read = LooksLikePuz(bytes)    ? ReadPuz(bytes, puzzle, report)
                    : LooksLikeIpuz(bytes) ? ReadIpuz(bytes, puzzle, report)
                                           : false;
  // A reader that told its own error keeps it; this general line is for a failure without one, as
  // when neither format is recognised.
  if (!read && report.errors.empty())
    report.errors.push_back("it is neither an Across Lite .puz file nor an ipuz crossword");
  PuzzleState state;
  // The && keeps a puzzle that was not fully read from being converted.
  const bool converted = read && PuzzleFromExchange(puzzle, state, report);
  // Printed before the result is tested, so that warnings show on success too.
  Report(err, source, "import", report);
  if (!converted) return 1;
  return WriteOutput(target, PuzzleToBytes(state), out, err) ? 0 : 1;
}

}  // namespace lexigrid
