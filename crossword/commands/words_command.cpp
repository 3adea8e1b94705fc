// `lexigrid words PATTERN...`: the words of the list that fit the patterns, best
// score first, as a word list of their own.

#include <string>
#include <vector>

#include "crossword/commands/commands.h"
#include "crossword/commands/word_list_option.h"
#include "crossword/filler/pattern_index.h"
#include "crossword/filler/text_lookup.h"

namespace lexigrid {
namespace {

constexpr std::string_view kWordsUsage =
    "Usage: lexigrid words [--list FILE] [--min-score N] [--limit N] PATTERN...";

int WordsUsage(std::FILE* err, const std::string& problem) {
  std::fprintf(err, "error: %s\n%s\n", problem.c_str(), std::string(kWordsCommand.usage).c_str());
  return 2;
}

}  // namespace

int WordsCommand(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  ListOptions listOptions;
  long long limit = 100;
  std::vector<std::string> patterns;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (!options || arg.empty() || arg[0] != '-') {
      patterns.push_back(arg);
      continue;
    }
    std::string problem;
    if (TakeListOption(args, i, listOptions, problem)) {
      if (!problem.empty()) return WordsUsage(err, problem);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (name != "--limit") return WordsUsage(err, "unknown option \"" + name + "\"");
    std::string value;
    if (equals != std::string::npos)
      value = arg.substr(equals + 1);
    else if (i + 1 < args.size())
      value = args[++i];
    else
      return WordsUsage(err, "--limit needs a value");
    if (!ParseWholeNumber(value, 0, 1'000'000'000, limit))
      return WordsUsage(err, "--limit takes a whole number of 0 or more, not \"" + value + "\"");
  }
  if (patterns.empty()) return WordsUsage(err, "words takes one pattern or more");
  for (const std::string& p : patterns) {
    std::string reason;
    if (!filler::ValidWordPattern(p, reason)) return WordsUsage(err, "\"" + p + "\": " + reason);
  }
  filler::TextLookup lookup(patterns, listOptions.minScore);
  if (const int failed = ReadListInto(listOptions, lookup, err)) return failed;
  lookup.Finish();
  const std::size_t found = lookup.Count();
  if (found == 0 && !lookup.SawUsableEntry()) {
    // Whether the list has any usable entry at all, from the parse of the whole.
    filler::WordList whole;
    if (const int failed = LoadListOption(listOptions, whole, err)) return failed;
  }
  const std::size_t shown =
      limit == 0 ? found : std::min<std::size_t>(found, static_cast<std::size_t>(limit));
  std::string text;
  for (std::size_t k = 0; k < shown; ++k) {
    const filler::ListEntry e = lookup.Entry(k);
    text.append(e.word);
    text.push_back(';');
    text.append(std::to_string(e.score));
    text.push_back('\n');
  }
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
    std::fprintf(err, "error: cannot write the standard output\n");
    return 1;
  }
  if (shown < found) std::fprintf(err, "%zu of %zu matches shown; --limit 0 shows them all\n", shown, found);
  return 0;
}

const CommandEntry kWordsCommand = {
    "words",
    "list the words of a word list that fit a pattern",
    "lexigrid words 'S?NG' 'QU*'",
    kWordsUsage,
    "Prints the words that fit any of the patterns, best score first, then\n"
    "alphabetically, one a line as WORD;SCORE (itself a word list).  A pattern is\n"
    "letters, ? or . for any one letter and * for any run of letters (none\n"
    "included); quote it, or the shell expands * and ?.\n"
    "\n"
    "  --list FILE      the word list: one entry a line, WORD, WORD;SCORE, WORD\n"
    "                   and a tab and SCORE, or WORD SCORE; by default\n"
    "                   $XDG_DATA_HOME/lexigrid/words.txt, then the system's\n"
    "                   English list\n"
    "  --min-score N    leave out the entries that score below N\n"
    "  --limit N        print at most N words (100 by default; 0: all), telling on\n"
    "                   standard error how many fit when the limit cut them\n",
    WordsCommand};

}  // namespace lexigrid
