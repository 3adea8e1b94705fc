// The grid editor's word operations: the entry prompt in the side panel, inserting
// words across and down with their length checks, replacing and rubbing out.

#include <string>
#include <vector>

#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/editor_run.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

using WordEntryTest = EditorRun;

// The words of a list as "row,col:WORD/clue", the header left out.
std::string Words(const SortedWordList& list) {
  std::string out;
  for (const WordRec& w : list) {
    if (w.Row == 0 && w.Col == 0) continue;
    out +=
        std::to_string(w.Row) + "," + std::to_string(w.Col) + ":" + w.WordText() + "/" + w.ClueText() + " ";
  }
  return out;
}
std::string Moves(const MoveWordList& list) {
  std::string out;
  for (const WordRec& w : list) out += std::to_string(w.Col) + ":" + w.WordText() + "/" + w.ClueText() + " ";
  return out;
}

TEST_F(WordEntryTest, InsertionsAndTheirChecks) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> keys;  // in the editor, before Enter
    std::string across, down;        // the lists afterwards
    int bells;
    bool modified;
  } cases[] = {
      {"five letters across end in the last column",
       {kRight, kRight, kRight, '+', kRight, 'a', 'b', 'c', 'd', 'e', 13},
       "8,11:ABCDE/ ",
       "",
       0,
       true},
      {"six letters across would run past it",
       {kRight, kRight, kRight, '+', kRight, 'a', 'b', 'c', 'd', 'e', 'f', 13},
       "",
       "",
       1,
       false},
      {"the same six letters down from row 10 fit",
       {kRight, kRight, kRight, kDown, kDown, '+', kDown, 'a', 'b', 'c', 'd', 'e', 'f', 13},
       "",
       "10,11:ABCDEF/ ",
       0,
       true},
      {"seven letters down from row 10 do not",
       {kDown, kDown, '+', kDown, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 13},
       "",
       "",
       1,
       false},
      {"a word longer than the grid, from the first cell",
       {'7', kUp, kLeft, '+', kDown, 'a', 'b', 'c', 'd', 'e', 'f',
        'g', 'h', 'i',   'j', 'k',   'l', 'm', 'n', 'o', 'p', 13},
       "",
       "",
       1,
       false},
      {"only a to z change case",
       {'+', kRight, 'o', '\'', 'n', 'e', 'i', 'l', 13},
       "8,8:O'NEIL/ ",
       "",
       0,
       true},
      {"letters beyond z keep their case",
       {'+', kRight, 'c', 0x87, 'a', 13},
       "8,8:C\x87"
       "A/ ",
       "",
       0,
       true},
      {"an empty word changes nothing", {'+', kRight, 13}, "", "", 0, false},
      {"Esc at the direction prompt", {'+', 27}, "", "", 0, false},
      {"other keys at the direction prompt ring and wait",
       {'+', 'x', kLeft, kUp, kRight, 'c', 'a', 't', 13},
       "8,8:CAT/ ",
       "",
       3,
       true},
  };
  for (const Case& c : cases) {
    Restart();
    StartWith(15);
    Press(c.keys);
    terminal.Type(c.modified ? "\rxyy" : "\rx");
    ASSERT_TRUE(Run()) << c.name;
    EXPECT_EQ(Words(session->state.AcrossList), c.across) << c.name;
    EXPECT_EQ(Words(session->state.DownList), c.down) << c.name;
    EXPECT_EQ(terminal.Bells(), c.bells) << c.name;
    EXPECT_EQ(session->state.Modified, c.modified) << c.name;
    EXPECT_TRUE(session->state.MoveList.Empty()) << c.name;
  }
}

