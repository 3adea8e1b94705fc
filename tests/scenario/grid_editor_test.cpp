// The grid editor through the main menu's E: its screen for every kind of size,
// the cursor and its speeds, the keys it ignores or replaces, the symmetry guides
// and a damaged puzzle drawn without a fault.

#include <string>
#include <vector>

#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/editor_run.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

using host::test_support::ScratchDir;

using GridEditorTest = EditorRun;

TEST_F(GridEditorTest, ScreenForEverySizeKind) {
  const std::string title = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  struct Case {
    int size;
    int panelLeft;
    std::size_t titleChars;
  } cases[] = {{13, 41, 39}, {19, 41, 39}, {20, 43, 37}, {23, 49, 31}};
  for (const Case& c : cases) {
    Restart();
    StartWith(c.size, "", title);
    terminal.Type("\rx");
    ASSERT_TRUE(Run()) << c.size;
    const host::ScreenBuffer& screen = Wait(2);
    const std::vector<std::string> panel = {
        "Lexigrid EDITOR V3.0b",
        "",
        title.substr(0, c.titleChars),
        std::to_string(c.size) + "x" + std::to_string(c.size),
        "",
        "Active keys (set NumLock):",
        "\x18\x19\x1A\x1B: move cursor.",
        "   +: insert new word.",
        "   -: rubout word (move list).",
        "   *: get word from move list.",
        "1..8: adjust cursor speed.",
        "   9: lateral symmetry toggle.",
        "   0: diagonal symmetry toggle.",
        "   /: word brightness toggle.",
        "Beep: move/function invalid.",
        "",
        "Use <Enter> to leave editor.",
        "",
        "",
    };
    const std::size_t width = static_cast<std::size_t>(81 - c.panelLeft);
    for (std::size_t line = 0; line < panel.size(); ++line) {
      const std::string expected = panel[line] + std::string(width - panel[line].size(), ' ');
      EXPECT_EQ(Row(screen, static_cast<int>(line) + 2).substr(static_cast<std::size_t>(c.panelLeft - 1)),
                expected)
          << "size " << c.size << " panel line " << line + 1;
    }
    EXPECT_EQ(At(screen, c.panelLeft, 2).attr, kNormal) << c.size;
    EXPECT_EQ(At(screen, c.panelLeft, 4).attr, kHigh) << c.size;
    EXPECT_EQ(At(screen, c.panelLeft, 5).attr, kHigh) << c.size;
    EXPECT_EQ(At(screen, c.panelLeft, 7).attr, kNormal) << c.size;
    EXPECT_EQ(session->state.PanelArea.PromptRow, 19) << c.size;

    // Row 1 blank; every cell "-" after a blank separator; the spare row blank.
    const int left = GridLeft(c.size);
    EXPECT_EQ(Row(screen, 1), std::string(80, ' ')) << c.size;
    std::string cells;
    for (int i = 0; i < c.size; ++i) cells += " -";
    for (int row = 1; row <= c.size; ++row) {
      EXPECT_EQ(Row(screen, row + 1).substr(static_cast<std::size_t>(left - 1), cells.size()), cells)
          << "size " << c.size << " row " << row;
      EXPECT_EQ(CellAt(screen, c.size, row, 1).attr, kNormal);
    }
    if (c.size < 23) {
      EXPECT_EQ(Row(screen, c.size + 2).substr(static_cast<std::size_t>(left - 1), cells.size()),
                std::string(cells.size(), ' '))
          << c.size;
    }
    // The cursor starts on the centre cell, and shows.
    const int home = (c.size + 1) / 2;
    EXPECT_EQ(CursorCell(screen, c.size), std::make_pair(home, home)) << c.size;
    EXPECT_TRUE(screen.cursorVisible) << c.size;
  }
}

