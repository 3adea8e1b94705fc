// Defining and renaming a puzzle through the main menu's D and N.

#include <string>
#include <vector>

#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

class DefinePuzzleTest : public LexigridRun {
 protected:
  // Starts with a puzzle of size 15 holding one across and one down word, reloaded
  // quietly from OLD.XWD.
  void StartWithWords() {
    host::test_support::ScratchDir::WriteBytes("OLD.XWD", XwdHeader(15, "OLD TITLE") +
                                                              XwdRecord('A', 1, 1, 3, "CAT", "Pet") +
                                                              XwdRecord('D', 1, 1, 3, "COW", "Cattle"));
    PuzzleState stored;
    stored.FileName = "OLD.XWD";
    settings.stored = EncodeStateBlock(stored);
  }
};

TEST_F(DefinePuzzleTest, DialogTextAndPrompt) {
  PastBanner();
  terminal.Type("d\rx");
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& ask = Wait(2);
  // The dialog window (11,7)-(70,19): interior from column 12, row 8.
  EXPECT_EQ(Row(ask, 9).substr(11, 58), "  At the prompt enter new title up to 40 characters long  ");
  EXPECT_EQ(Row(ask, 10).substr(11, 56), "  or <Enter> to abort). Name will be truncated as needed");
  EXPECT_EQ(Row(ask, 11).substr(11, 47), "  to fit available space on subsequent screens.");
  EXPECT_EQ(Row(ask, 13).substr(11, 5), "  >> ");
  EXPECT_EQ(At(ask, 14, 9).attr, 0x17);
  EXPECT_EQ(At(ask, 14, 13).attr, 0x1F);
  EXPECT_EQ(ask.cursorColumn + 1, 17);
  EXPECT_EQ(ask.cursorRow + 1, 13);
}

TEST_F(DefinePuzzleTest, EveryPathChangesWhatItShould) {
  struct Case {
    const char* name;
    const char* keys;  // after the menu's letter
    char letter;
    const char* title;
    bool modified;
    const char* fileName;
    int size;
    bool wordsKept;
  } cases[] = {
      {"empty entry, D", "\r", 'd', "OLD TITLE", false, "OLD.XWD", 15, true},
      {"empty entry, N", "\r", 'n', "OLD TITLE", false, "OLD.XWD", 15, true},
      {"rename", "NEW\r", 'n', "NEW", true, "OLD.XWD", 15, true},
      {"zap declined", "NEW\rn", 'd', "NEW", true, "OLD.XWD", 15, true},
      {"zap declined by Esc", "NEW\r\x1b", 'd', "NEW", true, "OLD.XWD", 15, true},
      {"zap confirmed", "NEW\ry17\r", 'd', "NEW", false, "", 17, false},
      {"sizes refused until valid", "NEW\rY12\r24\rab\r13 \r\r+13\r", 'd', "NEW", false, "", 13, false},
      {"leading blanks", "NEW\ry   20\r", 'd', "NEW", false, "", 20, false},
      {"huge size", "NEW\ry99999999999\r$17\r", 'd', "NEW", false, "", 23, false},
      {"blanks only title", "   \r", 'n', "   ", true, "OLD.XWD", 15, true},
      {"fifty characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWX\r", 'n',
       "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN", true, "OLD.XWD", 15, true},
  };
  for (const Case& c : cases) {
    terminal = host::ScriptedTerminal();
    StartWithWords();
    PastBanner();
    terminal.Key(static_cast<std::uint8_t>(c.letter)).Type(c.keys);
    // Quit: a modified puzzle asks twice.
    terminal.Type(c.modified ? "xyy" : "x");
    ASSERT_TRUE(Run()) << c.name;
    const PuzzleState& st = session->state;
    EXPECT_EQ(st.Title, c.title) << c.name;
    EXPECT_EQ(st.Modified, c.modified) << c.name;
    EXPECT_EQ(st.FileName, c.fileName) << c.name;
    EXPECT_EQ(st.Size, c.size) << c.name;
    EXPECT_EQ(!st.DownList.Empty(), c.wordsKept) << c.name;
    // The length is copied when a title is typed; a reload leaves the one of the
    // start-up title ("UNTITLED").
    EXPECT_EQ(st.TitleLength, c.modified || !c.wordsKept ? static_cast<int>(std::string(c.title).size()) : 8)
        << c.name;
  }
}