TEST_F(WordEntryTest, PromptInThePanelAndClearedAfter) {
  StartWith(15, XwdRecord('A', 8, 8, 3, "CAT", ""), "T", [](PuzzleState& s) { s.BrightWords = false; });
  terminal.Type("+").Extended(kRight).Type("dog\r\rxyy");
  ASSERT_TRUE(Run());
  // Waiting for the direction: the prompt on the panel's line 19 (screen row 20),
  // the cursor just after it.
  const host::ScreenBuffer& ask = Wait(3);
  EXPECT_EQ(Row(ask, 20).substr(40), std::string("Entry \x1A, \x19 or <Esc>:") + std::string(20, ' '));
  EXPECT_EQ(At(ask, 41, 20).attr, kHigh);
  EXPECT_EQ(ask.cursorColumn + 1, 61);
  EXPECT_EQ(ask.cursorRow + 1, 20);
  // The word being typed: "Word: " highlighted, the typing in the normal colour.
  const host::ScreenBuffer& typing = Wait(6);
  EXPECT_EQ(Row(typing, 21).substr(40, 8), "Word: do");
  EXPECT_EQ(At(typing, 41, 21).attr, kHigh);
  EXPECT_EQ(At(typing, 47, 21).attr, kNormal);
  // Afterwards the prompt lines are empty, the new word drawn in the normal
  // colour (brightness is off) over the old one, the cursor back on its cell.
  const host::ScreenBuffer& after = LastEditorScreen();
  for (int row = 20; row <= 24; ++row) EXPECT_EQ(Row(after, row).substr(40), std::string(40, ' ')) << row;
  EXPECT_EQ(GridRow(after, 15, 8), "-------DOG-----");
  EXPECT_EQ(CellAt(after, 15, 8, 8).attr, kNormal);
  EXPECT_EQ(CursorCell(after, 15), std::make_pair(8, 8));
  EXPECT_EQ(Words(session->state.AcrossList), "8,8:DOG/ ");
}

TEST_F(WordEntryTest, ReplacingAWordOfTheSameDirection) {
  StartWith(15, XwdRecord('A', 8, 8, 3, "TOP", "Lid") + XwdRecord('D', 8, 8, 4, "TENT", "Camp"));
  terminal.Type("+").Extended(kDown).Type("ten\r\rxyy");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Words(session->state.DownList), "8,8:TEN/ ");
  EXPECT_EQ(Words(session->state.AcrossList), "8,8:TOP/Lid ");
  // The word it replaced goes to the move list with its clue, as a rubout does.
  EXPECT_EQ(Moves(session->state.MoveList), "1:TENT/Camp ");
  // The longer word's last letter is gone from the screen as well.
  const host::ScreenBuffer& after = LastEditorScreen();
  EXPECT_EQ(CellAt(after, 15, 10, 8).ch, 'N');
  EXPECT_EQ(CellAt(after, 15, 11, 8).ch, '-');
}

TEST_F(WordEntryTest, ARetypedWordCanBeFetchedBackWithItsClue) {
  // PIANO retyped as PIANA, then * puts PIANO back, clue and all, and PIANA
  // goes to the move list in its turn.
  StartWith(15, XwdRecord('A', 8, 8, 5, "PIANO", "Grand instrument"));
  terminal.Type("+").Extended(kRight).Type("piana\r");
  terminal.Key('*').Extended(kRight).Type("1\r");
  terminal.Type("\rxyy");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Words(session->state.AcrossList), "8,8:PIANO/Grand instrument ");
  EXPECT_EQ(Moves(session->state.MoveList), "1:PIANA/ ");
}

TEST_F(WordEntryTest, OnlyTheFirst23CharactersAreUsed) {
  StartWith(23);
  terminal.Type("7").Extended(kLeft).Extended(kUp).Type("1+").Extended(kRight);
  terminal.Type("abcdefghijklmnopqrstuvwxyz1234\r\rx");
  ASSERT_TRUE(Run());
  // 23 letters from column 5 would run past column 23.
  EXPECT_EQ(Words(session->state.AcrossList), "");
  EXPECT_EQ(terminal.Bells(), 1);
  Restart();
  StartWith(23);
  terminal.Type("7").Extended(kLeft).Extended(kUp).Type("4").Extended(kLeft).Type("+").Extended(kRight);
  terminal.Type("abcdefghijklmnopqrstuvwxyz1234\r\rxyy");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Words(session->state.AcrossList), "5,1:ABCDEFGHIJKLMNOPQRSTUVW/ ");
  EXPECT_EQ(session->state.AcrossList.Find(5, 1)->Len, 23);
  EXPECT_EQ(GridRow(LastEditorScreen(), 23, 5), "ABCDEFGHIJKLMNOPQRSTUVW");
}

