// Inputs the fuzz targets found faults with, each cut down to the records that
// show the fault, run through the same steps as the target that found it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/scripted_terminal.h"
#include "crossword/commands/exchange_grid.h"
#include "crossword/commands/ipuz_format.h"
#include "crossword/commands/puz_format.h"
#include "crossword/editor/editor.h"
#include "crossword/output/output.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/screen/colour_mode.h"
#include "fuzz/compose_keys_run.h"
#include "tests/support/exchange_fixtures.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid {
namespace {

using host::test_support::ScratchDir;
using testing::XwdRecord;

struct DamagedFile {
  const char* name;
  std::string bytes;
  int size;           // the grid size the load settles on
  std::string title;  // and the title
};

// The first across record in column 0 counts as the header whatever its row;
// one on a row other than 0 once gave its length byte to the size unchecked, and
// numbering and every blank then walked rows and columns far outside the grid.
std::vector<DamagedFile> HeaderOffRowZero() {
  // An across word later on the header's row, so that the header stays first.
  auto across = [](int row) { return XwdRecord('A', 1, row, 5, "CROSS", "Angry"); };
  const std::string down = XwdRecord('D', 3, 1, 4, "OWLS", "Hooters");
  return {
      {"length past every grid", XwdRecord('A', 0, 7, 241, "", "SEED PUZ") + across(7) + down, 23,
       "SEED PUZ"},
      {"length 24", XwdRecord('A', 0, 2, 24, " ", "T") + across(2), 23, "T"},
      {"length 1", XwdRecord('A', 0, 9, 1, "", "ONE") + across(9) + down, 13, "ONE"},
      {"length below 13", XwdRecord('A', 0, 1, 12, "", "SMALL") + down, 13, "SMALL"},
      {"row 255 and length 255", XwdRecord('A', 0, 255, 255, "", "") + across(255) + down, 23, ""},
  };
}

class FuzzRegressions : public ::testing::Test {
 protected:
  ScratchDir scratch;
};

TEST_F(FuzzRegressions, HeaderOnAnotherRowKeepsTheSizeInsideTheGrid) {
  for (const DamagedFile& file : HeaderOffRowZero()) {
    SCOPED_TRACE(file.name);
    PuzzleState state;
    ASSERT_TRUE(PuzzleFromBytes(file.bytes, state).Loaded());
    EXPECT_EQ(state.Size, file.size);
    EXPECT_EQ(state.Title, file.title);
    EXPECT_LE(state.GridArea.Right, 80);
    EXPECT_LE(state.GridArea.Bottom, 25);

    // Saved again, the puzzle has a header of its own at row 0 and keeps the
    // damaged record as it was; a second save changes nothing.
    const std::string saved = PuzzleToBytes(state);
    EXPECT_EQ(saved.substr(0, 96), XwdRecord('A', 0, 0, file.size, " ", file.title, 2));
    EXPECT_NE(saved.find(file.bytes.substr(0, 92)), std::string::npos);
    PuzzleState reloaded;
    ASSERT_TRUE(PuzzleFromBytes(saved, reloaded).Loaded());
    EXPECT_EQ(reloaded.Size, file.size);
    EXPECT_EQ(PuzzleToBytes(reloaded), saved);
  }
}

TEST_F(FuzzRegressions, HeaderOnAnotherRowDrawsNumbersAndPrintsTheGridOnly) {
  for (const DamagedFile& file : HeaderOffRowZero()) {
    SCOPED_TRACE(file.name);
    PuzzleState state;
    ASSERT_TRUE(PuzzleFromBytes(file.bytes, state).Loaded());

    host::ScriptedTerminal terminal;
    terminal.Type("\r");
    host::Console con(terminal);
    ScreenRecords screens;
    CursorState cursor;
    CursorSpeed speed;
    EditPuzzle(con, cursor, speed, screens.FullScreenArea, state);
    EXPECT_EQ(terminal.KeysLeft(), 0u);

    PrepareGrids(state);
    // Numbering reaches no further than the grid: every cell past it stays unset.
    for (int row = 1; row <= 23; ++row)
      for (int col = 1; col <= 23; ++col)
        if (row > state.Size || col > state.Size) {
          EXPECT_EQ(state.NumberGrid[GridIndex(row, col)], kBlackSquare) << row << "," << col;
        }

    // The draft blank: a title line, the top border, then a number line, a
    // letter line and a rule or the bottom border for every row of the grid.
    state.Printer = 0;
    const std::string blank = BlankBytes(state, BlankKind::kBlank);
    std::size_t lines = 0;
    for (std::size_t at = blank.find("\r\n"); at != std::string::npos; at = blank.find("\r\n", at + 2))
      ++lines;
    EXPECT_EQ(lines, static_cast<std::size_t>(4 + 3 * state.Size));
    for (std::uint8_t printer = 1; printer <= 4; ++printer) {
      state.Printer = printer;
      EXPECT_NE(BlankBytes(state, BlankKind::kSolution).find('\f'), std::string::npos);
    }
    EXPECT_EQ(ClueListBytes(state).back(), '\f');
  }
}

// A 13 x 13 ipuz crossword with CAT across and COW down, whose solution or
// title a case then spoils.
nlohmann::json FarmIpuz() {
  std::vector<std::string> rows = {"CAT##########", "O############", "W############"};
  rows.resize(13, std::string(13, '#'));
  return testing::IpuzFixture(rows, {{1, "Pet"}}, {{1, "Milker"}}, "Farm");
}

// Import input that crashed or went wrong: a title of 65,000 nested arrays
// (turned into text by a recursive dump, it overflowed the stack), texts of the
// wrong type, a rebus key of ten digits (it overflowed and wrapped to another
// key), and cell letters that are no letters (the block character imported as
// the program's own black-cell mark, control characters as blanks).
TEST_F(FuzzRegressions, ImportRefusesWhatNoPuzzleCanHold) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  auto ipuz = [](const std::function<void(nlohmann::json&)>& spoil) {
    nlohmann::json file = FarmIpuz();
    spoil(file);
    return file.dump();
  };
  std::string nested = FarmIpuz().dump();
  const std::size_t title = nested.find("\"Farm\"");
  nested.replace(title, 6, std::string(65000, '[') + std::string(65000, ']'));

