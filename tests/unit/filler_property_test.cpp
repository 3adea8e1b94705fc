// Every fill of the benchmark's shapes keeps the rules, as told by a checker
// that shares nothing with the filler: it reads the grids as text and finds the
// runs itself.  The list is the system's large English one (a run dependency);
// the shapes are those that list fills in well under a second.  On small grids
// and lists drawn at random, what the filler says (a fill, a fill only with a
// word twice, none) is checked against every fill counted one by one.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "crossword/filler/fill_search.h"

namespace lexigrid::filler {
namespace {

constexpr const char* kLargeList = "/usr/share/dict/american-english-large";

std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) rows.push_back(line);
  return rows;
}

// What is wrong with `filled` as a fill of `shape` from `words`; empty when
// nothing is.
std::string Problem(const std::vector<std::string>& shape, const std::vector<std::string>& filled,
                    const std::set<std::string>& words) {
  if (filled.size() != shape.size()) return "another number of rows";
  std::vector<std::string> runs;
  for (std::size_t r = 0; r < shape.size(); ++r) {
    if (filled[r].size() != shape[r].size()) return "row " + std::to_string(r + 1) + " has another length";
    for (std::size_t c = 0; c < shape[r].size(); ++c) {
      const char want = shape[r][c], got = filled[r][c];
      if ((want == '#') != (got == '#')) return "a block moved in row " + std::to_string(r + 1);
      if (want != '#' && !(got >= 'A' && got <= 'Z'))
        return "a cell without a letter in row " + std::to_string(r + 1);
      if (want >= 'A' && want <= 'Z' && got != want)
        return "a fixed letter changed in row " + std::to_string(r + 1);
    }
  }
  // Runs across, then down: letters between blocks and edges, two or more.
  const std::size_t h = filled.size(), w = filled[0].size();
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t line = 0; line < (pass == 0 ? h : w); ++line) {
      std::string word;
      for (std::size_t k = 0; k <= (pass == 0 ? w : h); ++k) {
        const bool end = k == (pass == 0 ? w : h);
        const char ch = end ? '#' : pass == 0 ? filled[line][k] : filled[k][line];
        if (ch != '#') {
          word.push_back(ch);
          continue;
        }
        if (word.size() >= 2) runs.push_back(word);
        word.clear();
      }
    }
  std::set<std::string> used;
  for (const std::string& run : runs) {
    if (!words.count(run)) return run + " is no word of the list";
    if (!used.insert(run).second) return run + " is used twice";
  }
  return "";
}

TEST(FillerProperties, EveryFillOfTheBenchmarkShapesKeepsTheRules) {
  std::ifstream listFile(kLargeList);
  if (!listFile) GTEST_SKIP() << kLargeList << " (wamerican-large) is not installed";
  std::stringstream listText;
  listText << listFile.rdbuf();
  const WordList list = WordList::FromText(listText.str());
  const PatternIndex index(list);
  std::set<std::string> words;
  for (int len = kMinWordLetters; len <= kMaxWordLetters; ++len)
    for (std::size_t i = 0; i < list.OfLength(len).Count(); ++i) words.emplace(list.OfLength(len).Word(i));

  for (const char* name : {"mini05-open", "mini05-corners", "grid07", "grid11", "grid13", "us15-a", "us15-b",
                           "us15-c-theme", "us15-d-open-corners", "grid21-a", "grid21-b"}) {
    std::ifstream in(std::string(LEXIGRID_FILL_SHAPES) + "/" + name + ".txt");
    ASSERT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    FillGrid grid;
    std::string why;
    ASSERT_TRUE(ParseShapeText(text.str(), grid, why)) << name << ": " << why;
    std::set<std::string> fills;
    for (std::uint64_t seed : {1, 2, 3}) {
      FillOptions options;
      options.seed = seed;
      options.timeLimitSeconds = 0;  // no limit: these fill in well under a second
      const FillResult result = FillGridWords(grid, index, options);
      ASSERT_TRUE(result.Filled()) << name << " seed " << seed << ": " << result.message;
      const std::string filled = ShapeText(result.grid);
      EXPECT_EQ(Problem(Rows(text.str()), Rows(filled), words), "") << name << " seed " << seed << "\n"
                                                                    << filled;
      fills.insert(filled);
    }
    // Other seeds usually give other fills; three seeds one and the same fill
    // would mean the seed is not used.
    EXPECT_GT(fills.size(), 1u) << name;
  }
}