TEST_F(GridEditorTest, CursorSpeedsAndRefusedMoves) {
  struct Case {
    const char* name;
    int size;
    std::vector<std::uint8_t> keys;  // extended keys for the arrows, others as typed
    int row, col;                    // where the cursor ends
    int bells;
  } cases[] = {
      {"speed 3 up twice, a third refused", 15, {'3', kUp, kUp, kUp}, 2, 8, 1},
      {"speed 8 in a size 13: every arrow refused", 13, {'8', kUp, kDown, kLeft, kRight}, 7, 7, 4},
      {"speed 1 right, down", 15, {kRight, kDown, kDown}, 10, 9, 0},
      {"left to the edge, one more refused", 13, {'6', kLeft, kLeft}, 7, 1, 1},
      {"the capital letters move like the arrows", 15, {'H', 'P', 'P', 'K', 'M', 'M'}, 9, 9, 0},
      {"ignored keys: no bell, no move", 15, {'z', ' ', 'e', 27, 9}, 8, 8, 0},
      {"speed 7 from the centre of 15 reaches both edges", 15, {'7', kDown, kRight, kUp, kUp}, 1, 15, 0},
  };
  for (const Case& c : cases) {
    Restart();
    StartWith(c.size);
    Press(c.keys);
    terminal.Type("\rx");
    ASSERT_TRUE(Run()) << c.name;
    EXPECT_EQ(CursorCell(LastEditorScreen(), c.size), std::make_pair(c.row, c.col)) << c.name;
    EXPECT_EQ(terminal.Bells(), c.bells) << c.name;
    EXPECT_FALSE(session->state.Modified) << c.name;
  }
}

TEST_F(GridEditorTest, SpeedLastsForTheRunAndThePositionDoesNot) {
  StartWith(15);
  terminal.Type("5").Extended(kRight).Type("\r");
  terminal.Type("e").Extended(kUp).Type("\rx");
  ASSERT_TRUE(Run());
  // The second editor starts at the centre again and moves five rows at once.
  EXPECT_EQ(CursorCell(LastEditorScreen(), 15), std::make_pair(3, 8));
  EXPECT_EQ(session->speed.RowStep, 5);
  EXPECT_EQ(session->speed.ColStep, 10);
}

TEST_F(GridEditorTest, AKeyAlreadyWaitingReplacesTheOneRead) {
  // Left, with Right typed ahead of it: only Right acts.
  StartWith(15);
  terminal.Type("K").TypeAhead("M").Type("\rx");
  ASSERT_TRUE(Run());
  EXPECT_EQ(CursorCell(LastEditorScreen(), 15), std::make_pair(8, 9));

  // The same two keys typed one at a time both act.
  Restart();
  StartWith(15);
  terminal.Type("KM\rx");
  ASSERT_TRUE(Run());
  EXPECT_EQ(CursorCell(LastEditorScreen(), 15), std::make_pair(8, 8));
}

TEST_F(GridEditorTest, WordsDrawnInListOrderHeaderSkipped) {
  // A later word's letters replace earlier ones where they cross; the down list
  // comes after the across list.
  StartWith(15, XwdRecord('A', 2, 3, 4, "WORD", "") + XwdRecord('D', 3, 2, 3, "XYZ", ""));
  terminal.Type("\rx");
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& screen = Wait(2);
  EXPECT_EQ(GridRow(screen, 15, 1), "---------------");
  EXPECT_EQ(GridRow(screen, 15, 2), "--X------------");
  EXPECT_EQ(GridRow(screen, 15, 3), "-WYRD----------");
  EXPECT_EQ(GridRow(screen, 15, 4), "--Z------------");
  EXPECT_EQ(CellAt(screen, 15, 3, 2).attr, kHigh);
  // The separator after an across letter takes the word's attribute too.
  EXPECT_EQ(At(screen, GridLeft(15) + 4, 4).attr, kHigh);
  EXPECT_EQ(At(screen, GridLeft(15) + 4, 4).ch, ' ');
}

