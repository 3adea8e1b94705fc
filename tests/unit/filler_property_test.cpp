// Every fill of the benchmark's shapes keeps the rules, as told by a checker
// that shares nothing with the filler: it reads the grids as text and finds the
// runs itself.  The list is the system's large English one (a run dependency);
// the shapes are those that list fills in well under a second.

#include <gtest/gtest.h>

#include <fstream>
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

}  // namespace
}  // namespace lexigrid::filler