TEST_F(WordEntryTest, ALongWordOnTheNarrowestPanelLeavesThePanelWhole) {
  // On a 23-cell grid the panel is 32 columns wide: an answer of 126 characters
  // fills its rows to the last and the line end scrolls it.
  StartWith(23);
  terminal.Type("+").Extended(kRight).Type(std::string(126, 'q') + "\r\rx");
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& before = Wait(2);
  const host::ScreenBuffer& after = LastEditorScreen();
  for (int row = 1; row <= 19; ++row) EXPECT_EQ(Row(after, row), Row(before, row)) << row;
  for (int row = 20; row <= 25; ++row) EXPECT_EQ(Row(after, row).substr(48), std::string(32, ' ')) << row;
  EXPECT_EQ(terminal.Bells(), 1);
  EXPECT_TRUE(session->state.AcrossList.Find(12, 12) == nullptr);
}

TEST_F(WordEntryTest, RuboutFindsAWordByItsFirstCellAndDirection) {
  const std::string words = XwdRecord('A', 8, 8, 3, "CAT", "Pet") + XwdRecord('D', 9, 9, 3, "ORB", "Globe");
  struct Case {
    const char* name;
    std::vector<std::uint8_t> keys;
    std::string across, down, moves;
    int bells;
  } cases[] = {
      {"the across word from its first cell", {'-', kRight}, "", "9,9:ORB/Globe ", "1:CAT/Pet ", 0},
      {"the second letter finds nothing", {kRight, '-', kRight}, "8,8:CAT/Pet ", "9,9:ORB/Globe ", "", 1},
      {"the wrong direction finds nothing", {'-', kDown}, "8,8:CAT/Pet ", "9,9:ORB/Globe ", "", 1},
      {"Esc rubs out nothing", {'-', 27}, "8,8:CAT/Pet ", "9,9:ORB/Globe ", "", 0},
      {"both, the later in front",
       {'-', kRight, kDown, kRight, '-', kDown},
       "",
       "",
       "2:ORB/Globe 1:CAT/Pet ",
       0},
  };
  for (const Case& c : cases) {
    Restart();
    StartWith(15, words);
    Press(c.keys);
    const bool modified = !c.moves.empty();
    terminal.Type(modified ? "\rxyy" : "\rx");
    ASSERT_TRUE(Run()) << c.name;
    EXPECT_EQ(Words(session->state.AcrossList), c.across) << c.name;
    EXPECT_EQ(Words(session->state.DownList), c.down) << c.name;
    EXPECT_EQ(Moves(session->state.MoveList), c.moves) << c.name;
    EXPECT_EQ(terminal.Bells(), c.bells) << c.name;
    EXPECT_EQ(session->state.Modified, modified) << c.name;
  }
  // After the rubout the grid is drawn again without the word.
  EXPECT_EQ(GridRow(LastEditorScreen(), 15, 8), "---------------");
  EXPECT_EQ(GridRow(LastEditorScreen(), 15, 9), "---------------");
}

TEST_F(WordEntryTest, AnInsertionShowsItsSymmetryMarks) {
  StartWith(15, "", "T", [](PuzzleState& s) { s.LateralSym = true; });
  terminal.Type("7").Extended(kUp).Extended(kLeft).Type("+").Extended(kRight).Type("cat\r\rxyy");
  ASSERT_TRUE(Run());
  EXPECT_EQ(GridRow(LastEditorScreen(), 15, 1), "CAT---------+++");
  EXPECT_EQ(CellAt(LastEditorScreen(), 15, 1, 13).attr, kHigh);
}

}  // namespace
}  // namespace lexigrid::testing
