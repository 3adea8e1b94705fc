/*
 * Runs the screen prompt helpers on a console whose terminal is scripted, then compares the cells,
 * the cursor, the attribute and the terminal's own records with what is expected. The screen is
 * first filled with a marker cell, so a cell that was never written can be told from one written
 * as a blank. Keys are queued before the call under test, and the terminal keeps a picture of the
 * screen for each wait, which shows a prompt that has been erased again by the time the call
 * returns. Tests that count waits, bells or pauses per case build a terminal and console inside
 * the loop, so the counts begin at zero.
 */
#include "crossword/screen/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scripted_terminal.h"
#include "crossword/screen/colour_mode.h"

namespace lexigrid {
namespace {

using host::Cell;
using host::ConsoleState;

// Gives the tests a marked console and the helpers that read its screen. The helpers take absolute
// screen positions, not window ones, and the terminal is declared before the console because the
// console is constructed from it.
class PromptsTest : public ::testing::Test {
 protected:
  // A cell counts as untouched only if character and attribute both match. The attribute 0x4F is
  // not among those the tests write with, so a full stop inside a prompt is not mistaken for the
  // marker.
  static constexpr Cell kMarker{'.', 0x4F};

  PromptsTest() { Mark(con); }

  static void Mark(host::Console& console) {
    for (Cell& cell : console.Screen().cells) cell = kMarker;
  }
  // Screen positions here count from 1, as the window calls do, while the buffer counts from 0:
  // column 3, row 2 is read as At(2, 1).
  static const Cell& At(const host::ScreenBuffer& screen, int column, int row) {
    return screen.At(column - 1, row - 1);
  }
  static std::string Text(const host::ScreenBuffer& screen, int column, int row, int count) {
    return screen.RowText(row - 1).substr(static_cast<std::size_t>(column - 1),
                                          static_cast<std::size_t>(count));
  }
  // One character per cell of the row: '1' for attr1, '2' for attr2, '?' for others.
  static std::string Attrs(const host::ScreenBuffer& screen, int column, int row, int count,
                           std::uint8_t attr1, std::uint8_t attr2) {
    std::string out;
    for (int c = column; c < column + count; ++c) {
      std::uint8_t a = At(screen, c, row).attr;
      out += a == attr1 ? '1' : a == attr2 ? '2' : '?';
    }
    return out;
  }

  host::ScriptedTerminal term;
  host::Console con{term};
};

TEST_F(PromptsTest, KeySetsHoldExactlyTheirMembers) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int k = 0; k < 256; ++k) {
    const auto key = static_cast<std::uint8_t>(k);
    EXPECT_EQ(InYesNoKeys(key), k == 27 || k == 'N' || k == 'Y' || k == 'n' || k == 'y') << k;
    EXPECT_EQ(InYesKeys(key), k == 'Y' || k == 'y') << k;
  }
}

TEST_F(PromptsTest, OpenScreenAreaClearsWithTheAttributeInForceBeforeIt) {
  // The first four values are the window's edges and 0x1B is the attribute left in force
  // afterwards. The clearing must still use the 0x4E set below, so the two attributes have to
  // differ for the test to tell them apart.
  const ScreenArea area{3, 2, 20, 6, 0, 0, 0x1B, 0x03, false};
  // A different window and a cursor away from its corner show that opening the area replaces both.
  con.SelectWindow(30, 10, 60, 20);
  con.MoveCursor(5, 5);
  con.SetAttr(0x4E);
  OpenScreenArea(con, area);
  EXPECT_EQ(con.State(), (ConsoleState{3, 2, 20, 6, 1, 1, 0x1B}));
  for (int r = 1; r <= host::kScreenRows; ++r) {
    for (int c = 1; c <= host::kScreenColumns; ++c) {
      const bool inside = c >= 3 && c <= 20 && r >= 2 && r <= 6;
      EXPECT_EQ(At(con.Screen(), c, r), inside ? (Cell{' ', 0x4E}) : kMarker) << c << "," << r;
    }
  }
  con.Write('x');  // later writes use the highlight
  EXPECT_EQ(At(con.Screen(), 3, 2), (Cell{'x', 0x1B}));

  ScreenRecords screens;
  // Differs from the 0x0E the full screen area leaves behind, so cells cleared with the wrong one
  // of the two would show.
  con.SetAttr(0x00);
  OpenScreenArea(con, screens.FullScreenArea);
  EXPECT_EQ(con.State(), (ConsoleState{1, 1, 80, 25, 1, 1, 0x0E}));
  for (const Cell& cell : con.Screen().cells) ASSERT_EQ(cell, (Cell{' ', 0x00}));
}

