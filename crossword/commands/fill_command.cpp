// `lexigrid fill SHAPE`: fills a shape's empty cells from a word list and writes
// the grid as a shape, a puzzle file ready for its clues, or a .puz or ipuz file.

#include <chrono>
#include <string>
#include <vector>

#include "common/host_files.h"
#include "common/interrupt_watch.h"
#include "crossword/commands/command_support.h"
#include "crossword/commands/commands.h"
#include "crossword/commands/exchange_grid.h"
#include "crossword/commands/ipuz_format.h"
#include "crossword/commands/puz_format.h"
#include "crossword/commands/word_list_option.h"
#include "crossword/filler/fill_search.h"
#include "crossword/puzzle/puzzle_bytes.h"

namespace lexigrid {
namespace {

constexpr std::string_view kFillUsage =
    "Usage: lexigrid fill [--list FILE] [--min-score N] [--seed N] [--time-limit S] [-o OUT] [--title TEXT] "
    "[--force] SHAPE";

// Prints the problem and the usage line, then returns 2, so that a caller can report and leave in
// one statement.
int FillUsage(std::FILE* err, const std::string& problem) {
  std::fprintf(err, "error: %s\n%s\n", problem.c_str(), std::string(kFillCommand.usage).c_str());
  return 2;
}

// Changes A to Z only; the bytes of other characters, such as those of UTF-8 sequences, pass
// through unchanged.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

enum class OutputKind { kShape, kXwd, kPuz, kIpuz };

// Picks the output form from the end of the name, in either case of letters: "Corner.PUZ" gives
// kPuz. The name must be longer than the ending, so ".puz" alone is a shape, as is a name with
// another ending or none.
OutputKind KindOf(const std::string& path) {
  const std::string lower = Lower(path);
  auto ends = [&](const char* ext) {
    const std::string e = ext;
    return lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".xwd")) return OutputKind::kXwd;
  if (ends(".puz")) return OutputKind::kPuz;
  if (ends(".ipuz")) return OutputKind::kIpuz;
  return OutputKind::kShape;
}

// A count of 0 from fread means the end or an error, and only ferror tells them apart. After a
// failure `bytes` still holds what was read before it.
bool ReadAll(std::FILE* in, std::string& bytes) {
  char buf[65536];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) bytes.append(buf, n);
  return !std::ferror(in);
}

// The crossword of a filled grid: every run a word with an empty clue.
ExchangePuzzle CrosswordOf(const filler::FillGrid& grid, const std::string& title) {
  ExchangePuzzle p;
  p.width = grid.cols;
  p.height = grid.rows;
  p.title = title;
  // A block becomes the empty string, the form ExchangePuzzle uses for it. The cells must be in
  // place before WhiteCells and FindRuns work out the runs from them.
  for (char c : grid.cells) p.cells.push_back(c == filler::kBlock ? std::string() : std::string(1, c));
  for (const GridRun& run : FindRuns(p.width, p.height, p.WhiteCells())) p.clues.push_back({run, ""});
  return p;
}

// One line of progress, written over itself.
class ProgressLine {
 public:
  explicit ProgressLine(std::FILE* err) : err_(err), shown_(false) {}
  void Show(const filler::FillProgress& p) {
    // Nothing appears during the first second, so a quick fill leaves the terminal untouched.
    if (p.seconds < 1.0) return;
    // The carriage return goes back to the start of the line and the escape sequence erases to its
    // end, so a shorter line leaves no remains of a longer one.
    std::fprintf(err_, "\rfilling: %d of %d runs, at most %d so far, %.0f s\x1b[K", p.runsFilled, p.runsTotal,
                 p.mostFilled, p.seconds);
    std::fflush(err_);
    shown_ = true;
  }
  // Must run before other messages, which would otherwise continue on the progress line. It prints
  // nothing when no progress was shown.
  void Clear() {
    if (shown_) std::fprintf(err_, "\r\x1b[K");
    shown_ = false;
  }

 private:
  std::FILE* err_;
  bool shown_;
};

}  // namespace

int FillCommand(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  return FillCommand(args, stdin, out, err);
}