// Every fill of a small grid, found by trying each letter of a small alphabet in
// every empty cell, row by row, and dropping a grid as soon as one of its runs
// begins no word.  Shares nothing with the filler.
struct Census {
  bool uniqueFill = false;      // a fill with no word twice
  bool anyFill = false;         // a fill, words twice allowed
  std::set<std::string> twice;  // the words used twice in some fill (until a fill without repeats is found)
};

Census CountFills(const std::vector<std::string>& shape, const std::set<std::string>& words,
                  const std::string& alphabet) {
  const int h = static_cast<int>(shape.size()), w = static_cast<int>(shape[0].size());
  std::set<std::string> prefixes;
  for (const std::string& word : words)
    for (std::size_t n = 1; n <= word.size(); ++n) prefixes.insert(word.substr(0, n));
  // The run across and the run down through each cell, as lists of cells; a
  // single cell is no run.
  std::vector<std::vector<int>> runs;
  std::vector<std::vector<int>> through(static_cast<std::size_t>(h * w));
  for (int pass = 0; pass < 2; ++pass)
    for (int line = 0; line < (pass == 0 ? h : w); ++line) {
      std::vector<int> run;
      for (int k = 0; k <= (pass == 0 ? w : h); ++k) {
        const int cell = pass == 0 ? line * w + k : k * w + line;
        const bool end = k == (pass == 0 ? w : h);
        if (!end && shape[static_cast<std::size_t>(cell / w)][static_cast<std::size_t>(cell % w)] != '#') {
          run.push_back(cell);
          continue;
        }
        if (run.size() >= 2) {
          for (int c : run) through[static_cast<std::size_t>(c)].push_back(static_cast<int>(runs.size()));
          runs.push_back(run);
        }
        run.clear();
      }
    }
  std::string grid;
  for (const std::string& row : shape) grid += row;
  Census census;
  auto word = [&](const std::vector<int>& run, std::size_t upTo) {
    std::string out;
    for (std::size_t i = 0; i < upTo; ++i) out.push_back(grid[static_cast<std::size_t>(run[i])]);
    return out;
  };
  // Ends at the first fill without repeats: only grids without one need the
  // words that their fills use twice.
  auto visit = [&](auto&& self, int cell) -> void {
    if (census.uniqueFill) return;
    if (cell == h * w) {
      std::set<std::string> used;
      bool repeat = false;
      for (const std::vector<int>& run : runs)
        if (!used.insert(word(run, run.size())).second) {
          repeat = true;
          census.twice.insert(word(run, run.size()));
        }
      census.anyFill = true;
      census.uniqueFill = census.uniqueFill || !repeat;
      return;
    }
    const char fixed = grid[static_cast<std::size_t>(cell)];
    if (fixed == '#' || !through[static_cast<std::size_t>(cell)].size()) return self(self, cell + 1);
    const std::string letters = fixed == '.' ? alphabet : std::string(1, fixed);
    for (char letter : letters) {
      grid[static_cast<std::size_t>(cell)] = letter;
      bool fits = true;
      for (int r : through[static_cast<std::size_t>(cell)]) {
        const std::vector<int>& run = runs[static_cast<std::size_t>(r)];
        const std::size_t at =
            static_cast<std::size_t>(std::find(run.begin(), run.end(), cell) - run.begin());
        const std::string begun = word(run, at + 1);
        fits = fits && (at + 1 == run.size() ? words.count(begun) > 0 : prefixes.count(begun) > 0);
      }
      if (fits) self(self, cell + 1);
    }
    grid[static_cast<std::size_t>(cell)] = fixed;
  };
  visit(visit, 0);
  return census;
}