// The width is that of a field with the text at its right end: (right - left + length) / 2, the
// length counted up to 63. For 20 characters in columns 6 to 75 that is (69 + 20) / 2 = 44, which
// leaves 24 blanks before the text.
TEST_F(PromptsTest, CentreWidthCentresBetweenTheFrameColumns) {
  struct Case {
    int length, left, right, width;
  } cases[] = {
      {20, 6, 75, 44},  // in the large window: 24 blanks before the text
      {0, 22, 59, 18},  // nothing to centre
      {63, 6, 75, 66},  // the longest text looked at
      {70, 6, 75, 66},  // the rest is not looked at
      {2, 1, 10, 5},    // odd sums round down
      {0, 10, 1, -4},   // a negative sum rounds toward zero
      {2, 10, 1, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.length << " in " << c.left << ".." << c.right);
    EXPECT_EQ(CentreWidth(std::string(static_cast<std::size_t>(c.length), 'a'), c.left, c.right), c.width);
  }
}

struct SplitCase {
  const char* name;
  std::string text;
  int n, indent;
  std::string shown;  // row 1 of the 30-column window
  std::string attrs;  // '1' first attribute, '2' second, '.' untouched
};

// At least one blank goes out before the text, in the first attribute whatever n is. In the first
// case 2 blanks and the 7 characters of "Puzzle:" make nine 1s, and the remaining 5 characters
// make the 2s. The attribute strings end in a full stop to show that nothing is written behind the
// text.
TEST_F(PromptsTest, WriteSplitLineIndentsAndChangesAttributeAtTheSplit) {
  const SplitCase cases[] = {
      {"menu line", "Puzzle: TEST", 7, 2, "  Puzzle: TEST", "11111111122222."},
      {"indent 0 writes one blank", "abc", 1, 0, " abc", "1122."},
      {"indent 1 writes one blank", "abc", 1, 1, " abc", "1122."},
      {"negative indent writes one blank", "abc", 1, -3, " abc", "1122."},
      {"indent 4", "abc", 1, 4, "    abc", "1111122."},
      {"n of 0: all in the second", "abc", 0, 2, "  abc", "11222."},
      {"negative n acts as 0", "abc", -2, 2, "  abc", "11222."},
      {"n at the length", "abc", 3, 2, "  abc", "11111."},
      {"n beyond the length", "abc", 50, 2, "  abc", "11111."},
      {"empty text", "", 3, 2, "  ", "11."},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one console, so the marks must be restored or the text of the case before
    // would still be there.
    Mark(con);
    con.SelectWindow(5, 3, 34, 6);
    con.SetAttr(0x70);
    WriteSplitLine(con, c.text, 0x1E, 0x17, c.n, c.indent);
    const int width = static_cast<int>(c.shown.size());
    EXPECT_EQ(Text(con.Screen(), 5, 3, width), c.shown);
    std::string attrs = Attrs(con.Screen(), 5, 3, static_cast<int>(c.attrs.size()), 0x1E, 0x17);
    // Attrs gives '?' for the marker's attribute; untouched cells are turned into '.' here, and a
    // '?' that remains means a cell was written in some third attribute.
    for (std::size_t i = 0; i < attrs.size(); ++i)
      if (At(con.Screen(), 5 + static_cast<int>(i), 3) == kMarker) attrs[i] = '.';
    EXPECT_EQ(attrs, c.attrs);
    // The line has ended, and the second attribute stays.
    EXPECT_EQ(con.CursorColumn(), 1);
    EXPECT_EQ(con.CursorRow(), 2);
    EXPECT_EQ(con.Attr(), 0x17);
    // The line end only moves the cursor: the window's second row is still marked.
    EXPECT_EQ(Text(con.Screen(), 5, 4, 30), std::string(30, '.'));
  }
}

TEST_F(PromptsTest, WriteSplitLineTakesAtMostEightyCharacters) {
  std::string text;
  // Neighbouring letters differ, so a cut one place too early or too late changes the text
  // compared.
  for (int i = 0; i < 100; ++i) text += static_cast<char>('A' + i % 26);
  WriteSplitLine(con, text, 0x1E, 0x17, 10, 0);
  // One blank and 80 characters: the 80th wraps to row 2, the 81st is never written.
  EXPECT_EQ(Text(con.Screen(), 1, 1, 80), " " + text.substr(0, 79));
  EXPECT_EQ(Text(con.Screen(), 1, 2, 3), text.substr(79, 1) + "..");
  EXPECT_EQ(con.CursorRow(), 3);
}

struct PromptCase {
  const char* name;
  std::string text;
  int indent;
  std::uint8_t key;
  std::string shown;  // written from the cursor while the key is awaited
};

