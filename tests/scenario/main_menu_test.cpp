// The main menu, the banner, the colour toggle and quitting, run as a whole program
// on the scripted back end.

#include <string>

#include "common/cp437.h"
#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

std::string Glyphs(const host::ScreenBuffer& screen, int row) {
  return host::Cp437ToUtf8Glyphs(screen.RowText(row - 1));
}

// A menu row: 21 blanks, the frame's left edge, the interior text padded to 36
// columns, the right edge, 21 blanks.
std::string MenuRow(const std::string& interior) {
  std::string padded = interior + std::string(36 - interior.size(), ' ');
  return std::string(21, ' ') + "\u2551" + padded + "\u2551" + std::string(21, ' ');
}

std::string Repeat(const char* glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

std::string StoredBlock(const std::string& title, const std::string& fileName) {
  PuzzleState state;
  state.Title = title;
  state.FileName = fileName;
  return EncodeStateBlock(state);
}

class MainMenuTest : public LexigridRun {};

TEST_F(MainMenuTest, FreshStartShowsTheShortMenuCellForCell) {
  PastBanner();
  terminal.Key('x');
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& menu = Wait(1);

  EXPECT_EQ(Glyphs(menu, 1), std::string(80, ' '));
  EXPECT_EQ(Glyphs(menu, 2), std::string(21, ' ') + "\u2554" + Repeat("\u2550", 8) + " Lexigrid Main Menu " +
                                 Repeat("\u2550", 8) + "\u2557" + std::string(21, ' '));
  const char* interior[] = {"",
                            "  Puzzle:  ",
                            "  File:    ",
                            "  Printer: Draft",
                            "",
                            "  SELECTIONS",
                            "    Define new puzzle.",
                            "    Edit current puzzle.",
                            "    Load saved puzzle from disk.",
                            "    Make printer/format selection.",
                            "    Name or rename current puzzle.",
                            "    Toggle color on/off.",
                            "    View program text file.",
                            "    X - quit.",
                            "",
                            "  SELECT > ",
                            "",
                            "",
                            "",
                            "",
                            ""};
  for (int i = 0; i < 21; ++i) EXPECT_EQ(Glyphs(menu, i + 3), MenuRow(interior[i])) << "row " << i + 3;
  EXPECT_EQ(Glyphs(menu, 24),
            std::string(21, ' ') + "\u255A" + Repeat("\u2550", 36) + "\u255D" + std::string(21, ' '));
  EXPECT_EQ(menu.cursorColumn + 1, 34);
  EXPECT_EQ(menu.cursorRow + 1, 18);

  // Colour: frame on black, caption bright, interior on blue.
  EXPECT_EQ(At(menu, 22, 2).attr, 0x07);
  EXPECT_EQ(At(menu, 31, 2).attr, 0x0F);
  EXPECT_EQ(At(menu, 57, 21).attr, 0x10);
  // "Puzzle:" in the normal attribute, what follows in the highlight one.
  EXPECT_EQ(At(menu, 23, 4).attr, 0x17);
  EXPECT_EQ(At(menu, 25, 4).attr, 0x17);
  EXPECT_EQ(At(menu, 32, 4).attr, 0x1F);
  EXPECT_EQ(At(menu, 34, 6).attr, 0x1F);  // "Draft"
  EXPECT_EQ(At(menu, 25, 8).attr, 0x1F);  // "SELECTIONS"
  // Menu lines: indent and first letter highlighted, the rest normal.
  EXPECT_EQ(At(menu, 23, 9).attr, 0x1F);
  EXPECT_EQ(At(menu, 27, 9).attr, 0x1F);
  EXPECT_EQ(At(menu, 28, 9).attr, 0x17);
  EXPECT_EQ(At(menu, 25, 18).attr, 0x1F);
  EXPECT_EQ(At(menu, 40, 18).attr, 0x1F);  // the cleared rest of the prompt row
  EXPECT_EQ(At(menu, 5, 5).attr, 0x00);    // outside the menu: cleared after the banner
}

class MonochromeMenuTest : public LexigridRun {
 protected:
  MonochromeMenuTest() : LexigridRun(host::kEquipmentMonochrome) {}
};

TEST_F(MonochromeMenuTest, MonochromeUsesPlainAttributesUntilToggled) {
  PastBanner();
  terminal.Type("tx");
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& mono = Wait(1);
  EXPECT_EQ(At(mono, 57, 21).attr, 0x00);
  EXPECT_EQ(At(mono, 25, 4).attr, 0x07);
  EXPECT_EQ(At(mono, 32, 4).attr, 0x0F);
  EXPECT_EQ(At(mono, 23, 9).attr, 0x0F);
  EXPECT_EQ(At(mono, 28, 9).attr, 0x07);
  EXPECT_EQ(At(mono, 31, 2).attr, 0x0F);

  const host::ScreenBuffer& colour = Wait(2);  // after T
  EXPECT_EQ(At(colour, 57, 21).attr, 0x10);
  EXPECT_EQ(At(colour, 28, 9).attr, 0x17);
  EXPECT_EQ(Glyphs(colour, 9), Glyphs(mono, 9));
}

TEST_F(MainMenuTest, ToggleTwiceGivesTheStartingMode) {
  PastBanner();
  terminal.Type("ttx");
  ASSERT_TRUE(Run());
  EXPECT_EQ(At(Wait(1), 57, 21).attr, 0x10);
  EXPECT_EQ(At(Wait(2), 57, 21).attr, 0x00);
  EXPECT_EQ(At(Wait(3), 57, 21).attr, 0x10);
}

TEST_F(MainMenuTest, LongTitleKeepsItsLastCharacter) {
  struct Case {
    std::string title;
    std::string shown;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", "  Puzzle:  ABCDEFGHIJKLMNOPQRSTUVY"},  // 25: first 22 and the 25th
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", "  Puzzle:  ABCDEFGHIJKLMNOPQRSTUV4"},  // 40: the 31st
      {"SHORT", "  Puzzle:  SHORT"},
  };
  for (const Case& c : cases) {
    // The stored title is shown only with a file name that the quiet reload finds.
    host::test_support::ScratchDir::WriteBytes("T.XWD", testing::XwdRecord('D', 1, 1, 3, "ABC", ""));
    settings.stored = StoredBlock(c.title, "T.XWD");
    terminal = host::ScriptedTerminal();
    PastBanner();
    terminal.Key('x');
    ASSERT_TRUE(Run());
    // The file holds no header, so the stored title stays.
    EXPECT_EQ(Glyphs(Wait(1), 4), MenuRow(c.shown)) << c.title;
    EXPECT_EQ(Glyphs(Wait(1), 5), MenuRow("  File:    T.XWD"));
  }
}

TEST_F(MainMenuTest, KeySetsFollowTheWordLists) {
  // With no words, C P S W are refused silently: the one menu sees all five keys.
  PastBanner();
  terminal.Type("cpswx");
  ASSERT_TRUE(Run());
  EXPECT_EQ(terminal.Waits().size(), 6u);  // banner and one menu that saw five keys
  EXPECT_EQ(terminal.Bells(), 0);
}

TEST_F(MainMenuTest, ExtendedKeysAreJudgedByTheirScanCode) {
  // Right arrow is 0 then 77 ('M'): the zero is refused, 77 selects the printer
  // command, answered with 2.  F1 (59, ';') selects nothing.
  PastBanner();
  terminal.Extended(59).Extended(77).Key('2').Key('x');
  ASSERT_TRUE(Run());
  // Only the zeros wait: the scan codes are already there.  Banner, 0 (F1),
  // 0 (Right), the printer choice, then the menu shown anew for X.
  EXPECT_EQ(terminal.Waits().size(), 5u);
  EXPECT_EQ(session->state.Printer, 2);
}

TEST_F(MainMenuTest, QuitWithoutChangesAsksNothingAndStoresTheBlock) {
  PastBanner();
  terminal.Key('X');
  ASSERT_TRUE(Run());
  EXPECT_EQ(exitStatus, 0);
  ASSERT_TRUE(settings.stored.has_value());
  EXPECT_EQ(settings.stored->size(), 227u);
  // The screen is cleared in bright white on black at the end.
  EXPECT_EQ(session->con.Screen().At(40, 12).ch, ' ');
  EXPECT_EQ(session->con.Screen().At(40, 12).attr, 0x0F);
}

// A modified puzzle asks twice; anything but y at either question goes back.
TEST_F(MainMenuTest, QuitQuestionsOnAModifiedPuzzle) {
  struct Case {
    const char* keys;  // after the rename
    int menusAfterRename;
  } cases[] = {
      {"xnxyy", 2},     // n at the first question, then y y
      {"x\x1bxyy", 2},  // Esc at the first question
      {"xyn"
       "xy\x1b"
       "xyy",
       3},  // n, then Esc, at the second question
  };
  for (const Case& c : cases) {
    settings.stored.reset();
    terminal = host::ScriptedTerminal();
    PastBanner();
    terminal.Type("nNEW\r");  // rename: the puzzle is now modified
    terminal.Type(c.keys);
    ASSERT_TRUE(Run()) << c.keys;
    EXPECT_EQ(exitStatus, 0);
    ASSERT_TRUE(settings.stored.has_value());
    PuzzleState stored;
    DecodeStateBlock(*settings.stored, stored);
    EXPECT_EQ(stored.Title, "NEW");
  }
}

TEST_F(MainMenuTest, QuitConfirmationWindow) {
  PastBanner();
  terminal.Type("nNEW\rxyy");
  ASSERT_TRUE(Run());
  // The wait at the first question.
  const host::ScreenBuffer& ask = Wait(-2);
  EXPECT_EQ(Glyphs(ask, 10), std::string(8, ' ') + "\u2554" + Repeat("\u2550", 26) + " Lexigrid " +
                                 Repeat("\u2550", 26) + "\u2557" + std::string(8, ' '));
  EXPECT_EQ(Row(ask, 12).substr(9, 43), "  Quit without saving current puzzle (y|n)?");
  EXPECT_EQ(At(ask, 12, 12).attr, 0x4F);
  EXPECT_EQ(At(ask, 60, 12).attr, 0x40);
  const host::ScreenBuffer& sure = Wait(-1);
  EXPECT_EQ(Row(sure, 14).substr(9, 21), "  Are you sure (y|n)?");
}

TEST_F(MainMenuTest, StoredSettingsCarryOverAndDamagedFieldsGetFreshValues) {
  PuzzleState saved;
  saved.Title = "KEPT";
  saved.FileName = "";
  saved.Printer = 3;
  saved.Size = 15;
  std::string block = EncodeStateBlock(saved);
  PastBanner();
  terminal.Key('x');
  settings.stored = block;
  ASSERT_TRUE(Run());
  EXPECT_EQ(Glyphs(Wait(1), 6), MenuRow("  Printer: HPL small"));
  EXPECT_EQ(Glyphs(Wait(1), 4), MenuRow("  Puzzle:  "));  // no file name: no title
  EXPECT_EQ(session->state.Size, 15);

  // A damaged block: printer 9 and a title length of 200 fall back to fresh values.
  block[178] = 9;
  block[1] = static_cast<char>(200);
  settings.stored = block;
  terminal = host::ScriptedTerminal();
  PastBanner();
  terminal.Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(Glyphs(Wait(1), 6), MenuRow("  Printer: Draft"));

  // Garbage of the wrong length never crashes.
  settings.stored = std::string(5, '\xff');
  terminal = host::ScriptedTerminal();
  PastBanner();
  terminal.Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(Glyphs(Wait(1), 6), MenuRow("  Printer: Draft"));
}

TEST_F(MainMenuTest, BannerShowsLogoNoticeAndPrompt) {
  PastBanner();
  terminal.Key('x');
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& banner = Wait(0);
  EXPECT_EQ(Glyphs(banner, 23).substr(26, 29), " Press any key to proceed... ");
  EXPECT_EQ(At(banner, 27, 23).attr, 0x70);
  EXPECT_FALSE(banner.cursorVisible);
  EXPECT_EQ(Glyphs(banner, 14).substr(53, 8), "   V3.0b");
  EXPECT_EQ(At(banner, 20, 14).attr, 0x0F);
  // The logo panels: grey on the left, red on the right, shade strokes.
  EXPECT_EQ(At(banner, 20, 6).attr, 0x70);
  EXPECT_EQ(At(banner, 34, 6).attr, 0x40);
  EXPECT_EQ(At(banner, 23, 7).ch, 0xB2);
  EXPECT_TRUE(Wait(1).cursorVisible);
}

}  // namespace
}  // namespace lexigrid::testing