TEST_F(GridEditorTest, BrightnessToggle) {
  StartWith(15, XwdRecord('A', 1, 1, 3, "CAT", ""));
  terminal.Type("/\rx");
  ASSERT_TRUE(Run());
  EXPECT_EQ(CellAt(Wait(2), 15, 1, 1).attr, kHigh);
  EXPECT_EQ(CellAt(Wait(3), 15, 1, 1).attr, kNormal);
  EXPECT_EQ(CellAt(Wait(3), 15, 1, 1).ch, 'C');
  EXPECT_FALSE(session->state.BrightWords);
  EXPECT_FALSE(session->state.Modified);
  // The flag goes with the stored block.
  PuzzleState next;
  DecodeStateBlock(*settings.stored, next);
  EXPECT_FALSE(next.BrightWords);
}

TEST_F(GridEditorTest, SymmetryMarks) {
  const std::string words = XwdRecord('A', 1, 1, 3, "CAT", "") + XwdRecord('D', 2, 3, 3, "DOG", "");
  // Rows of the grid after the toggle key, "." for rows not listed as expected.
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::pair<int, std::string>> rows;
    bool diagonal, lateral;
  } cases[] = {
      {"diagonal",
       "0",
       {{1, "CAT------------"},
        {3, "-D-------------"},
        {5, "-G-------------"},
        {11, "-------------+-"},
        {13, "-------------+-"},
        {14, "---------------"},
        {15, "------------+++"}},
       true,
       false},
      {"lateral",
       "9",
       {{1, "CAT---------+++"}, {3, "-D-----------+-"}, {5, "-G-----------+-"}, {15, "---------------"}},
       false,
       true},
      {"lateral switched on turns diagonal off",
       "09",
       {{1, "CAT---------+++"}, {11, "---------------"}, {15, "---------------"}},
       false,
       true},
      {"diagonal switched off again leaves no mark",
       "00",
       {{1, "CAT------------"}, {15, "---------------"}},
       false,
       false},
  };
  for (const Case& c : cases) {
    Restart();
    StartWith(15, words);
    terminal.Type(c.keys).Type("\rx");
    ASSERT_TRUE(Run()) << c.name;
    const host::ScreenBuffer& screen = LastEditorScreen();
    for (const auto& [row, text] : c.rows)
      EXPECT_EQ(GridRow(screen, 15, row), text) << c.name << " row " << row;
    EXPECT_EQ(session->state.DiagonalSym, c.diagonal) << c.name;
    EXPECT_EQ(session->state.LateralSym, c.lateral) << c.name;
    EXPECT_FALSE(session->state.Modified) << c.name;
    // The marks are drawn, never kept as letters of the grid.
    for (std::uint8_t ch : session->state.EditGrid) EXPECT_NE(ch, '+') << c.name;
  }
}

TEST_F(GridEditorTest, AWordSymmetricToItselfHasNoMarksAndLettersTakeNone) {
  // Five letters from column 6 of the middle row of 15, and a down word from the
  // across word's last letter, whose images under both modes start on its first.
  StartWith(15, XwdRecord('A', 6, 8, 5, "LEVEL", "") + XwdRecord('D', 10, 8, 3, "LAB", ""), "T",
            [](PuzzleState& s) { s.DiagonalSym = true; });
  terminal.Type("9\rx");
  ASSERT_TRUE(Run());
  const std::vector<std::string> diagonal = {"-----+---------", "-----+---------", "-----LEVEL-----",
                                             "---------A-----", "---------B-----"};
  const std::vector<std::string> lateral = {"---------------", "---------------", "-----LEVEL-----",
                                            "-----+---A-----", "-----+---B-----"};
  for (int row = 6; row <= 10; ++row) {
    EXPECT_EQ(GridRow(Wait(2), 15, row), diagonal[static_cast<std::size_t>(row - 6)]) << row;
    EXPECT_EQ(GridRow(Wait(3), 15, row), lateral[static_cast<std::size_t>(row - 6)]) << row;
  }
  EXPECT_EQ(CellAt(Wait(3), 15, 9, 6).attr, kHigh);
}