TEST_F(PromptsTest, PromptKeyWaitsErasesItsRowAndGivesTheKeyAsRead) {
  // The last three letters differ from the rest, so the cut is seen to fall right after them and
  // before TAIL.
  const std::string long63 = std::string(60, 'p') + "xyz";
  const PromptCase cases[] = {
      {"lower case stays lower case", "Press any key...", 2, 'q', "  Press any key..."},
      {"esc", "Go?", 2, 27, "  Go?"},
      {"indent 0 writes one blank", "Go?", 0, 'a', " Go?"},
      {"indent 1 writes one blank", "Go?", 1, 'a', " Go?"},
      {"indent 5", "Go?", 5, 'a', "     Go?"},
      {"cut to 63", long63 + "TAIL", 1, 'a', " " + long63},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    host::ScriptedTerminal local;
    host::Console console(local);
    Mark(console);
    local.Key(c.key);
    // The longest prompt, one blank and 63 characters from window column 6, ends in column 69 and
    // so fits the 70 columns without wrapping.
    console.SelectWindow(3, 2, 72, 8);  // 70 columns
    console.MoveCursor(6, 3);           // the row, not the column, counts afterwards
    console.SetAttr(0x2C);
    const std::uint8_t key = PromptKey(console, c.text, c.indent, 0x1E, 0x17);
    EXPECT_EQ(key, c.key);
    ASSERT_EQ(local.Waits().size(), 1u);
    // The prompt is gone when PromptKey returns, so its text and attributes are checked in the
    // picture kept at the wait.
    const host::ScreenBuffer& waiting = local.Waits()[0];
    const int n = static_cast<int>(c.shown.size());
    // Window column 6, row 3 is screen column 3 + 5 = 8, row 2 + 2 = 4.
    EXPECT_EQ(Text(waiting, 8, 4, n), c.shown);
    EXPECT_EQ(Attrs(waiting, 8, 4, n, 0x1E, 0x17), std::string(static_cast<std::size_t>(n), '1'));
    EXPECT_EQ(At(waiting, 8 + n, 4), kMarker);
    EXPECT_EQ(waiting.cursorColumn + 1, 8 + n);  // no line end after the prompt
    // Afterwards the whole row is blank in the after attribute, the cursor in
    // column 1 of it, and the rows around it untouched.
    for (int col = 3; col <= 72; ++col) EXPECT_EQ(At(console.Screen(), col, 4), (Cell{' ', 0x17})) << col;
    EXPECT_EQ(Text(console.Screen(), 1, 3, 80), std::string(80, '.'));
    EXPECT_EQ(Text(console.Screen(), 1, 5, 80), std::string(80, '.'));
    EXPECT_EQ(At(console.Screen(), 2, 4), kMarker);
    EXPECT_EQ(At(console.Screen(), 73, 4), kMarker);
    EXPECT_EQ(console.State(), (ConsoleState{3, 2, 72, 8, 1, 3, 0x17}));
  }
}

// An extended key arrives as two bytes, 0 and then its scan code. A caller that gets 0 has to read
// once more, or the scan code, here 72, is taken for the next key ('H').
TEST_F(PromptsTest, PromptKeyLeavesTheScanCodeOfAnExtendedKeyForTheNextRead) {
  term.Extended(72).Key('z');
  EXPECT_EQ(PromptKey(con, "Key?", 2, 0x1E, 0x17), 0);
  EXPECT_EQ(term.Waits().size(), 1u);
  EXPECT_EQ(con.ReadKey(), 72);
  EXPECT_EQ(term.Waits().size(), 1u);  // the scan code needed no further wait
  EXPECT_EQ(con.ReadKey(), 'z');
}

struct AskCase {
  const char* name;
  char mode;
  std::string text;
  std::string keys;  // every byte one key
  std::uint8_t answer;
  int blanks;  // before the text
};