TEST(FillerProperties, AgreesWithEveryFillOfSmallGridsCountedOneByOne) {
  // Shapes and lists drawn from a fixed stream: some fill, some fill only with
  // a word twice, some not at all, for every reason.  Whatever the filler says
  // must be what the count of every fill says: a fill when one without repeats
  // exists (and then a right one), a repeated word when only fills with one
  // exist (and then a word some such fill uses twice), no fill otherwise.
  std::mt19937 random(20261226);
  const std::string alphabet = "ABCDE";
  std::map<FillOutcome, int> seen;
  for (int trial = 0; trial < 300; ++trial) {
    const int h = 3 + static_cast<int>(random() % 3), w = 3 + static_cast<int>(random() % 3);
    std::vector<std::string> shape(static_cast<std::size_t>(h),
                                   std::string(static_cast<std::size_t>(w), '.'));
    for (std::string& row : shape)
      for (char& cell : row) {
        const auto roll = random() % 20;
        cell = roll < 3 ? '#' : roll < 4 ? alphabet[random() % alphabet.size()] : '.';
      }
    // Each word of 2 to 5 letters over the alphabet is listed with a chance that
    // falls with its length and with the trial's own share: lists from a few
    // words of each length to more than the search looks at one by one.
    std::string listText;
    std::set<std::string> words;
    const std::uint32_t share = 20 + static_cast<std::uint32_t>(random() % 100);
    const std::uint32_t perMille[] = {0, 0, 5 * share, 4 * share, 3 * share / 2, share / 3};
    for (int len = 2; len <= 5; ++len) {
      std::string word(static_cast<std::size_t>(len), 'A');
      for (int n = 0;; ++n) {
        int code = n;
        for (char& c : word) {
          c = alphabet[static_cast<std::size_t>(code % 5)];
          code /= 5;
        }
        if (code) break;
        if (random() % 1000 < perMille[len]) {
          words.insert(word);
          listText += word + "\n";
        }
      }
    }
    std::string text;
    for (const std::string& row : shape) text += row + "\n";
    FillGrid grid;
    std::string why;
    ASSERT_TRUE(ParseShapeText(text, grid, why)) << why;
    const WordList list = WordList::FromText(listText);
    const PatternIndex index(list);
    const Census census = CountFills(shape, words, alphabet);
    for (std::uint64_t seed : {1, 2}) {
      FillOptions options;
      options.seed = seed;
      options.timeLimitSeconds = 0;
      const FillResult result = FillGridWords(grid, index, options);
      seen[result.outcome]++;
      const std::string where = "trial " + std::to_string(trial) + ", seed " + std::to_string(seed) + "\n" +
                                text + "list:\n" + listText + result.message;
      if (census.uniqueFill) {
        ASSERT_TRUE(result.Filled()) << where;
        EXPECT_EQ(Problem(shape, Rows(ShapeText(result.grid)), words), "") << where;
      } else if (census.anyFill) {
        ASSERT_EQ(result.outcome, FillOutcome::kRepeatedWord) << where;
        EXPECT_TRUE(census.twice.count(result.word)) << where;
      } else {
        EXPECT_TRUE(result.outcome == FillOutcome::kNoWordFits ||
                    result.outcome == FillOutcome::kNoCommonLetter || result.outcome == FillOutcome::kNoFill)
            << where;
      }
    }
  }
  for (FillOutcome kind : {FillOutcome::kFilled, FillOutcome::kRepeatedWord, FillOutcome::kNoFill,
                           FillOutcome::kNoWordFits, FillOutcome::kNoCommonLetter})
    EXPECT_GT(seen[kind], 0) << "no trial ends with outcome " << static_cast<int>(kind);
}

}  // namespace
}  // namespace lexigrid::filler
