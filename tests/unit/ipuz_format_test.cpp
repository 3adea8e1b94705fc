/*
 * Exercises the ipuz writer and reader on one small 5 x 3 crossword held in two forms: an
 * in-memory puzzle and a JSON file. The writing tests parse the produced text back into JSON and
 * compare it field by field. The reading tests start from the valid JSON, alter a part of it, dump
 * it to text and check the cells, clues, warnings or error that result. A last test sends the
 * in-memory puzzle through both directions. The expected clue order throughout is by number, with
 * across before down where both share a number: 1 across, 1 down, 2 down, 3 across.
 */
#include "crossword/commands/ipuz_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/exchange_fixtures.h"

namespace lexigrid {
namespace {

using Json = nlohmann::json;
using testing::IpuzFixture;

// 1 across CAT and 1 down COW share a start cell, 2 down TOE starts inside CAT
// and 3 across EAR comes after it.
const std::vector<std::string> kRows = {"CAT##", "O#O##", "W#EAR"};

ExchangePuzzle SmallPuzzle() {
  ExchangePuzzle p;
  p.width = 5;
  p.height = 3;
  // Cells are stored row by row, so row r, column c (from 1) lies at (r - 1) * 5 + c - 1. A black
  // cell is an empty string here, not the "#" of the rows.
  for (const std::string& row : kRows)
    for (char c : row) p.cells.push_back(c == '#' ? std::string() : std::string(1, c));
  p.title = "Small \u00c4pfel \u2592";
  p.author = "A. Setter";
  p.copyright = "\u00a9 nobody";
  // Each text is paired with the run at the same index, so the list must have at least as many
  // entries as the grid has runs, and in the order FindRuns gives them. The quotes and the
  // characters outside ASCII make escaping and encoding part of the tests.
  const char* texts[] = {"Pet", "Milker \u263a", "Foot \"digit\"", "Hearing organ"};
  const std::vector<GridRun> runs = FindRuns(5, 3, p.WhiteCells());
  for (std::size_t i = 0; i < runs.size(); ++i) p.clues.push_back({runs[i], texts[i]});
  return p;
}

Json Fixture() {
  return IpuzFixture(kRows, {{1, "Pet"}, {3, "Hearing organ"}}, {{1, "Milker"}, {2, "Foot digit"}}, "Small");
}

bool Read(const std::string& text, ExchangePuzzle& p, ExchangeReport& report) {
  return ReadIpuz(text, p, report);
}

TEST(IpuzWriteTest, WritesGridSolutionCluesAndTexts) {
  std::string text;
  ExchangeReport report;
  ASSERT_TRUE(WriteIpuz(SmallPuzzle(), text, report));
  const Json file = Json::parse(text);
  EXPECT_EQ(file["version"], "http://ipuz.org/v2");
  EXPECT_EQ(file["kind"], Json::array({"http://ipuz.org/crossword#1"}));
  EXPECT_EQ(file["dimensions"], (Json{{"width", 5}, {"height", 3}}));
  // A cell that starts a word carries its number, other white cells carry 0 and black cells "#".
  // The 1 appears once although both CAT and COW start there.
  EXPECT_EQ(file["puzzle"],
            Json::parse(R"([[1, 0, 2, "#", "#"], [0, "#", 0, "#", "#"], [0, "#", 3, 0, 0]])"));
  EXPECT_EQ(file["solution"],
            Json::parse(R"([["C","A","T","#","#"], ["O","#","O","#","#"], ["W","#","E","A","R"]])"));
  EXPECT_EQ(file["clues"]["Across"], Json::parse(R"([[1, "Pet"], [3, "Hearing organ"]])"));
  EXPECT_EQ(file["clues"]["Down"], Json::parse(R"([[1, "Milker \u263a"], [2, "Foot \"digit\""]])"));
  EXPECT_EQ(file["title"], "Small \u00c4pfel \u2592");
  EXPECT_EQ(file["author"], "A. Setter");
  EXPECT_EQ(file["copyright"], "\u00a9 nobody");
}

TEST(IpuzWriteTest, RefusesALetterThatIsTheBlockMark) {
  ExchangePuzzle p = SmallPuzzle();
  // The cell is white, since it is not empty, but written out its letter could not be told from a
  // black cell.
  p.cells[0] = "#";
  std::string text = "untouched";
  ExchangeReport report;
  EXPECT_FALSE(WriteIpuz(p, text, report));
  ASSERT_EQ(report.errors.size(), 1u);
  // The message counts from 1, so cells[0] is reported as row 1, column 1. A refused write must
  // also leave the caller's text as it was.
  EXPECT_NE(report.errors[0].find("row 1, column 1"), std::string::npos);
  EXPECT_EQ(text, "untouched");
}

TEST(IpuzReadTest, MatchesCluesToRunsByNumber) {
  Json f = Fixture();
  // Listed out of order: the numbers decide.
  f["clues"]["Down"] = Json::parse(R"([[2, "Foot digit"], [1, "Milker"]])");
  ExchangePuzzle p;
  ExchangeReport report;
  ASSERT_TRUE(Read(f.dump(), p, report)) << report.errors[0];
  EXPECT_TRUE(report.warnings.empty());
  EXPECT_EQ(p.width, 5);
  EXPECT_EQ(p.Cell(3, 4), "A");
  EXPECT_EQ(p.title, "Small");
  // A fatal check, because the loop below indexes four clues.
  ASSERT_EQ(p.clues.size(), 4u);
  const char* texts[] = {"Pet", "Milker", "Foot digit", "Hearing organ"};
  const bool across[] = {true, false, false, true};
  const int numbers[] = {1, 1, 2, 3};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(p.clues[i].text, texts[i]) << i;
    EXPECT_EQ(p.clues[i].run.across, across[i]) << i;
    EXPECT_EQ(p.clues[i].run.number, numbers[i]) << i;
  }
}

TEST(IpuzReadTest, TakesTheFormsCellsAndCluesComeIn) {
  const struct {
    const char* what;
    void (*change)(Json&);
    int clue;  // the clue whose text to look at
    const char* text;
  } cases[] = {
      {"clue objects",
       [](Json& f) {
         // Braces holding nothing but pairs that begin with a string make a JSON object, so this
         // clue is {"number": 3, "clue": "Ear"}, while {"3", "Ear"} in the next case makes a
         // two-element array.
         f["clues"]["Across"][1] = {{"number", 3}, {"clue", "Ear"}};
       },
       3, "Ear"},
      {"numbers as text",
       [](Json& f) {
         f["clues"]["Across"][1] = {"3", "Ear"};
       },
       3, "Ear"},
      {"bare texts in order",
       [](Json& f) {
         // Without numbers the position decides: the second text goes to the second down word, 2
         // down, which is index 2 in the merged clue order.
         f["clues"]["Down"] = {"Moo maker", "Toe"};
       },
       2, "Toe"},
      {"labelled directions",
       [](Json& f) {
         f["clues"]["Across:Horizontal"] = f["clues"]["Across"];
         f["clues"].erase("Across");
       },
       0, "Pet"},
      {"a wrapper and a byte order mark", nullptr, 0, "Pet"},
      {"a single kind, other blocks and styled cells",
       [](Json& f) {
         f["kind"] = "http://ipuz.org/crossword#1";
         // The puzzle grid's black cells change to the new mark while the solution keeps "#",
         // except for the null set below. Row 1, column 4 must still read as black.
         f["block"] = "X";
         for (Json& row : f["puzzle"])
           for (Json& cell : row)
             if (cell == "#") cell = "X";
         f["puzzle"][1][1] = nullptr;
         f["puzzle"][0][0] = {{"cell", 1}, {"style", {{"color", "red"}}}};
         f["solution"][0][1] = {{"value", "A"}};
         f["solution"][0][3] = nullptr;
       },
       0, "Pet"},
      {"a lower-case solution", [](Json& f) { f["solution"][2][4] = "r"; }, 3, "Hearing organ"},
  };
  for (const auto& c : cases) {
    Json f = Fixture();
    if (c.change) c.change(f);
    std::string text = f.dump();
    // The case without a change function alters the text instead of the JSON: a byte order mark
    // and a blank come first, then the JSON inside ipuz( ).
    if (!c.change) text = "\xEF\xBB\xBF ipuz(" + text + ")\n";
    ExchangePuzzle p;
    ExchangeReport report;
    // The message is evaluated only when the read fails, so errors[0] is not touched on success.
    // It relies on a failed read having reported an error.
    ASSERT_TRUE(Read(text, p, report)) << c.what << ": " << report.errors[0];
    ASSERT_EQ(p.clues.size(), 4u) << c.what;
    EXPECT_EQ(p.clues[static_cast<std::size_t>(c.clue)].text, c.text) << c.what;
    EXPECT_EQ(p.Cell(1, 2), "A") << c.what;
    EXPECT_EQ(p.Cell(1, 4), "") << c.what;
  }
}

TEST(IpuzReadTest, RebusesAndCirclesComeThrough) {
  Json f = Fixture();
  f["solution"][0][2] = "TEA";
  f["puzzle"][2][3] = {{"cell", 0}, {"style", {{"shapebg", "circle"}}}};
  // This styled cell has no "cell" entry, yet it must stay white and unnumbered for CAT to remain
  // a word.
  f["puzzle"][0][1] = {{"style", {{"shapebg", "circle"}}}};
  f["clues"]["Sideways"] = Json::array({"ignored"});
  ExchangePuzzle p;
  ExchangeReport report;
  ASSERT_TRUE(Read(f.dump(), p, report)) << report.errors[0];
  EXPECT_EQ(p.Cell(1, 3), "TEA");
  ASSERT_EQ(p.circled.size(), 15u);
  // Circles use the same row-by-row index as the cells: puzzle[0][1] gives 1 and puzzle[2][3]
  // gives 2 * 5 + 3 = 13. The count of 2 shows that no other cell was marked.
  EXPECT_TRUE(p.circled[1]);
  EXPECT_TRUE(p.circled[13]);
  EXPECT_EQ(std::count(p.circled.begin(), p.circled.end(), true), 2);
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_NE(report.warnings[0].find("\"Sideways\" are left out"), std::string::npos);
}

TEST(IpuzReadTest, RefusesWhatIsNoIpuzCrosswordOrDoesNotAddUp) {
  const struct {
    const char* what;
    void (*change)(Json&);
    const char* error;
  } cases[] = {
      {"another kind", [](Json& f) { f["kind"] = {"http://ipuz.org/sudoku#1"}; }, "another kind of puzzle"},
      {"no kind", [](Json& f) { f.erase("kind"); }, "names no kind"},
      {"no dimensions", [](Json& f) { f.erase("dimensions"); }, "dimensions are missing"},
      {"dimensions as text", [](Json& f) { f["dimensions"]["width"] = "5"; }, "dimensions are missing"},
      {"a short row", [](Json& f) { f["puzzle"][1].erase(4); }, "puzzle grid does not match"},
      {"a missing row", [](Json& f) { f["puzzle"].erase(2); }, "puzzle grid does not match"},
      {"no solution", [](Json& f) { f.erase("solution"); }, "has no solution"},
      {"a solution of another size", [](Json& f) { f["solution"][0].push_back("#"); },
       "solution does not match"},
      {"a white cell without a letter", [](Json& f) { f["solution"][2][3] = nullptr; },
       "no letter for the white cell at row 3, column 4"},
      {"an empty letter", [](Json& f) { f["solution"][2][3] = ""; }, "no letter for the white cell"},
      {"an across clue too few", [](Json& f) { f["clues"]["Across"].erase(1); },
       "it has 1 across clues for the 2 across words"},
      {"a down clue too many",
       [](Json& f) {
         f["clues"]["Down"].push_back({4, "Extra"});
       },
       "it has 3 down clues for the 2 down words"},
      {"no clues", [](Json& f) { f.erase("clues"); }, "it has 0 across clues"},
      {"a number without its run",
       [](Json& f) {
         // The down clues still number two, so the count agrees and the mismatch shows only when 2
         // down looks for its number.
         f["clues"]["Down"][1] = {5, "Foot digit"};
       },
       "no clue for 2 down"},
  };
  for (const auto& c : cases) {
    Json f = Fixture();
    c.change(f);
    ExchangePuzzle p;
    ExchangeReport report;
    EXPECT_FALSE(Read(f.dump(), p, report)) << c.what;
    // Exactly one error is expected even where several things are wrong: with no clues at all, the
    // across count is reported and the down count is not.
    ASSERT_EQ(report.errors.size(), 1u) << c.what;
    EXPECT_NE(report.errors[0].find(c.error), std::string::npos) << c.what << ": " << report.errors[0];
  }
  ExchangePuzzle p;
  ExchangeReport report;
  // Valid JSON whose top level is an array is refused like text that breaks off.
  EXPECT_FALSE(Read("[1, 2]", p, report));
  EXPECT_FALSE(Read("{\"kind\": ", p, report));
  EXPECT_FALSE(LooksLikeIpuz("{\"kind\": "));
  // An empty object after a blank passes, so the quick look does not ask for a kind; ReadIpuz does
  // that.
  EXPECT_TRUE(LooksLikeIpuz(" {}"));
}

TEST(IpuzReadTest, ReadsBackWhatItWrites) {
  const ExchangePuzzle written = SmallPuzzle();
  std::string text;
  ExchangeReport report;
  ASSERT_TRUE(WriteIpuz(written, text, report));
  ExchangePuzzle read;
  ASSERT_TRUE(Read(text, read, report)) << report.errors[0];
  EXPECT_EQ(read.cells, written.cells);
  EXPECT_EQ(read.title, written.title);
  EXPECT_EQ(read.author, written.author);
  EXPECT_EQ(read.copyright, written.copyright);
  // Guards the loop, which indexes both clue lists by the length of one.
  ASSERT_EQ(read.clues.size(), written.clues.size());
  for (std::size_t i = 0; i < read.clues.size(); ++i) EXPECT_EQ(read.clues[i].text, written.clues[i].text);
}

}  // namespace
}  // namespace lexigrid