TEST_F(PromptsTest, AskYesNoCentresOnRequestAndWaitsForYesNoOrEsc) {
  const std::string question = "Quit (y|n)?";  // 11 characters: a field of 45
  // The blanks of a centred question are (80 + length) / 2 - length: for 11 characters 45 - 11 =
  // 34, for none 40, for eighty 0.
  const AskCase cases[] = {
      {"centred, y", 'C', question, "y", 'Y', 34},
      {"lower-case c centres too", 'c', question, "Y", 'Y', 34},
      {"left, n", 'L', question, "n", 'N', 0},
      {"any other mode writes unpadded", 'x', question, "N", 'N', 0},
      {"esc", 'L', question, "\x1b", 27, 0},
      {"other keys are ignored", 'C', question, "aq\r \x03Yz", 'Y', 34},
      {"empty text centres nothing", 'C', "", "n", 'N', 40},
      {"eighty characters fill the row", 'C', std::string(80, 'Q'), "y", 'Y', 0},
  };
  for (const AskCase& c : cases) {
    SCOPED_TRACE(c.name);
    host::ScriptedTerminal local;
    host::Console console(local);
    Mark(console);
    local.Type(c.keys);
    console.SelectWindow(1, 5, 80, 9);
    console.MoveCursor(1, 2);
    console.SetAttr(0x1F);
    EXPECT_EQ(AskYesNo(console, c.mode, c.text), c.answer);
    // Keys up to the first valid one are read, nothing after it.
    EXPECT_EQ(local.Waits().size(), c.keys.find_first_of("yYnN\x1b") + 1);
    // In the case with ignored keys, Y is the sixth of seven bytes: six waits, and the z stays
    // queued for a later read.
    EXPECT_EQ(local.KeysLeft(), c.keys.size() - local.Waits().size());
    const std::string line = std::string(static_cast<std::size_t>(c.blanks), ' ') + c.text;
    EXPECT_EQ(Text(console.Screen(), 1, 6, static_cast<int>(line.size())), line);
    const int end = static_cast<int>(line.size());
    // A question of eighty characters fills the row, so there is no rest of the row to compare.
    if (end < 80) {
      // No line end, no echo of the keys.
      EXPECT_EQ(Text(console.Screen(), end + 1, 6, 80 - end),
                std::string(static_cast<std::size_t>(80 - end), '.'));
      EXPECT_EQ(console.CursorColumn(), end + 1);
      EXPECT_EQ(console.CursorRow(), 2);
    }
    EXPECT_EQ(console.Attr(), 0x1F);
    for (int col = 1; col <= end; ++col) EXPECT_EQ(At(console.Screen(), col, 6).attr, 0x1F) << col;
  }
}

TEST_F(PromptsTest, AskYesNoCutsTheQuestionToEightyCharacters) {
  term.Extended(72).Key('y');  // the extended key's 0 and scan code are both ignored
  const std::string text = std::string(80, 'a') + "bcd";
  EXPECT_EQ(AskYesNo(con, 'L', text), 'Y');
  EXPECT_EQ(Text(con.Screen(), 1, 1, 80), std::string(80, 'a'));
  EXPECT_EQ(Text(con.Screen(), 1, 2, 80), std::string(80, '.'));
  // One wait covers both bytes of the extended key, the second is for the y.
  EXPECT_EQ(term.Waits().size(), 2u);
}

// The bell rings at least once, even for a count of zero or less, and a pause comes between two
// rings but not after the last, so 3 rings make 2 pauses of 50.
TEST_F(PromptsTest, BeepRingsCountTimesWithPausesBetween) {
  struct Case {
    int count, bells;
    std::vector<int> pauses;
  } cases[] = {
      {3, 3, {50, 50}}, {2, 2, {50}}, {1, 1, {}}, {0, 1, {}}, {-7, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    host::ScriptedTerminal local;
    host::Console console(local);
    Mark(console);
    console.MoveCursor(4, 2);
    Beep(console, c.count);
    EXPECT_EQ(local.Bells(), c.bells);
    EXPECT_EQ(local.Pauses(), c.pauses);
    EXPECT_EQ(console.CursorColumn(), 4);  // the bell writes nothing
    EXPECT_EQ(console.CursorRow(), 2);
    for (const Cell& cell : console.Screen().cells) ASSERT_EQ(cell, kMarker);
  }
}

TEST_F(PromptsTest, ToggleCursorTwiceGivesBackTheCursorOfBefore) {
  CursorState cursor;
  ASSERT_TRUE(con.CursorVisible());
  ToggleCursor(con, cursor);
  EXPECT_FALSE(con.CursorVisible());
  EXPECT_FALSE(cursor.CursorVisible);
  ToggleCursor(con, cursor);
  EXPECT_TRUE(con.CursorVisible());
  EXPECT_TRUE(cursor.CursorVisible);

  // A cursor that was already hidden stays hidden after the pair.
  con.SetCursorVisible(false);
  // The pair depends on the flag being true here, as the first pair left it; the first call then
  // remembers that the console's cursor was hidden.
  ToggleCursor(con, cursor);
  EXPECT_FALSE(con.CursorVisible());
  ToggleCursor(con, cursor);
  EXPECT_FALSE(con.CursorVisible());
  // The flag tells which half of the pair comes next, not what is on the screen: it is true again
  // although the console's cursor is still hidden.
  EXPECT_TRUE(cursor.CursorVisible);
}

}  // namespace
}  // namespace lexigrid
