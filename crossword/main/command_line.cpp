#include "crossword/main/command_line.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "common/cp437.h"
#include "common/host_files.h"
#include "common/posix_file_system.h"
#include "crossword/exchange/puzzle_bytes.h"
#include "crossword/main/spine.h"

namespace lexigrid {
namespace {

int RunPrint(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  return PrintCommand(args, out, err);
}

constexpr std::array<CommandEntry, 6> kCommands = {{
    {"check", "report what is wrong with a puzzle's grid and clues", "lexigrid check weekend.xwd",
     "Usage: lexigrid check PUZZLE.XWD",
     "Reports what is wrong with a puzzle, one line each on standard error, by row\n"
     "and column and by the words' numbers as the printed blank shows them.\n"
     "Errors: letters that two words disagree on, runs of two or more letters that\n"
     "are not exactly one word, words of one letter, damaged records.  Warnings:\n"
     "words without a clue, answers used twice, white cells in more than one piece,\n"
     "black squares neither laterally nor diagonally symmetric, more than 218\n"
     "numbered cells.\n"
     "Exit status 0 without errors (warnings allowed), 1 with errors, 2 when the\n"
     "file cannot be read or holds no puzzle.\n",
     CheckCommand},
    {"export", "write a puzzle as an Across Lite .puz or an ipuz file",
     "lexigrid export weekend.xwd weekend.puz",
     "Usage: lexigrid export [--format puz|ipuz] [--author TEXT] [--copyright TEXT] [--force] PUZZLE.XWD "
     "OUT.puz|OUT.ipuz",
     "Writes the puzzle for other crossword programs.  A puzzle in which the check\n"
     "finds errors is not exported; its errors are told.\n"
     "\n"
     "  --format puz|ipuz  the kind of file to write; by default OUT's extension\n"
     "  --author TEXT      the author the file names\n"
     "  --copyright TEXT   the copyright notice the file carries\n"
     "  --force            replace OUT when it exists\n"
     "OUT \"-\" writes to standard output.\n",
     ExportCommand},
    {"import", "make a puzzle file of a .puz or an ipuz crossword", "lexigrid import weekend.puz weekend.xwd",
     "Usage: lexigrid import [--force] IN.puz|IN.ipuz OUT.XWD",
     "Reads an Across Lite .puz file or an ipuz crossword into a puzzle file: every\n"
     "run of two or more letter cells becomes a word with its clue.\n"
     "\n"
     "  --force  replace OUT.XWD when it exists\n"
     "OUT.XWD \"-\" writes to standard output.\n",
     ImportCommand},
    {"print", "print the blanks, the clue lists or the word lists",
     "lexigrid print weekend.xwd --output clues -o clues.txt",
     "Usage: lexigrid print PUZZLE.XWD [--output blank|solution|clues|words]... "
     "[--printer draft|ibm-small|ibm-large|hpl-small|hpl-large] [-o FILE [--force]]",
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
     RunPrint},
    {"pdf", "write a puzzle as a PDF document for the solver", "lexigrid pdf weekend.xwd weekend.pdf",
     "Usage: lexigrid pdf PUZZLE.XWD OUT.pdf [--solution] [--paper a4|letter] [--force]",
     "Writes the puzzle blank and the numbered clues as a PDF document.  Errors the\n"
     "check finds are told as warnings, and the document is made all the same.\n"
     "\n"
     "  --solution      add the completed blank on a page of its own\n"
     "  --paper a4|letter  the paper size; by default the locale's\n"
     "  --force         let OUT.pdf replace a puzzle file\n"
     "OUT.pdf \"-\" writes to standard output.\n",
     PdfCommand},
    {"compose", "on the terminal: build a puzzle cell by cell, with fills and undo",
     "lexigrid compose --size 15 weekend.ipuz", compose::kComposeUsage,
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
     "               the system's English list\n",
     nullptr},
}};

constexpr std::string_view kVersion = "Lexigrid ";

void Put(std::FILE* to, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), to);
}

