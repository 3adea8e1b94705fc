// The compose screen on the scripted back end: keys in, cells, attributes and
// files out.
#include "crossword/compose/compose_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/posix_file_system.h"
#include "common/scripted_terminal.h"
#include "tests/support/scratch_dir.h"

namespace lexigrid::compose {
namespace {

using Json = nlohmann::json;
using host::test_support::ScratchDir;

constexpr std::uint8_t kCtrlL = 12, kCtrlS = 19, kCtrlY = 25, kCtrlZ = 26, kEsc = 27, kBackspace = 8;
constexpr std::uint8_t kF2 = 60, kF3 = 61, kF4 = 62, kF7 = 65, kDelete = 83;

class ComposeScreenTest : public ::testing::Test {
 protected:
  // Runs the screen on a draft; false when the script ran out (the test fails
  // with the screen).
  bool Run(DraftGrid grid, const std::string& name = "draft.ipuz", const ComposeWords* words = nullptr) {
    host = std::make_unique<ComposeHost>(
        ComposeHost{terminal, files, name, std::move(grid), NewDraftDocument(5, 5), words});
    try {
      RunCompose(*host);
    } catch (const host::ScriptExhausted& e) {
      ADD_FAILURE() << e.what();
      return false;
    }
    return true;
  }
  const host::ScreenBuffer& Screen(int n = -1) const {
    const auto& waits = terminal.Waits();
    return waits.at(n < 0 ? waits.size() - static_cast<std::size_t>(-n) : static_cast<std::size_t>(n));
  }
  static std::string Row(const host::ScreenBuffer& s, int row) { return s.RowText(row - 1); }
  // The cells of grid row `row` of a 5 x 5 grid, as "- - C A T".
  static std::string Cells(const host::ScreenBuffer& s, int row) { return Row(s, row + 1).substr(15, 9); }
  static bool Shows(const host::ScreenBuffer& s, const std::string& text) {
    for (int row = 1; row <= 25; ++row)
      if (Row(s, row).find(text) != std::string::npos) return true;
    return false;
  }
  // The cell of grid cell (row, col) of a 5 x 5 grid, which stands centred in
  // the left half: its letter at screen column 14 + 2 col, row row + 1.
  static const host::Cell& CellAt(const host::ScreenBuffer& s, int row, int col) {
    return s.At(14 + 2 * col - 1, row);
  }
  Json Saved(const std::string& name = "draft.ipuz") const {
    return Json::parse(ScratchDir::ReadBytes(name));
  }