TEST_F(GridEditorTest, DamagedPuzzlesDrawInsideTheGridOnly) {
  struct Case {
    const char* name;
    int headerSize;
    int size;
    std::string records;
    std::vector<std::pair<int, std::string>> rows;
  } cases[] = {
      {"size 0 in the header", 0, 13, XwdRecord('A', 1, 1, 3, "ABC", ""), {{1, "ABC----------"}}},
      {"size 5 in the header",
       5,
       13,
       XwdRecord('D', 13, 11, 3, "ABC", ""),
       {{11, "------------A"}, {13, "------------C"}}},
      {"size 200 in the header", 200, 23, "", {{23, std::string(23, '-')}}},
      {"words past the right and bottom edges",
       13,
       13,
       XwdRecord('A', 11, 13, 5, "ABCDE", "") + XwdRecord('D', 1, 12, 5, "VWXYZ", "") +
           XwdRecord('A', 14, 2, 3, "OUT", "") + XwdRecord('D', 2, 40, 3, "OUT", "") +
           XwdRecord('A', 250, 250, 9, "FARAWAYXX", ""),
       {{12, "V------------"}, {13, "W---------ABC"}, {2, "-------------"}}},
      {"a length beyond the word's letters",
       13,
       13,
       XwdRecord('A', 1, 2, 200, "AB", ""),
       {{2, std::string("AB") + std::string(11, '\0')}}},
      {"column 0 and row 0 in words after the header",
       13,
       13,
       XwdRecord('A', 0, 3, 3, "XYZ", "") + XwdRecord('D', 4, 0, 3, "PQR", ""),
       {{1, "---Q---------"}, {2, "---R---------"}, {3, "YZ-----------"}}},
  };
  for (const Case& c : cases) {
    for (int mode = 0; mode < 3; ++mode) {
      Restart();
      ScratchDir::WriteBytes("PUZ.XWD", XwdHeader(static_cast<std::uint8_t>(c.headerSize), "T") + c.records);
      PuzzleState stored;
      stored.FileName = "PUZ.XWD";
      stored.DiagonalSym = mode == 1;
      stored.LateralSym = mode == 2;
      settings.stored = EncodeStateBlock(stored);
      PastBanner();
      terminal.Type("e\rx");
      ASSERT_TRUE(Run()) << c.name;
      EXPECT_EQ(session->state.Size, c.size) << c.name;
      const host::ScreenBuffer& screen = Wait(2);
      if (mode == 0) {
        for (const auto& [row, text] : c.rows)
          EXPECT_EQ(GridRow(screen, c.size, row), text) << c.name << " row " << row;
      }
      // Nothing lands outside the grid: row 1, the spare row, the columns beside
      // the grid and the panel's first line are as an empty puzzle leaves them.
      const int left = GridLeft(c.size);
      const std::size_t width = static_cast<std::size_t>(2 * c.size);
      EXPECT_EQ(Row(screen, 1), std::string(80, ' ')) << c.name;
      for (int row = 2; row <= 25; ++row) {
        const std::string text = Row(screen, row);
        EXPECT_EQ(text.substr(0, static_cast<std::size_t>(left - 1)),
                  std::string(static_cast<std::size_t>(left - 1), ' '))
            << c.name << " row " << row;
        const std::size_t panelLeft = static_cast<std::size_t>(session->state.PanelArea.Left - 1);
        const std::size_t gap = panelLeft - (static_cast<std::size_t>(left - 1) + width);
        EXPECT_EQ(text.substr(static_cast<std::size_t>(left - 1) + width, gap), std::string(gap, ' '))
            << c.name << " row " << row;
        if (row == c.size + 2) {
          // The spare row holds at most the separator after a last-column letter.
          EXPECT_EQ(text.substr(static_cast<std::size_t>(left), width - 1), std::string(width - 1, ' '))
              << c.name;
        }
      }
      EXPECT_EQ(Row(screen, 2).substr(session->state.PanelArea.Left - 1u, 21), "Lexigrid EDITOR V3.0b")
          << c.name;
    }
  }
}

}  // namespace
}  // namespace lexigrid::testing
