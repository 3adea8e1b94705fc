// `lexigrid print PUZZLE.XWD`: the outputs of the output menu and the word
// lists, without a screen, into a print file, onto standard output or to the
// printer device.  The bytes come from the same renderers the interactive
// program prints with.
//
// On the printer device every output is a job of its own, of the kind the
// interactive program sends it as: the blanks of the four printer languages
// raw, the draft blanks, the clue lists and the word lists as text.

#include "crossword/commands/print_command.h"

#include <array>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/host_files.h"
#include "common/lp_printer.h"
#include "common/posix_file_system.h"
#include "common/printer_device.h"
#include "common/settings_file.h"
#include "common/settings_store.h"
#include "crossword/commands/commands.h"
#include "crossword/output/renderers.h"

namespace lexigrid {
namespace {

// Turns one puzzle into one or more printable outputs, in the order they were asked for, and sends
// them to the printer, a file or standard output. The arguments become a PrintRequest, and one
// PuzzleState then carries the printer type and the puzzle through to the renderers. That state
// must have its printer type, its puzzle and its prepared grids before the first output is
// rendered, because both the bytes and the kind of print job are taken from it.
constexpr std::string_view kUsage =
    "Usage: lexigrid print PUZZLE.XWD [--output blank|solution|clues|words]... "
    "[--printer draft|ibm-small|ibm-large|hpl-small|hpl-large] [-o FILE [--force]]";

enum class Output { kBlank, kSolution, kClues, kWords };

struct OutputName {
  std::string_view name;
  Output output;
  std::string_view what;  // for a failure message
};
// The rows stand in the order of Output, because NameOf uses the enumerator's value as the index:
// kClues is 2 and picks the third row. A new output needs its row at the same position.
constexpr std::array<OutputName, 4> kOutputs = {{
    {"blank", Output::kBlank, "the puzzle blank"},
    {"solution", Output::kSolution, "the completed blank"},
    {"clues", Output::kClues, "the clue lists"},
    {"words", Output::kWords, "the word lists"},
}};

// A name's position is the number stored as the state's printer type, so "hpl-small" gives 3.
// "draft" has to stay first, since KindOf takes 0 for the draft printer.
constexpr std::array<std::string_view, 5> kPrinterNames = {"draft", "ibm-small", "ibm-large", "hpl-small",
                                                           "hpl-large"};

// Outputs keep their order and their duplicates, so naming clues twice makes them twice. The
// printer is optional because 0 is a real type, draft, and could not also mean that none was
// named.
struct PrintRequest {
  std::string puzzle;
  std::vector<Output> outputs;
  std::optional<std::uint8_t> printer;
  std::optional<std::string> file;  // -o; "-" is standard output
  bool force = false;               // -o may replace a puzzle file
};

// Parses the arguments; a usage problem leaves `problem` set.
bool ParseArguments(const CommandArgs& args, PrintRequest& request, std::string& problem) {
  bool optionsEnd = false;
  bool havePuzzle = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      if (havePuzzle) {
        problem = "more than one puzzle file: \"" + arg + "\"";
        return false;
      }
      request.puzzle = arg;
      havePuzzle = true;
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    if (arg == "--force") {
      request.force = true;
      continue;
    }
    // The option's name and its value, given as the next argument, after "=",
    // or (for -o) right after the letter.
    std::string name = arg, value;
    bool haveValue = false;
    // Only long options split at "=", and at the first one. An empty value as in "--printer="
    // still counts as given, so the next argument is not swallowed; "-o=x" goes to the branch
    // below and names the file "=x".
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      haveValue = true;
    } else if (arg.starts_with("-o") && arg.size() > 2) {
      name = "-o";
      value = arg.substr(2);
      haveValue = true;
    }
    // Tested before a value is fetched, so an unknown option in last place is reported as unknown
    // and not as lacking a value. "--force=1" ends here too, as the switch above matches only the
    // bare word.
    if (name != "--output" && name != "--printer" && name != "-o") {
      problem = "unknown option \"" + arg + "\"";
      return false;
    }
    if (!haveValue) {
      if (i + 1 == args.size()) {
        problem = name + " needs a value";
        return false;
      }
      // The next argument is taken even when it starts with a dash, which lets "-o -" mean
      // standard output; "--output --force" fails as an unknown output.
      value = args[++i];
    }
    if (name == "--output") {
      bool known = false;
      for (const OutputName& o : kOutputs) {
        if (value == o.name) {
          request.outputs.push_back(o.output);
          known = true;
        }
      }
      if (!known) {
        problem = "unknown output \"" + value + "\" (blank, solution, clues or words)";
        return false;
      }
    } else if (name == "--printer") {
      if (request.printer) {
        problem = "--printer given twice";
        return false;
      }
      request.printer = PrinterTypeNamed(value);
      if (!request.printer) {
        problem = "unknown printer \"" + value + "\" (draft, ibm-small, ibm-large, hpl-small or hpl-large)";
        return false;
      }
    } else {
      if (request.file) {
        problem = "-o given twice";
        return false;
      }
      if (value.empty()) {
        problem = "-o needs a file name";
        return false;
      }
      request.file = value;
    }
  }
  if (!havePuzzle) {
    problem = "no puzzle file named";
    return false;
  }
  // The default applies only when no output was named: "--output words" alone gives the word lists
  // and nothing else.
  if (request.outputs.empty()) request.outputs = {Output::kBlank, Output::kClues};
  return true;
}