  ScratchDir dir;
  host::ScriptedTerminal terminal;
  host::PosixFileSystem files;
  std::unique_ptr<ComposeHost> host;
};

TEST_F(ComposeScreenTest, TypingBlocksAndTheStatusLine) {
  // The cursor starts in the middle cell, across.
  terminal.Type("cat");
  terminal.Type(".");             // a block on the T, and one on row 3, column 1
  terminal.Extended(kF2);         // mirror
  terminal.Key(kEsc).Type("yy");  // leave without saving
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  const host::ScreenBuffer& typed = Screen(3);
  EXPECT_EQ(Cells(typed, 3), "- - C A T");
  // The letters of the current entry stand out, the empty cells elsewhere are plain.
  EXPECT_EQ(CellAt(typed, 3, 3).ch, 'C');
  EXPECT_EQ(CellAt(typed, 3, 3).attr, 0x1E);
  EXPECT_EQ(CellAt(typed, 1, 1).attr, 0x03);
  EXPECT_EQ(CellAt(typed, 3, 1).attr, 0x13);
  const std::string status = "5x5  10 words  0 blocks  avg 5.0  22 empty  no list  half-turn  modified";
  EXPECT_EQ(Row(typed, 1).substr(0, status.size()), status);
  // The cursor stays on the last cell of the entry.
  EXPECT_EQ(typed.cursorColumn + 1, 14 + 2 * 5);

  const host::ScreenBuffer& blocked = Screen(4);
  EXPECT_EQ(CellAt(blocked, 3, 5).ch, 0xDB);
  EXPECT_EQ(CellAt(blocked, 3, 1).ch, 0xDB);
  EXPECT_EQ(CellAt(blocked, 3, 4).ch, 'A');
  EXPECT_NE(Row(blocked, 1).find("2 blocks"), std::string::npos);
  EXPECT_NE(Row(Screen(5), 1).find("left-right mirror"), std::string::npos);
  // The question of the designed quit, in its red window.
  EXPECT_TRUE(Shows(Screen(6), "Quit without saving current puzzle (y|n)?"));
}

TEST_F(ComposeScreenTest, MonochromeShowsTheEntryInReverse) {
  host::ScriptedTerminal mono(host::kEquipmentMonochrome);
  terminal = std::move(mono);
  terminal.Type("a").Key(kEsc).Type("yy");
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  EXPECT_EQ(CellAt(Screen(1), 3, 3).attr, 0x70);
  EXPECT_EQ(CellAt(Screen(1), 3, 4).attr, 0x70);
  EXPECT_EQ(CellAt(Screen(1), 1, 1).attr, 0x07);
}

TEST_F(ComposeScreenTest, KeysThatWouldChangeALockedEntryRing) {
  terminal.Type("ab").Key(kCtrlL);
  terminal.Extended(75).Extended(75);  // back onto the locked A
  terminal.Type("x").Key(kBackspace).Extended(kDelete).Type(".");
  terminal.Key(kEsc).Type("yy");
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  EXPECT_EQ(terminal.Bells(), 4);
  EXPECT_EQ(Cells(Screen(-2), 3), "- - A B -");
  EXPECT_NE(Row(Screen(-2), 7).find("(locked)"), std::string::npos);
}

TEST_F(ComposeScreenTest, UndoAndRedoEveryChange) {
  // Two letters, a clue for 7 across, then a block at its end whose partner
  // takes the entry's first cell: the entry and its clue go.
  terminal.Type("ab").Extended(kF3).Type("A clue\r").Type(".");
  for (int i = 0; i < 4; ++i) terminal.Key(kCtrlZ);
  terminal.Key(kCtrlZ);  // nothing left: the bell
  for (int i = 0; i < 4; ++i) terminal.Key(kCtrlY);
  terminal.Key(kCtrlS).Key(kEsc);
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  EXPECT_EQ(terminal.Bells(), 1);
  EXPECT_EQ(Cells(Screen(11), 3), "\xDB - A B \xDB");
  EXPECT_NE(Row(Screen(11), 7).find("A -: "), std::string::npos);
  // One undo brings the clue back with its entry.
  EXPECT_NE(Row(Screen(12), 7).find("A 7 across: A clue"), std::string::npos);
  // After the four undos the grid is the first one again.
  const host::ScreenBuffer& undone = Screen(15);
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(Cells(undone, r), "- - - - -") << r;
  const Json file = Saved();
  EXPECT_EQ(file["solution"][2], Json::parse(R"(["#", null, "A", "B", "#"])"));
  for (const Json& clue : file["clues"]["Across"]) EXPECT_EQ(clue[1], "");
}

TEST_F(ComposeScreenTest, ClueLineAndPanel) {
  terminal.Extended(kF3);
  terminal.Type("Flat land\r");
  terminal.Key(' ').Extended(kF3).Type("Upright\r");
  terminal.Extended(kF3).Type("\r");  // Enter alone keeps the clue
  terminal.Extended(kF4);
  terminal.Key(kCtrlS).Key(kEsc);
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  // The line of its own, with the entry named.
  EXPECT_EQ(Row(Screen(10), 1).substr(0, 20), "7 across: Flat land ");
  const host::ScreenBuffer& panel = Screen(21);
  EXPECT_NE(Row(panel, 7).find("A 7 across: Flat land"), std::string::npos);
  EXPECT_NE(Row(panel, 8).find("D 3 down: Upright"), std::string::npos);
  EXPECT_EQ(Row(panel, 1).substr(0, 4), "5x5 ");
  // The numbers view: the cells that start entries show their numbers.
  const host::ScreenBuffer& numbers = Screen(24);
  EXPECT_EQ(Row(numbers, 2).substr(0, 24), std::string(15, ' ') + "1 2 3 4 5");
  EXPECT_EQ(Row(numbers, 3).substr(0, 24), std::string(15, ' ') + "6 - - - -");
  const Json file = Saved();
  EXPECT_EQ(file["clues"]["Down"][2], Json::parse(R"([3, "Upright"])"));
}

TEST_F(ComposeScreenTest, PuzzleFileRefusedForAnIncompleteGridAsksForAnIpuzName) {
  terminal.Type("a").Key(kCtrlS);
  terminal.Type("other\r");  // saved as other.ipuz
  terminal.Key(kEsc);
  ASSERT_TRUE(Run(DraftGrid::Empty(13, 13), "puzzle.xwd"));
  EXPECT_FALSE(std::filesystem::exists("puzzle.xwd"));
  EXPECT_EQ(Row(Screen(2), 1).substr(0, 34), "Not saved as .xwd; save as .ipuz: ");
  EXPECT_EQ(Saved("other.ipuz")["solution"][6][6], "A");
}

TEST_F(ComposeScreenTest, SaveUnderAnotherNameAsksBeforeReplacingAFile) {
  ScratchDir::WriteBytes("taken.ipuz", "old");
  terminal.Type("q").Extended(kF7).Type("taken.ipuz\r").Type("n");
  terminal.Extended(kF7).Type("taken\r").Type("y");
  terminal.Key(kEsc);
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  EXPECT_EQ(Row(Screen(13), 1).substr(0, 30), "File exists, overwrite (y|n)? ");
  EXPECT_EQ(Saved("taken.ipuz")["solution"][2][2], "Q");
  EXPECT_FALSE(std::filesystem::exists("draft.ipuz"));
}

}  // namespace
}  // namespace lexigrid::compose
