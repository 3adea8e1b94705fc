/*
 * Checks the conversion between a PuzzleState, which keeps words in across and down lists as CP437
 * bytes, and an ExchangePuzzle, which keeps a grid of UTF-8 cells with clues for its numbered
 * runs. Puzzle builds the first kind from word records and Crossword the second with the help of
 * FindRuns, so both directions start from a small known grid. Refusals are judged by the text in
 * the report's errors, losses on import by its warnings. The last test covers the character set
 * helpers alone.
 */
#include "crossword/commands/exchange_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/xwd_bytes.h"

namespace lexigrid {
namespace {

using testing::MakeWord;

// Flattens the rows one after another, so row r and column c, counted from 0, land at r * width +
// c. The rows must be equally long, or later cells shift.
std::vector<bool> White(const std::vector<std::string>& rows) {
  std::vector<bool> white;
  for (const std::string& row : rows)
    for (char c : row) white.push_back(c != '#');
  return white;
}

// Writes a run as name, start and length, such as "1 across 1,1+3", so one comparison checks
// numbering, direction, position, length and order together.
std::vector<std::string> Names(const std::vector<GridRun>& runs) {
  std::vector<std::string> names;
  for (const GridRun& r : runs)
    names.push_back(RunName(r) + " " + std::to_string(r.row) + "," + std::to_string(r.col) + "+" +
                    std::to_string(r.length));
  return names;
}

TEST(ExchangeRunsTest, SharedStartsAndSingleCells) {
  // A single white cell between blocks starts nothing; a cell starting both an
  // across and a down run has one number, across listed first.
  const std::vector<std::string> rows = {
      "...#.",  //
      ".#.#.",  //
      "...#.",  //
  };
  // Column 4 is black throughout, so column 5 holds only a down run. Row 3, column 1 has a white
  // cell above it and starts no down run, yet it gets number 4 for the three white cells across.
  EXPECT_EQ(Names(FindRuns(5, 3, White(rows))),
            (std::vector<std::string>{"1 across 1,1+3", "1 down 1,1+3", "2 down 1,3+3", "3 down 1,5+3",
                                      "4 across 3,1+3"}));
  EXPECT_TRUE(FindRuns(3, 1, White({".#."})).empty());
}

PuzzleState Puzzle(int size, const std::vector<WordRec>& words, const std::string& title = "T") {
  PuzzleState state;
  state.Size = static_cast<std::int16_t>(size);
  state.Title = title;
  for (const WordRec& w : words) PostWord(state, w);
  return state;
}

TEST(ExchangeFromPuzzleTest, TakesTheWordsWithTheGridsNumbers) {
  // CAT and COW share the C at row 1, column 1, TOE hangs from the T in column 3, and EAR starts
  // at its E in row 3. Numbering those starts row by row gives 1, 1, 2 and 3.
  PuzzleState state = Puzzle(13,
                             {MakeWord('A', 0, 0, " ", "header"), MakeWord('A', 1, 1, "CAT", "Pet"),
                              MakeWord('D', 1, 1, "COW", "Milker"), MakeWord('D', 1, 3, "TOE", "Foot \x82"),
                              MakeWord('A', 3, 3, "EAR", "Organ")},
                             "CAF\x90");
  // The header record, first in the across list, is no word.
  ExchangePuzzle p;
  ExchangeReport report;
  ASSERT_TRUE(ExchangeFromPuzzle(state, p, report)) << report.errors[0];
  EXPECT_EQ(p.width, 13);
  EXPECT_EQ(p.height, 13);
  EXPECT_EQ(p.title, "CAF\u00c9");
  EXPECT_EQ(p.Cell(1, 3), "T");
  EXPECT_EQ(p.Cell(2, 2), "");
  EXPECT_EQ(p.Cell(13, 13), "");
  ASSERT_EQ(p.clues.size(), 4u);
  EXPECT_EQ(p.clues[0].text, "Pet");
  EXPECT_EQ(p.clues[1].text, "Milker");
  EXPECT_EQ(p.clues[2].text, "Foot \u00e9");
  EXPECT_EQ(p.clues[2].run.number, 2);
  EXPECT_EQ(p.clues[3].text, "Organ");
  EXPECT_EQ(p.clues[3].run.number, 3);
  EXPECT_TRUE(report.warnings.empty());
}

// CAT in columns 1 to 3 touches DOG in 4 to 6, making one run of 6. AB and CD in neighbouring
// columns form across pairs that were never entered, BOX has its O where CAT has its A, and OWL
// from column 12 would end in column 14 of 13. A case may raise several errors, so the expected
// text may be part of any of them.
TEST(ExchangeFromPuzzleTest, RefusesWordsThatAreNotTheGridsRuns) {
  const struct {
    const char* what;
    std::vector<WordRec> words;
    const char* error;
  } cases[] = {
      {"two across words end to end",
       {MakeWord('A', 1, 1, "CAT"), MakeWord('A', 1, 4, "DOG")},
       "the across word \"DOG\" at row 1, column 4 does not stand alone: its letters are part of 6 letters "
       "in a "
       "row from row 1, column 1"},
      {"a one-letter word", {MakeWord('D', 5, 5, "A")}, "has a single letter"},
      {"side by side down words",
       {MakeWord('D', 1, 1, "AB"), MakeWord('D', 1, 2, "CD")},
       "the 2 letters across from row 1, column 1 to row 1, column 2 are no word"},
      {"crossing words that disagree",
       {MakeWord('A', 2, 1, "CAT"), MakeWord('D', 1, 2, "BOX")},
       "the across word \"CAT\" at row 2, column 1 has \"A\" at row 2, column 2 where a crossing word has "
       "\"O\""},
      {"a word beyond the edge", {MakeWord('A', 13, 12, "OWL")}, "does not lie inside the grid"},
  };
  for (const auto& c : cases) {
    PuzzleState state = Puzzle(13, c.words);
    ExchangePuzzle p;
    ExchangeReport report;
    EXPECT_FALSE(ExchangeFromPuzzle(state, p, report)) << c.what;
    ASSERT_FALSE(report.errors.empty()) << c.what;
    bool found = false;
    for (const std::string& e : report.errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": " << report.errors[0];
  }
}

// Width and height must each be at least 3, or the letters would land in a wrong row or past the
// end. Cells are stored row by row and an empty string is black; with width 13 the O is at index
// 13 and the W at 26.
ExchangePuzzle Crossword(int width, int height) {
  ExchangePuzzle p;
  p.width = width;
  p.height = height;
  p.cells.assign(static_cast<std::size_t>(width * height), "");
  // CAT across at the top left, COW down from its C.
  const char* cat = "CAT";
  for (int i = 0; i < 3; ++i) p.cells[static_cast<std::size_t>(i)] = std::string(1, cat[i]);
  p.cells[static_cast<std::size_t>(width)] = "O";
  p.cells[static_cast<std::size_t>(2 * width)] = "W";
  // The letters must be in place first, because the runs are found from the white cells. 1 across
  // comes before 1 down, so clues[0] belongs to CAT and clues[1] to COW, as later tests assume.
  const std::vector<GridRun> runs = FindRuns(width, height, p.WhiteCells());
  for (const GridRun& run : runs) p.clues.push_back({run, run.across ? "Pet" : "Milker"});
  p.title = "Farm";
  return p;
}

TEST(PuzzleFromExchangeTest, MakesAWordOfEveryRun) {
  PuzzleState state;
  ExchangeReport report;
  ASSERT_TRUE(PuzzleFromExchange(Crossword(15, 15), state, report));
  EXPECT_TRUE(report.warnings.empty());
  EXPECT_EQ(state.Size, 15);
  EXPECT_EQ(state.Title, "Farm");
  ASSERT_EQ(state.AcrossList.Count(), 1u);
  ASSERT_EQ(state.DownList.Count(), 1u);
  const WordRec& across = *state.AcrossList.First();
  EXPECT_EQ(across.Kind, 'A');
  EXPECT_EQ(across.Row, 1);
  EXPECT_EQ(across.Col, 1);
  EXPECT_EQ(across.Len, 3);
  EXPECT_EQ(across.WordText(), "CAT");
  EXPECT_EQ(across.ClueText(), "Pet");
  EXPECT_EQ(state.DownList.First()->WordText(), "COW");
  EXPECT_EQ(state.DownList.First()->ClueText(), "Milker");
}

TEST(PuzzleFromExchangeTest, RefusesGridsLexigridCannotHold) {
  const struct {
    int width, height;
    const char* error;
  } cases[] = {
      {15, 16, "15 cells wide and 16 high"},
      {12, 12, "12 x 12 cells, and a Lexigrid puzzle has 13 to 23"},
      {24, 24, "24 x 24"},
  };
  // The cases break squareness, the lower limit and the upper limit in turn, each with exactly one
  // error. The loop after them accepts 13 and 23, so both limits are inclusive.
  for (const auto& c : cases) {
    PuzzleState state;
    ExchangeReport report;
    EXPECT_FALSE(PuzzleFromExchange(Crossword(c.width, c.height), state, report));
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find(c.error), std::string::npos) << report.errors[0];
  }
  for (int size : {13, 23}) {
    PuzzleState state;
    ExchangeReport report;
    EXPECT_TRUE(PuzzleFromExchange(Crossword(size, size), state, report)) << size;
  }
}

TEST(PuzzleFromExchangeTest, CutsConvertsAndWarns) {
  ExchangePuzzle p = Crossword(13, 13);
  // The limit counts characters, not UTF-8 bytes: 38 plus two accented letters makes 40, so only
  // "xyz" goes. The clue below is cut the same way, at 62 plus 1.
  p.title = std::string(38, 'T') + "\u00e9\u00e8xyz";
  p.clues[0].text = std::string(62, 'c') + "\u00bd" + "over";
  // Tab and newline become blanks without a warning, the snowman becomes "?" with one, and the
  // alpha has a CP437 byte of its own.
  p.clues[1].text = "Snow\u2603man\tline\nend \u03b1";
  p.cells[0] = "cab";  // a rebus, in lower case
  p.cells[1] = "\u03c0";
  p.cells[2] = "\u00e4";
  p.circled.assign(169, false);
  // With 13 columns, index 14 is row 2, column 2: a black cell, whose circle is still reported.
  p.circled[14] = true;
  PuzzleState state;
  ExchangeReport report;
  ASSERT_TRUE(PuzzleFromExchange(p, state, report));
  EXPECT_EQ(state.Title, std::string(38, 'T') + "\x82\x8A");
  const WordRec& across = *state.AcrossList.First();
  EXPECT_EQ(across.WordText(), "C\xE3\x8E") << "capitals where CP437 has them";
  EXPECT_EQ(across.ClueText(), std::string(62, 'c') + "\xAB");
  EXPECT_EQ(state.DownList.First()->ClueText(), "Snow?man line end \xE0");
  // The whole list is compared, so the order counts and raising a cell to a capital must not add a
  // warning.
  const std::vector<std::string> expected = {
      "the rebus \"cab\" at row 1, column 1 keeps only its first letter, \"c\"",
      "the circle at row 2, column 2 is left out",
      "the title is cut to 40 characters: \"xyz\" is left out",
      "the clue of 1 across is cut to 63 characters: \"over\" is left out",
      "the clue of 1 down has characters without a CP437 form, written as \"?\": \u2603",
  };
  EXPECT_EQ(report.warnings, expected);
}

// A cell letter is a letter or a digit of code page 437, or the import is
// refused naming the cell: never a blank, a control character, the block
// character the program marks black cells with, or a "?" in place of a letter.
TEST(PuzzleFromExchangeTest, RefusesACellThatHoldsNoLetter) {
  // The cell is a std::string because a zero character would end a plain literal and leave an
  // empty, black cell.
  struct Case {
    std::string cell;
    std::string shown;
  } cases[] = {
      {"\u2588", "\"\u2588\""}, {" ", "\" \""},           {"\t", "\"U+0009\""},
      {"\x1b", "\"U+001B\""},   {"\f", "\"U+000C\""},     {std::string(1, '\0'), "\"U+0000\""},
      {"\x7f", "\"U+007F\""},   {"\u0416", "\"\u0416\""}, {"?", "\"?\""},
      {"\u2500", "\"\u2500\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ExchangePuzzle p = Crossword(13, 13);
    p.cells[13] = c.cell;
    PuzzleState state;
    ExchangeReport report;
    EXPECT_FALSE(PuzzleFromExchange(p, state, report));
    EXPECT_EQ(report.errors,
              std::vector<std::string>{"the cell at row 2, column 1 holds " + c.shown +
                                       ", which is no letter or digit of the PC's character set"});
    // CAT is valid in itself, yet one bad cell elsewhere keeps it out of the state.
    EXPECT_TRUE(state.AcrossList.Empty());
  }
  // Digits, accented and Greek letters are letters of a cell.
  ExchangePuzzle p = Crossword(13, 13);
  p.cells[0] = "7";
  p.cells[1] = "\u00df";
  p.cells[2] = "\u00f1";
  PuzzleState state;
  ExchangeReport report;
  ASSERT_TRUE(PuzzleFromExchange(p, state, report)) << report.errors[0];
  // The n with tilde is raised to its capital, while the sharp s has none in CP437 and stays.
  EXPECT_EQ(state.AcrossList.First()->WordText().substr(0, 3), "7\xE1\xA5");
}

TEST(ExchangeTextTest, ConvertsBetweenUtf8AndIso88591) {
  std::string bytes, bad;
  EXPECT_TRUE(Utf8ToLatin1("Caf\u00e9 \u00ff\u00a0", bytes, bad));
  EXPECT_EQ(bytes, "Caf\xE9 \xFF\xA0");
  EXPECT_EQ(Latin1ToUtf8(bytes), "Caf\u00e9 \u00ff\u00a0");
  // U+0085 would fit in one byte but is refused as a control character, like the tab. The last
  // text is Latin-1 bytes, which are not valid UTF-8.
  const struct {
    const char* text;
    const char* bad;
  } refused[] = {{"\u20ac", "\u20ac (U+20AC)"},
                 {"a\tb", "(U+0009)"},
                 {"\xC2\x85", "\u0085 (U+0085)"},
                 {"\xE9t\xE9", "(bytes that are not UTF-8)"}};
  for (const auto& r : refused) {
    EXPECT_FALSE(Utf8ToLatin1(r.text, bytes, bad)) << r.text;
    EXPECT_EQ(bad, r.bad);
  }
  std::u32string codes;
  // In order: an overlong slash, a surrogate, a sequence cut short, a value above U+10FFFF and a
  // continuation byte without a lead.
  for (const char* malformed : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80", "\x80"})
    EXPECT_FALSE(DecodeUtf8(malformed, codes)) << malformed;
  ASSERT_TRUE(DecodeUtf8("a\u00e9\u2603\U0001F600", codes));
  EXPECT_EQ(codes, U"a\u00e9\u2603\U0001F600");
  EXPECT_EQ(EncodeUtf8(codes), "a\u00e9\u2603\U0001F600");
  EXPECT_EQ(Cp437ToUnicode("\x01\x82\xDB"), "\u263a\u00e9\u2588");
}

}  // namespace
}  // namespace lexigrid
