// The composition model: entries and their numbers, typing, blocks with each
// symmetry, locked entries, clues that follow their entries, and undo and redo.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "crossword/compose/draft_grid.h"

namespace lexigrid::compose {
namespace {

// A grid from rows of text: '#' a block, '.' an empty cell, a letter a letter.
DraftGrid GridOf(const std::vector<std::string>& rows) {
  DraftGrid g = DraftGrid::Empty(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int r = 1; r <= g.height; ++r)
    for (int c = 1; c <= g.width; ++c) {
      const char ch = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
      g.At(r, c) = ch == '.' ? kEmptyCell : static_cast<std::uint8_t>(ch);
    }
  return g;
}

std::vector<std::string> RowsOf(const DraftGrid& g) {
  std::vector<std::string> rows;
  for (int r = 1; r <= g.height; ++r) {
    std::string row;
    for (int c = 1; c <= g.width; ++c)
      row.push_back(g.At(r, c) == kEmptyCell ? '.' : static_cast<char>(g.At(r, c)));
    rows.push_back(row);
  }
  return rows;
}

TEST(ComposeGrid, EntriesAreNumberedInReadingOrder) {
  // Numbers by hand: 1 starts across and down, 2 and 3 down only, 4 across
  // only, 5 down below the block; the cell alone in row 3 starts nothing.
  const DraftGrid g = GridOf({
      "...#",
      "....",
      ".#..",
  });
  std::vector<std::string> got;
  for (const Entry& e : FindEntries(g))
    got.push_back(std::to_string(e.number) + (e.key.across ? "A" : "D") + std::to_string(e.length));
  EXPECT_EQ(got, (std::vector<std::string>{"1A3", "1D3", "2D2", "3D3", "4A4", "5D2", "6A2"}));
  const GridFigures f = CountFigures(g, FindEntries(g));
  EXPECT_EQ(f.words, 7);
  EXPECT_EQ(f.blocks, 2);
  EXPECT_EQ(f.empty, 10);
}

TEST(ComposeGrid, TypingMovesAlongTheEntryAndBackspaceComesBack) {
  Composition c(DraftGrid::Empty(5, 5));
  c.Place(2, 2, true);
  for (char ch : std::string("CATS")) EXPECT_TRUE(c.TypeLetter(static_cast<std::uint8_t>(ch)));
  // The last letter leaves the cursor on the last cell.
  EXPECT_EQ(c.Col(), 5);
  EXPECT_EQ(RowsOf(c.Grid())[1], ".CATS");
  EXPECT_TRUE(c.Backspace());
  EXPECT_EQ(RowsOf(c.Grid())[1], ".CAT.");
  EXPECT_EQ(c.Col(), 4);
  EXPECT_TRUE(c.Delete());
  EXPECT_EQ(RowsOf(c.Grid())[1], ".CA..");
  EXPECT_EQ(c.Col(), 4);
  // Down, typing follows the column.
  c.Place(1, 1, false);
  c.TypeLetter('X');
  EXPECT_EQ(c.Row(), 2);
}

TEST(ComposeGrid, BlocksTakeTheirPartnerBySymmetry) {
  struct Case {
    Symmetry symmetry;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {Symmetry::kHalfTurn, {"#....", ".....", ".....", ".....", "....#"}},
      {Symmetry::kMirror, {"#...#", ".....", ".....", ".....", "....."}},
      {Symmetry::kNone, {"#....", ".....", ".....", ".....", "....."}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(SymmetryName(t.symmetry)));
    Composition c(DraftGrid::Empty(5, 5));
    c.SetSymmetry(t.symmetry);
    c.Place(1, 1, true);
    EXPECT_TRUE(c.ToggleBlock());
    EXPECT_EQ(RowsOf(c.Grid()), t.after);
    // Toggled again, both cells open up.
    EXPECT_TRUE(c.ToggleBlock());
    EXPECT_EQ(RowsOf(c.Grid()), RowsOf(DraftGrid::Empty(5, 5)));
  }
  // The centre is its own partner.
  Composition c(DraftGrid::Empty(5, 5));
  c.Place(3, 3, true);
  c.ToggleBlock();
  EXPECT_EQ(CountFigures(c.Grid(), c.Entries()).blocks, 1);
}

TEST(ComposeGrid, LockedEntryRefusesEveryChange) {
  Composition c(GridOf({
      ".....",
      "CATS.",
      ".....",
  }));
  c.Place(2, 2, true);
  ASSERT_TRUE(c.ToggleLock());
  const DraftGrid locked = c.Grid();
  c.SetSymmetry(Symmetry::kNone);
  // Typing into it, clearing it, a block on it, and opening the cells beside it
  // (a block placed after it first, then the lock).
  EXPECT_FALSE(c.TypeLetter('X'));
  EXPECT_FALSE(c.Delete());
  EXPECT_FALSE(c.Backspace());
  EXPECT_FALSE(c.ToggleBlock());
  // The crossing down entry through the locked A cannot be changed at that cell.
  c.Place(2, 2, false);
  EXPECT_FALSE(c.TypeLetter('Q'));
  EXPECT_EQ(c.Grid(), locked);
  // Cells of other entries can.
  c.Place(1, 2, true);
  EXPECT_TRUE(c.TypeLetter('O'));
  // Unlocked, the entry changes again.
  c.Place(2, 2, true);
  EXPECT_TRUE(c.ToggleLock());
  EXPECT_TRUE(c.TypeLetter('U'));
  EXPECT_EQ(RowsOf(c.Grid())[1], "CUTS.");
}

TEST(ComposeGrid, BlockBesideALockedEntryStays) {
  Composition c(GridOf({
      "CAT#.",
      ".....",
      ".....",
  }));
  c.SetSymmetry(Symmetry::kNone);
  c.Place(1, 1, true);
  ASSERT_TRUE(c.ToggleLock());
  c.Place(1, 4, true);
  EXPECT_FALSE(c.ToggleBlock());  // opening it would lengthen CAT
}

TEST(ComposeGrid, CluesFollowTheirEntriesAndUndoBringsThemBack) {
  Composition c(DraftGrid::Empty(5, 5));
  c.SetSymmetry(Symmetry::kNone);
  ASSERT_TRUE(c.SetClue(EntryKey{3, 1, true}, "Middle row"));
  ASSERT_TRUE(c.SetClue(EntryKey{1, 1, true}, "Top row"));
  // A block in the top row renumbers the grid but the middle row's clue stays.
  c.Place(1, 3, true);
  ASSERT_TRUE(c.ToggleBlock());
  EXPECT_EQ(c.Grid().clues.at(EntryKey{3, 1, true}), "Middle row");
  EXPECT_EQ(c.Grid().clues.at(EntryKey{1, 1, true}), "Top row");  // 1 across is now two cells
  // A block on the middle row's first cell takes that entry and its clue away.
  c.Place(3, 1, true);
  ASSERT_TRUE(c.ToggleBlock());
  EXPECT_FALSE(c.Grid().clues.contains(EntryKey{3, 1, true}));
  ASSERT_TRUE(c.Undo());
  EXPECT_EQ(c.Grid().clues.at(EntryKey{3, 1, true}), "Middle row");
  // A clue on a cell that starts no entry is refused.
  EXPECT_FALSE(c.SetClue(EntryKey{3, 2, true}, "nothing"));
}

TEST(ComposeGrid, WordsFillAnEntryOnlyWhereTheyFit) {
  Composition c(GridOf({
      ".A..",
      "....",
  }));
  c.Place(1, 1, true);
  EXPECT_FALSE(c.WriteWord("BOAT"));  // the A is the second letter
  EXPECT_FALSE(c.WriteWord("CAT"));   // too short
  EXPECT_TRUE(c.WriteWord("CART"));
  EXPECT_EQ(RowsOf(c.Grid())[0], "CART");
  std::vector<std::uint8_t> fill(c.Grid().cells.size(), kEmptyCell);
  fill[4] = 'X';
  EXPECT_TRUE(c.FillCells(fill));
  EXPECT_EQ(RowsOf(c.Grid())[1], "X...");
  fill[0] = 'Z';  // over a letter: refused whole
  EXPECT_FALSE(c.FillCells(fill));
  EXPECT_EQ(RowsOf(c.Grid())[1], "X...");
  EXPECT_TRUE(c.Undo());  // the fill is one step
  EXPECT_EQ(RowsOf(c.Grid())[1], "....");
}

// A long random run of edits: after n undos the grid is the grid n steps back,
// redoing them all gives the last one, and the saved mark follows.
TEST(ComposeGrid, UndoWalksBackEveryStepAndRedoForward) {
  Composition c(DraftGrid::Empty(7, 7));
  std::vector<DraftGrid> seen{c.Grid()};
  std::mt19937 random(7);
  for (int i = 0; i < 400; ++i) {
    c.Place(static_cast<int>(random() % 7) + 1, static_cast<int>(random() % 7) + 1, random() % 2 == 0);
    const std::size_t before = c.StepsBack();
    switch (random() % 6) {
      case 0:
        c.ToggleBlock();
        break;
      case 1:
        c.Delete();
        break;
      case 2:
        c.ToggleLock();
        break;
      case 3:
        if (const Entry* e = c.Current()) c.SetClue(e->key, "clue " + std::to_string(i));
        break;
      default:
        c.TypeLetter(static_cast<std::uint8_t>('A' + random() % 26));
        break;
    }
    if (c.StepsBack() != before) seen.push_back(c.Grid());
    if (i == 200) c.MarkSaved();
  }
  const DraftGrid saved = seen[seen.size() / 2];
  ASSERT_EQ(c.StepsBack() + 1, seen.size());
  for (std::size_t n = 1; n < seen.size(); ++n) {
    ASSERT_TRUE(c.Undo());
    ASSERT_EQ(c.Grid(), seen[seen.size() - 1 - n]) << n;
  }
  EXPECT_FALSE(c.Undo());
  EXPECT_TRUE(c.Modified() || c.Grid() == saved);
  while (c.Redo()) {
  }
  EXPECT_EQ(c.Grid(), seen.back());
  // A new edit after undoing drops the steps that were undone.
  c.Undo();
  c.Undo();
  c.Place(1, 1, true);
  const bool wasBlock = c.Grid().IsBlock(1, 1);
  c.SetSymmetry(Symmetry::kNone);
  if (c.ToggleBlock()) {
    EXPECT_FALSE(c.Redo());
    EXPECT_NE(c.Grid().IsBlock(1, 1), wasBlock);
  }
}

TEST(ComposeGrid, ModifiedUntilBackAtTheSavedGrid) {
  Composition c(DraftGrid::Empty(3, 3));
  EXPECT_FALSE(c.Modified());
  c.Place(1, 1, true);
  c.TypeLetter('A');
  EXPECT_TRUE(c.Modified());
  c.Undo();
  EXPECT_FALSE(c.Modified());
  c.Redo();
  c.MarkSaved();
  c.Undo();
  EXPECT_TRUE(c.Modified());
  // Typing anew where the undo left replaces the saved grid's branch.
  c.TypeLetter('B');
  EXPECT_TRUE(c.Modified());
}

TEST(ComposeGrid, TabWalksAcrossEntriesThenDown) {
  Composition c(GridOf({
      "..#",
      "...",
      "#..",
  }));
  c.Place(1, 1, true);
  std::vector<std::string> walk;
  for (int i = 0; i < 7; ++i) {
    c.NextEntry(1);
    walk.push_back(std::to_string(c.Current()->number) + (c.Across() ? "A" : "D"));
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"3A", "5A", "1D", "2D", "4D", "1A", "3A"}));
  c.NextEntry(-1);
  EXPECT_EQ(c.Current()->number, 1);
  // Home and End go to the entry's ends.
  c.Place(2, 2, true);
  c.ToEntryEnd();
  EXPECT_EQ(c.Col(), 3);
  c.ToEntryStart();
  EXPECT_EQ(c.Col(), 1);
  // Arrows stop at the edge, and blocks are cells like any other.
  c.Place(1, 2, true);
  EXPECT_TRUE(c.Move(0, 1));
  EXPECT_TRUE(c.Grid().IsBlock(c.Row(), c.Col()));
  EXPECT_FALSE(c.Move(-1, 0));
}

}  // namespace
}  // namespace lexigrid::compose