// Returns 0 when the fill is written, 2 for a usage error, a faulty shape or a grid that cannot be
// a puzzle file, 1 for a failure in reading, filling or writing, and the interrupt status after
// Ctrl-C. The stages that other functions guard pass on their own status. Taking `in` as a
// parameter lets a caller supply the shape without the real standard input.
int FillCommand(const CommandArgs& args, std::FILE* in, std::FILE* out, std::FILE* err) {
  ListOptions listOptions;
  std::vector<std::string> files;
  std::optional<std::string> output, title;
  long long seed = 1;
  double timeLimit = 60;
  bool force = false;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (!options || arg.empty() || arg[0] != '-' || arg == "-") {
      files.push_back(arg);
      continue;
    }
    std::string problem;
    // True means that the option belongs to the word list, even when its value is bad, so the
    // problem is looked at inside this branch.
    if (TakeListOption(args, i, listOptions, problem)) {
      if (!problem.empty()) return FillUsage(err, problem);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (name == "--force" && equals == std::string::npos) {
      force = true;
      continue;
    }
    if (name != "-o" && name != "--title" && name != "--seed" && name != "--time-limit")
      return FillUsage(err, "unknown option \"" + name + "\"");
    // The value stands after "=" or is the next argument, taken as it is even when it starts with
    // a dash.
    std::string value;
    if (equals != std::string::npos)
      value = arg.substr(equals + 1);
    else if (i + 1 < args.size())
      value = args[++i];
    else
      return FillUsage(err, name + " needs a value");
    if (name == "-o") {
      output = value;
    } else if (name == "--title") {
      // Used for puzzle, .puz and ipuz output; a shape has no place for a title.
      title = value;
    } else if (name == "--seed") {
      // The lower bound of 0 matters for the later cast to an unsigned seed, which would turn a
      // negative number into a huge one.
      if (!ParseWholeNumber(value, 0, 999'999'999'999'999'999, seed))
        return FillUsage(err, "--seed takes a whole number of 0 or more, not \"" + value + "\"");
    } else {
      char* end = nullptr;
      timeLimit = std::strtod(value.c_str(), &end);
      // The test of `end` refuses trailing text, as in "60s". Writing !(timeLimit > 0) also
      // refuses NaN, for which every comparison is false, and the upper bound refuses infinity.
      if (value.empty() || *end != '\0' || !(timeLimit > 0) || timeLimit > 1e6)
        return FillUsage(err, "--time-limit takes a number of seconds above 0, not \"" + value + "\"");
    }
  }
  if (files.size() != 1) return FillUsage(err, "fill takes one shape file (\"-\": standard input)");
  const std::string& source = files[0];
  // No -o and "-o -" both end up as "-", which selects the shape form whatever the input was.
  const std::string target = output.value_or("-");
  const OutputKind kind = target == "-" ? OutputKind::kShape : KindOf(target);

  std::string bytes, reason;
  // A failure of standard input leaves `reason` empty, so the message below brings its own text
  // for that case.
  if (source == "-" ? !ReadAll(in, bytes) : !host::ReadHostFile(source, bytes, reason)) {
    std::fprintf(err, "error: cannot read %s: %s\n", source.c_str(),
                 source == "-" ? "the standard input failed" : reason.c_str());
    return 1;
  }
  filler::FillGrid grid;
  // Kept for the end as well: shape output takes the form the input had.
  const bool ipuz = filler::LooksLikeIpuz(bytes);
  if (!(ipuz ? filler::ParseShapeIpuz(bytes, grid, reason) : filler::ParseShapeText(bytes, grid, reason))) {
    std::fprintf(err, "error: %s: %s\n", source.c_str(), reason.c_str());
    return 2;
  }
  // Tested before the list is loaded and the search begins, so a size that the puzzle file cannot
  // hold fails at once: 21 x 21 goes on, 15 x 13 stops here.
  if (kind == OutputKind::kXwd && (grid.rows != grid.cols || grid.rows < 13 || grid.rows > 23)) {
    std::fprintf(err, "error: a puzzle file is square, 13 to 23 cells a side; %s is %d x %d\n",
                 source.c_str(), grid.cols, grid.rows);
    return 2;
  }
  // The guard comes before the search, so a refusal does not cost the user the whole time limit
  // first.
  if (target != "-")
    if (const int refused = GuardOutput(source, target, force, ForceFor::kAnyFile, err)) return refused;

  filler::WordList list;
  if (const int failed = LoadListOption(listOptions, list, err)) return failed;
  filler::PatternIndex index(list);

  // The callbacks below hold references to `watch` and `progress`, so both must live until
  // FillGridWords has returned.
  host::InterruptWatch watch;
  ProgressLine progress(err);
  filler::FillOptions fillOptions;
  fillOptions.seed = static_cast<std::uint64_t>(seed);
  fillOptions.timeLimitSeconds = timeLimit;
  fillOptions.cancelled = [&watch] { return watch.Interrupted(); };
  // Without a terminal the callback stays unset, which keeps escape sequences out of a redirected
  // error stream.
  if (host::WritesToTerminal(err))
    fillOptions.progress = [&progress](const filler::FillProgress& p) { progress.Show(p); };
  const filler::FillResult result = filler::FillGridWords(grid, index, fillOptions);
  progress.Clear();
  // The second test catches a Ctrl-C that the search did not report as its outcome, even when it
  // found a fill; nothing is written then.
  if (result.outcome == filler::FillOutcome::kCancelled || watch.Interrupted())
    return host::kInterruptedStatus;
  if (!result.Filled()) {
    std::fprintf(err, "error: %s\n", result.message.c_str());
    return 1;
  }

  std::string file;
  ExchangeReport report;
  bool made = true;
  // Each case leaves the complete output in `file`, or clears `made` and leaves the reason in the
  // report. The output file is not touched before this has succeeded.
  switch (kind) {
    case OutputKind::kShape:
      // An ipuz shape is filled from its original bytes, so the result is ipuz again; a text shape
      // is printed afresh from the grid.
      if (ipuz)
        made = filler::FillIpuzSolution(bytes, result.grid, file, reason);
      else
        file = filler::ShapeText(result.grid);
      // Moves the reason into the report, so that the loop below prints it like the errors of the
      // other forms.
      if (!made) report.errors.push_back(reason);
      break;
    case OutputKind::kXwd: {
      // PuzzleFromExchange requires a fresh state, so one is made here for this single conversion.
      PuzzleState state;
      made = PuzzleFromExchange(CrosswordOf(result.grid, title.value_or("UNTITLED")), state, report);
      if (made) file = PuzzleToBytes(state);
      break;
    }
    case OutputKind::kPuz:
      made = WritePuz(CrosswordOf(result.grid, title.value_or("UNTITLED")), file, report);
      break;
    case OutputKind::kIpuz:
      made = WriteIpuz(CrosswordOf(result.grid, title.value_or("UNTITLED")), file, report);
      break;
  }
  // Warnings are told whether or not the output was made.
  for (const std::string& w : report.warnings) std::fprintf(err, "warning: %s\n", w.c_str());
  for (const std::string& e : report.errors)
    std::fprintf(err, "error: cannot write %s: %s\n", target.c_str(), e.c_str());
  if (!made) return 1;
  if (target == "-") {
    // The flush makes a write error show now, while the exit status can still tell of it.
    if (std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fflush(out) != 0) {
      std::fprintf(err, "error: cannot write the standard output\n");
      return 1;
    }
    return 0;
  }
  if (!host::WriteHostFileAtomically(target, file, true, reason)) {
    std::fprintf(err, "error: cannot write %s: %s\n", target.c_str(), reason.c_str());
    return 1;
  }
  return 0;
}

namespace {

// FillCommand has two overloads; this gives the command table one function with the three
// parameters it calls with.
int RunFill(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  return FillCommand(args, out, err);
}

}  // namespace

const CommandEntry kFillCommand = {
    "fill",
    "fill the empty cells of a grid shape with words of a list",
    "lexigrid fill corner.txt -o corner.xwd",
    kFillUsage,
    "Fills every empty cell of SHAPE so that every run of two or more white cells\n"
    "is a word of the list, each word once, the fixed letters kept, better-scored\n"
    "words first.  SHAPE is a text grid, one row a line: # a block, . or ? an\n"
    "empty cell, a letter a fixed cell (\"-\": standard input); or an ipuz file\n"
    "whose solution holds blocks, empty cells and letters.\n"
    "\n"
    "  --list FILE, --min-score N   the word list, as for lexigrid words\n"
    "  --seed N         another seed gives another fill (1 by default); the same\n"
    "                   seed, shape and list give the same fill\n"
    "  --time-limit S   give up after S seconds (60 by default)\n"
    "  -o OUT           where the fill goes: the shape's own form on standard\n"
    "                   output by default or for \"-\"; OUT.xwd a puzzle file with\n"
    "                   empty clues (a square of 13 to 23); OUT.puz or OUT.ipuz\n"
    "  --title TEXT     the title of the puzzle written (UNTITLED by default)\n"
    "  --force          replace OUT when it exists\n"
    "Exit status 0 when filled, 1 when there is no fill (the reason told) or the\n"
    "time ran out, 2 for a usage error or a shape with a fault, 130 on Ctrl-C.\n",
    RunFill};

}  // namespace lexigrid