  testing::PuzFixture rebus;
  rebus.rows = {"CAT", "O.E", "WAR"};
  rebus.clues = {"Pet", "Milker", "Tea", "Battle"};
  std::string marks(9, '\0');
  marks[2] = 6;  // key 5, which 4294967301 once wrapped to
  rebus.sections =
      testing::PuzSection("GRBS", marks) + testing::PuzSection("RTBL", "4294967301:TEA; 5:ROSE;");

  const std::string noLetter = ", which is no letter or digit of the PC's character set";
  const std::vector<Case> cases = {
      {"a title nested 65,000 deep", nested, {"its JSON nests deeper than 64 levels"}, {}},
      {"a title that is a number",
       ipuz([](nlohmann::json& f) { f["title"] = 42; }),
       {},
       {"its title is not text and is left out"}},
      {"an author that is an array",
       ipuz([](nlohmann::json& f) {
         f["author"] = {1, {2, 3}};
       }),
       {},
       {"its author is not text and is left out"}},
      {"a copyright that is an object",
       ipuz([](nlohmann::json& f) {
         f["copyright"] = nlohmann::json{{"a", {1}}};
       }),
       {},
       {"its copyright is not text and is left out"}},
      {"a rebus key of ten digits", rebus.Bytes(), {"its rebus table has a key out of range (0 to 254)"}, {}},
      {"the block character as a letter",
       ipuz([](nlohmann::json& f) { f["solution"][0][1] = "\u2588"; }),
       {"the cell at row 1, column 2 holds \"\u2588\"" + noLetter},
       {}},
      {"a tab as a letter",
       ipuz([](nlohmann::json& f) { f["solution"][1][0] = "\t"; }),
       {"the cell at row 2, column 1 holds \"U+0009\"" + noLetter},
       {}},
      {"a blank as a letter",
       ipuz([](nlohmann::json& f) { f["solution"][0][2] = " "; }),
       {"the cell at row 1, column 3 holds \" \"" + noLetter},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExchangePuzzle puzzle;
    ExchangeReport report;
    const bool read =
        LooksLikePuz(c.bytes) ? ReadPuz(c.bytes, puzzle, report) : ReadIpuz(c.bytes, puzzle, report);
    PuzzleState state;
    const bool converted = read && PuzzleFromExchange(puzzle, state, report);
    EXPECT_EQ(converted, c.errors.empty());
    EXPECT_EQ(report.errors, c.errors);
    EXPECT_EQ(report.warnings, c.warnings);
    if (converted) {
      EXPECT_EQ(state.AcrossList.Find(1, 1)->WordText(), "CAT");
    } else {
      EXPECT_TRUE(state.AcrossList.Empty());
    }
  }
}

// Keys into the compose screen: F5 on a 3 x 7 shape sent the filler back up
// from a deeper level of its search to a list of candidates that the deeper
// level had moved away when it made room for its own.
TEST_F(FuzzRegressions, ComposeFillBacksUpAfterADeeperSearch) {
  const std::string keys(
      "\x54\x2e\x2e\xff\xff\x00\x1e\x00\x00\x01\x00\x00\x00\x68\x68\x68\x64\x97\x97\x97\x97\x97\x97\x97\x97"
      "\x97\x97\x1b\x2f\x0c",
      30);
  const char* fault =
      compose_fuzz::RunComposeKeys(reinterpret_cast<const std::uint8_t*>(keys.data()), keys.size());
  EXPECT_EQ(fault, nullptr) << fault;
}

}  // namespace
}  // namespace lexigrid
