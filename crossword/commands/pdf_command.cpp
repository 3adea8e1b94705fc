// `lexigrid pdf PUZZLE.XWD OUT.pdf`: the puzzle as a document for the solver,
// written through a temporary file beside OUT.pdf, so that a failure leaves no
// half-written document and an older one as it was.

#include <string>

#include "common/host_files.h"
#include "crossword/commands/command_support.h"
#include "crossword/commands/commands.h"
#include "crossword/commands/pdf_document.h"

namespace lexigrid {

// Checks the whole command line before any file is touched, then goes from guard to reading to
// drawing to writing, each step returning at once when it fails. Errors that the check finds are
// the exception: they are told on err and the document is still made. The finished PDF is held in
// one string, which goes either to out or to the named file.
int PdfCommand(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  std::vector<std::string> files;
  PdfOptions options;
  bool paperGiven = false;
  bool force = false;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as file names, and after "--" even "--force" does.
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      files.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--force") {
      force = true;
    } else if (arg == "--solution") {
      options.solution = true;
    } else if (arg == "--paper" || arg.starts_with("--paper=")) {
      std::string value;
      if (arg != "--paper") {
        // Skips the 8 characters of "--paper=", so "--paper=a4" leaves "a4"; "--paper=" leaves an
        // empty value, refused below as unknown.
        value = arg.substr(8);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return UsageError(err, "--paper needs a value", kPdfCommand.usage);
      }
      if (paperGiven) return UsageError(err, "--paper given twice", kPdfCommand.usage);
      if (value != "a4" && value != "letter")
        return UsageError(err, "unknown paper \"" + value + "\" (a4 or letter)", kPdfCommand.usage);
      options.paper = value == "letter" ? Paper::kLetter : Paper::kA4;
      paperGiven = true;
    } else {
      return UsageError(err, "unknown option \"" + arg + "\"", kPdfCommand.usage);
    }
  }
  if (files.empty()) return UsageError(err, "no puzzle file named", kPdfCommand.usage);
  if (files.size() == 1) return UsageError(err, "no output file named", kPdfCommand.usage);
  if (files.size() > 2)
    return UsageError(err, "too many file names: \"" + files[2] + "\"", kPdfCommand.usage);
  // The default in options is already A4, so only paperGiven can tell an explicit "--paper a4"
  // from no choice at all.
  if (!paperGiven) options.paper = LocalePaper();

  if (const int refused = GuardOutput(files[0], files[1], force, ForceFor::kPuzzle, err)) return refused;
  PuzzleState state;
  if (const int failed = ReadPuzzleFile(files[0], state, err)) return failed;
  std::string reason;
  WarnOfCheckErrors(state, err);
  std::string bytes;
  if (!PdfDocument(state, options, bytes, reason)) return Failure(err, "cannot make the document: " + reason);
  if (files[1] == "-") {
    // The stream may buffer, so a full disk can show only at the flush; both results count.
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0)
      return Failure(err, "cannot write to standard output");
    return 0;
  }
  if (!host::WriteHostFileAtomically(files[1], bytes, true, reason))
    return Failure(err, "cannot write " + files[1] + ": " + reason);
  return 0;
}

}  // namespace lexigrid