const OutputName& NameOf(Output output) {
  return kOutputs[static_cast<std::size_t>(output)];
}

std::string BytesOf(const PuzzleState& state, Output output) {
  switch (output) {
    case Output::kBlank:
      return BlankBytes(state, BlankKind::kBlank);
    case Output::kSolution:
      return BlankBytes(state, BlankKind::kSolution);
    case Output::kClues:
      return ClueListBytes(state);
    case Output::kWords:
      return WordListBytes(state);
  }
  return {};
}

// The blanks speak the printer's language unless it is the draft printer.
host::PrintKind KindOf(const PuzzleState& state, Output output) {
  // The completed blank counts as a blank here. With printer type 3 both blanks go raw and the
  // clues go as text; with type 0 everything goes as text.
  const bool blank = output == Output::kBlank || output == Output::kSolution;
  return blank && state.Printer != 0 ? host::PrintKind::kRaw : host::PrintKind::kText;
}

}  // namespace

// The match is exact, including case, and any other name gives no value, which ParseArguments
// turns into its error.
std::optional<std::uint8_t> PrinterTypeNamed(std::string_view name) {
  for (std::size_t i = 0; i < kPrinterNames.size(); ++i)
    if (name == kPrinterNames[i]) return static_cast<std::uint8_t>(i);
  return std::nullopt;
}

// The printer and the settings come from the caller, so this overload works with any
// implementation of them. A usage problem returns before either is used.
int PrintCommand(const CommandArgs& args, std::FILE* out, std::FILE* err, host::PrinterDevice& printer,
                 host::SettingsStore& settings) {
  PrintRequest request;
  std::string problem;
  if (!ParseArguments(args, request, problem)) return UsageError(err, problem, kUsage);

  PuzzleState state;
  // The printer the interactive program would print for, unless one is named.
  if (request.printer) {
    state.Printer = *request.printer;
  } else if (const std::optional<std::string> block = settings.Load()) {
    // Decoded into a state of its own so that only the printer type carries over, and nothing else
    // from the stored block mixes with the puzzle read below.
    PuzzleState stored;
    DecodeStateBlock(*block, stored);
    state.Printer = stored.Printer;
  }
  if (request.file) {
    if (const int refused = GuardOutput(request.puzzle, *request.file, request.force, ForceFor::kPuzzle, err))
      return refused;
  }
  if (const int failed = ReadPuzzleFile(request.puzzle, state, err)) return failed;
  std::string reason;
  WarnOfCheckErrors(state, err);
  // Needs the puzzle just read, and has to come before the first BytesOf call.
  PrepareGrids(state);

  if (!request.file) {
    for (Output output : request.outputs) {
      // Each output is rendered and sent before the next, so a failure stops the rest but does not
      // take back jobs already handed over.
      const int error = printer.Print(BytesOf(state, output), KindOf(state, output));
      if (error != host::kDosOk)
        return Failure(
            err, "cannot print " + std::string(NameOf(output).what) + ": " +
                     (printer.FailureReason().empty() ? host::ErrorReason(error)
                                                      : host::Cp437ToUtf8Text(printer.FailureReason())));
    }
    return 0;
  }

  std::string bytes;
  // The outputs are joined with nothing added between them, and all are rendered before the
  // destination is written.
  for (Output output : request.outputs) bytes += BytesOf(state, output);
  if (*request.file == "-") {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0)
      return Failure(err, "cannot write to standard output");
    return 0;
  }
  if (!host::WriteHostFileAtomically(*request.file, bytes, true, reason))
    return Failure(err, "cannot write " + *request.file + ": " + reason);
  return 0;
}

int PrintCommand(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  host::LpPrinter printer;
  host::SettingsFile stored(host::SettingsFile::DefaultPath());
  host::MemorySettingsStore none;
  // With no path for a settings file, the memory store stands in. The cast gives both branches the
  // same reference type, so neither store is copied.
  host::SettingsStore& settings = stored.Path().empty() ? static_cast<host::SettingsStore&>(none) : stored;
  return PrintCommand(args, out, err, printer, settings);
}

namespace {

int RunPrint(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  return PrintCommand(args, out, err);
}

}  // namespace

const CommandEntry kPrintCommand = {
    "print",
    "print the blanks, the clue lists or the word lists",
    "lexigrid print weekend.xwd --output clues -o clues.txt",
    kUsage,
    "Makes the outputs of the output menu and the word lists without a screen, the\n"
    "same bytes as the program prints.  Errors the check finds are told as\n"
    "warnings, and the output is made all the same.\n"
    "\n"
    "  --output WHAT   blank (the puzzle blank), solution (the completed blank),\n"
    "                  clues (the numbered clue lists) or words (the word lists);\n"
    "                  may be given more than once; blank and clues by default\n"
    "  --printer TYPE  the printer the blanks are laid out for; by default the one\n"
    "                  chosen in the program\n"
    "  -o FILE         write to FILE (\"-\": standard output), not to the printer\n"
    "  --force         let FILE replace a puzzle file\n",
    RunPrint};

}  // namespace lexigrid
