/*
 * Turns the shell's arguments into an exit status or into a request for one of the two screens,
 * which the caller then runs on the terminal. RunCommandLine tries --help, --version, the command
 * table and last a puzzle name, so a command's name wins over a file called the same. Commands
 * that need no screen are run to their end inside it. ReadStartPuzzle comes afterwards, for a
 * request that names a puzzle, and has to run before the terminal is taken over because it reports
 * on plain lines.
 */
#include "crossword/main/command_line.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <system_error>

#include "common/cp437.h"
#include "common/host_files.h"
#include "common/posix_file_system.h"
#include "crossword/main/main_menu.h"
#include "crossword/puzzle/puzzle_bytes.h"

namespace lexigrid {
namespace {

// The commands, in the order --help lists them.
const std::array<std::reference_wrapper<const CommandEntry>, 9> kCommands = {
    kCheckCommand, kExportCommand, kImportCommand, kPrintCommand,           kPdfCommand,
    kWordsCommand, kFillCommand,   kGridCommand,   compose::kComposeCommand};

// Ends in a space because the version label is appended to it directly.
constexpr std::string_view kVersion = "Lexigrid ";

void Put(std::FILE* to, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), to);
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Matches the whole name, case included. The result points at the entry itself and not at the
// table's wrapper; null means no such command.
const CommandEntry* FindCommand(std::string_view name) {
  for (const CommandEntry& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

void ShowHelp(std::FILE* out) {
  Put(out,
      "Usage: lexigrid [PUZZLE.XWD]\n"
      "       lexigrid COMMAND ARGUMENTS...\n"
      "A crossword puzzle constructor for the text terminal: define a puzzle, place its\n"
      "words on the grid, write the clues, then save it and print or preview it.\n"
      "Everything is chosen from the menus inside the program; PUZZLE.XWD opens with\n"
      "that puzzle loaded.  Needs a terminal of at least 80 x 20 characters.\n"
      "\n"
      "Commands, which leave the program's settings alone (all but compose need no\n"
      "terminal):\n");
  for (const CommandEntry& c : kCommands) {
    std::string line = "  " + std::string(c.name);
    // Pads or cuts to ten characters so that the summaries line up: "  pdf" gets five spaces. A
    // name of eight letters would touch its summary, and a longer one would lose its end.
    line.resize(10, ' ');
    Put(out, line + std::string(c.summary) + "\n");
    Put(out, "            " + std::string(c.example) + "\n");
  }
  Put(out,
      "\n"
      "  --help     show this text and exit; lexigrid COMMAND --help tells a command's\n"
      "             options\n"
      "  --version  show the version and exit\n");
}

void ShowCommandHelp(const CommandEntry& c, std::FILE* out) {
  Put(out, std::string(c.usage) + "\n" + std::string(c.help) + "\nExample: " + std::string(c.example) + "\n");
}

// A name the shell handed over as a file: it exists, or it has the look of one.
bool LooksLikeFile(const std::string& arg) {
  // With the error code passed in, a check that fails counts as "does not exist" instead of
  // throwing. A missing "new.xwd" still passes for its dot, so the user hears that it cannot be
  // read, not that it is an unknown command.
  std::error_code ignored;
  return arg.find_first_of("./") != std::string::npos || std::filesystem::exists(arg, ignored);
}

CommandLine Done(int status) {
  CommandLine line;
  line.status = status;
  return line;
}

CommandLine Open(std::optional<std::string> puzzle) {
  CommandLine line;
  line.interactive = true;
  line.puzzle = std::move(puzzle);
  return line;
}

}  // namespace

std::span<const std::reference_wrapper<const CommandEntry>> CommandTable() {
  return kCommands;
}

CommandLine RunCommandLine(const std::vector<std::string>& given, std::FILE* out, std::FILE* err) {
  // An empty argument is no parameter, as a script that passes an empty list of
  // them along gives one.
  const auto named =
      std::find_if(given.begin(), given.end(), [](const std::string& a) { return !a.empty(); });
  // Only leading empty arguments go. From "", "x.xwd", "" the list keeps "x.xwd" and "", and the
  // last one is then refused as a second puzzle file.
  const std::vector<std::string> args(named, given.end());
  if (args.empty()) return Open(std::nullopt);
  const std::string& first = args[0];

  if (first == "--help") {
    if (args.size() == 1) {
      ShowHelp(out);
      return Done(0);
    }
    const CommandEntry* command = FindCommand(args[1]);
    if (command == nullptr) return Done(UsageError(err, "unknown command " + Quoted(args[1]), kUsageLine));
    if (args.size() > 2) return Done(UsageError(err, "unexpected argument " + Quoted(args[2]), kUsageLine));
    ShowCommandHelp(*command, out);
    return Done(0);
  }
  if (first == "--version") {
    if (args.size() > 1) return Done(UsageError(err, "unexpected argument " + Quoted(args[1]), kUsageLine));
    Put(out, std::string(kVersion) + std::string(kVersionLabel) + "\n");
    return Done(0);
  }

  if (const CommandEntry* command = FindCommand(first)) {
    const CommandArgs rest(args.begin() + 1, args.end());
    // Looked for before the command sees its arguments, so --help wins even beside wrong ones.
    // After "--" it is an ordinary argument and is left to the command.
    for (const std::string& arg : rest) {
      if (arg == "--") break;
      if (arg == "--help") {
        ShowCommandHelp(*command, out);
        return Done(0);
      }
    }
    // An entry without a run function stands for the compose screen, which needs the terminal, so
    // its parsed request is handed back instead of run.
    if (command->run == nullptr) {
      CommandLine line;
      line.compose.emplace();
      line.status = compose::ParseComposeArgs(rest, *line.compose, err);
      // The caller tests compose before status, so a request left in place here would open the
      // screen despite the usage error.
      if (line.status != 0) line.compose.reset();
      return line;
    }
    return Done(command->run(rest, out, err));
  }

  // The interactive program, with a puzzle or without.
  std::size_t at = 0;
  // "--" makes the next argument a puzzle name whatever it looks like, skipping the option and
  // file-name tests below. A lone "-" is no option either, but still has to pass LooksLikeFile.
  if (first == "--") {
    at = 1;
  } else if (first.size() > 1 && first[0] == '-') {
    return Done(UsageError(err, "unknown option " + Quoted(first), kUsageLine));
  }
  if (at == args.size()) return Done(UsageError(err, "no puzzle file named after \"--\"", kUsageLine));
  const std::string& puzzle = args[at];
  if (at == 0 && !LooksLikeFile(puzzle))
    return Done(UsageError(err, "unknown command " + Quoted(puzzle), kUsageLine));
  if (at + 1 < args.size()) {
    const std::string& extra = args[at + 1];
    // Without "--", a second argument such as "-b" is told as an unknown option; after "--" the
    // same text counts as a second file.
    if (at == 0 && extra.size() > 1 && extra[0] == '-')
      return Done(UsageError(err, "unknown option " + Quoted(extra), kUsageLine));
    return Done(UsageError(err, "more than one puzzle file: " + Quoted(extra), kUsageLine));
  }
  return Open(puzzle);
}

bool ReadStartPuzzle(const std::string& path, const host::PosixFileSystem& files, StartPuzzle& start,
                     std::FILE* err) {
  // Loaded here, in pieces from the file, into a puzzle of its own that
  // start-up takes over: the file is read once and never held whole, as the
  // quiet reload of the last puzzle reads it.
  std::string reason;
  PuzzleLoad load;
  if (!LoadHostPuzzle(path, start.loaded, load, reason)) {
    std::fprintf(err, "error: cannot read %s: %s\n", path.c_str(), reason.c_str());
    return false;
  }
  // The file could be read but gave no puzzle, which is told apart from the read failure above.
  if (!load.Loaded()) {
    std::fputs("File empty or of incorrect type.\n", err);
    return false;
  }
  // Set only once the load has succeeded. An empty name is no failure: start-up then opens the
  // puzzle unnamed and takes no file stamp.
  start.fileName = PuzzleFileName(path, files);
  if (start.fileName.empty()) {
    std::fprintf(err,
                 "warning: %s: the program cannot keep this name (at most %zu characters of the PC's "
                 "character set, no \"\\\"); S will ask for a name to save under\n",
                 path.c_str(), kMaxPathChars);
  }
  return true;
}

}  // namespace lexigrid