TEST_F(DefinePuzzleTest, SizePromptIsErasedAndAskedAgain) {
  PastBanner();
  terminal.Type("dNEW\ry").Type("12\r").Type("14\r").Key('x');
  ASSERT_TRUE(Run());
  // At the first size prompt and after the refused 12 (each typed key is a wait:
  // the menu is the last, then "\r", "4", "1", "\r", "2", "1").
  for (int wait : {-7, -4}) {
    const host::ScreenBuffer& ask = Wait(wait);
    EXPECT_EQ(Row(ask, 17).substr(11, 56), "  Current puzzle size: 21 by 21 - new size (13..23):    ")
        << wait;
    EXPECT_EQ(ask.cursorColumn + 1, 12 + 53) << wait;
    EXPECT_EQ(ask.cursorRow + 1, 17) << wait;
  }
  EXPECT_EQ(Row(Wait(-7), 15).substr(11, 33), "  Zap the current puzzle (y|n)?  ");
  // After the zap the menu shows no file name, no list lines and no save line.
  const host::ScreenBuffer& menu = Wait(-1);
  EXPECT_EQ(Row(menu, 5).substr(22, 14), "  File:       ");
  EXPECT_EQ(Row(menu, 9).substr(22, 22), "    Define new puzzle.");
  EXPECT_EQ(Row(menu, 16).substr(22, 13), "    X - quit.");
  EXPECT_EQ(session->state.Size, 14);
}

// A refused size whose echo wrapped past the window's right edge, or made the window
// scroll, is erased whole: the prompt comes back clean, right behind its text, and
// stays there when the same entry is refused again.
TEST_F(DefinePuzzleTest, RefusedSizeIsErasedWhereverItsEchoWent) {
  const std::string kPrompt = "  Current puzzle size: 21 by 21 - new size (13..23): ";
  // The dialog's interior: columns 12 to 69, rows 8 to 18.
  auto interior = [](const host::ScreenBuffer& screen) {
    std::vector<std::string> rows;
    for (int row = 8; row <= 18; ++row) rows.push_back(Row(screen, row).substr(11, 58));
    return rows;
  };
  struct Case {
    const char* name;
    std::string title;  // typed at the title prompt
    std::string size;   // a refused entry, typed twice
    int moved;          // rows the prompt moved up with the first refusal
  } cases[] = {
      {"short entry", "NEW", "12\r", 0},
      {"entry wrapping past the edge", "NEW", "123456\r", 1},
      {"entry scrolling the window twice", "NEW", std::string(70, '9') + "\r", 2},
      {"prompt on the last row", std::string(54, 'T'), "12\r", 1},
      {"wrapped and rubbed out on the last row", std::string(54, 'T'), "123456\b\b\b\b\b\b\r", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal = host::ScriptedTerminal();
    settings.stored.reset();  // size 21 at every start
    PastBanner();
    terminal.Key('d').Type(c.title).Type("\ry").Type(c.size).Type(c.size).Type("14\r").Key('x');
    ASSERT_TRUE(Run());
    // From the end: the menu, then the three keys of "14\r", then the two refusals.
    const int keys = static_cast<int>(c.size.size());
    const host::ScreenBuffer& asked = Wait(-4 - 2 * keys);
    const host::ScreenBuffer& once = Wait(-4 - keys);
    const host::ScreenBuffer& twice = Wait(-4);

    const std::vector<std::string> before = interior(asked);
    const int promptRow = asked.cursorRow + 1;
    ASSERT_EQ(before[static_cast<std::size_t>(promptRow - 8)], kPrompt + "     ");
    ASSERT_EQ(asked.cursorColumn + 1, 12 + 53);
    // The dialog as it was, moved up by the scroll, with blank rows below.
    std::vector<std::string> expected(before.begin() + c.moved, before.end());
    expected.resize(before.size(), std::string(58, ' '));
    EXPECT_EQ(interior(once), expected);
    EXPECT_EQ(once.cursorColumn + 1, 12 + 53);
    EXPECT_EQ(once.cursorRow + 1, promptRow - c.moved);
    EXPECT_EQ(interior(twice), expected);
    EXPECT_EQ(twice.cursorColumn + 1, 12 + 53);
    EXPECT_EQ(twice.cursorRow + 1, promptRow - c.moved);
    EXPECT_EQ(session->state.Size, 14);
  }
}

}  // namespace
}  // namespace lexigrid::testing