int UsageError(std::FILE* err, const std::string& problem) {
  std::fprintf(err, "error: %s\n", problem.c_str());
  Put(err, kUsageLine);
  Put(err, "\n");
  return 2;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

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

std::span<const CommandEntry> CommandTable() {
  return kCommands;
}

CommandLine RunCommandLine(const std::vector<std::string>& given, std::FILE* out, std::FILE* err) {
  // An empty argument is no parameter, as a script that passes an empty list of
  // them along gives one.
  const auto named =
      std::find_if(given.begin(), given.end(), [](const std::string& a) { return !a.empty(); });
  const std::vector<std::string> args(named, given.end());
  if (args.empty()) return Open(std::nullopt);
  const std::string& first = args[0];

  if (first == "--help") {
    if (args.size() == 1) {
      ShowHelp(out);
      return Done(0);
    }
    const CommandEntry* command = FindCommand(args[1]);
    if (command == nullptr) return Done(UsageError(err, "unknown command " + Quoted(args[1])));
    if (args.size() > 2) return Done(UsageError(err, "unexpected argument " + Quoted(args[2])));
    ShowCommandHelp(*command, out);
    return Done(0);
  }
  if (first == "--version") {
    if (args.size() > 1) return Done(UsageError(err, "unexpected argument " + Quoted(args[1])));
    Put(out, std::string(kVersion) + std::string(kVersionLabel) + "\n");
    return Done(0);
  }

  if (const CommandEntry* command = FindCommand(first)) {
    const CommandArgs rest(args.begin() + 1, args.end());
    for (const std::string& arg : rest) {
      if (arg == "--") break;
      if (arg == "--help") {
        ShowCommandHelp(*command, out);
        return Done(0);
      }
    }
    if (command->run == nullptr) {
      CommandLine line;
      line.compose.emplace();
      line.status = compose::ParseComposeArgs(rest, *line.compose, err);
      if (line.status != 0) line.compose.reset();
      return line;
    }
    return Done(command->run(rest, out, err));
  }

  // The interactive program, with a puzzle or without.
  std::size_t at = 0;
  if (first == "--") {
    at = 1;
  } else if (first.size() > 1 && first[0] == '-') {
    return Done(UsageError(err, "unknown option " + Quoted(first)));
  }
  if (at == args.size()) return Done(UsageError(err, "no puzzle file named after \"--\""));
  const std::string& puzzle = args[at];
  if (at == 0 && !LooksLikeFile(puzzle)) return Done(UsageError(err, "unknown command " + Quoted(puzzle)));
  if (at + 1 < args.size()) {
    const std::string& extra = args[at + 1];
    if (at == 0 && extra.size() > 1 && extra[0] == '-')
      return Done(UsageError(err, "unknown option " + Quoted(extra)));
    return Done(UsageError(err, "more than one puzzle file: " + Quoted(extra)));
  }
  return Open(puzzle);
}

std::string PuzzleFileName(const std::string& path, const host::PosixFileSystem& files) {
  std::vector<std::string> candidates = {path};
  if (!path.empty() && path[0] == '/') {
    std::error_code failed;
    const std::filesystem::path relative = std::filesystem::proximate(path, failed);
    if (!failed && !relative.empty()) candidates.push_back(relative.string());
  }
  for (const std::string& candidate : candidates) {
    const std::string name = host::Utf8ToCp437(candidate);
    if (name.empty() || name.size() > kMaxPathChars) continue;
    // The file layer must come back to the very same path: no character lost
    // to the code page, no "\" read as a folder, no "~/" read as the home.
    std::string reached;
    if (host::Cp437ToUtf8Text(name) != candidate || files.HostPath(name, reached) != host::kDosOk ||
        reached != candidate)
      continue;
    return name;
  }
  return {};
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
  if (!load.Loaded()) {
    std::fputs("File empty or of incorrect type.\n", err);
    return false;
  }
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
