#include "crossword/screen/window_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scripted_terminal.h"
#include "crossword/screen/colour_mode.h"

namespace lexigrid {
namespace {

using host::Cell;
using host::ConsoleState;

// Glyphs of the two frame sets, for building expected rows.
constexpr char kDoubleTopLeft = '\xC9', kDoubleHorizontal = '\xCD', kDoubleTopRight = '\xBB',
               kDoubleVertical = '\xBA', kDoubleBottomLeft = '\xC8', kDoubleBottomRight = '\xBC';

// A screen where no two neighbouring cells look alike, so that any cell a window
// forgets to give back, or gives back from the wrong place, shows.
Cell PatternCell(int column, int row) {
  return Cell{static_cast<std::uint8_t>(0x21 + (column * 7 + row * 13) % 0xD0),
              static_cast<std::uint8_t>((column * 11 + row * 29) % 256)};
}

struct Rect {
  int left, top, right, bottom;
  bool Contains(int column, int row) const {
    return column >= left && column <= right && row >= top && row <= bottom;
  }
};

class WindowStackTest : public ::testing::Test {
 protected:
  WindowStackTest() {
    for (int r = 1; r <= host::kScreenRows; ++r)
      for (int c = 1; c <= host::kScreenColumns; ++c) At(c, r) = PatternCell(c, r);
    pattern = con.Screen();
  }

  // A screen cell, absolute and 1-based.
  Cell& At(int column, int row) { return con.Screen().At(column - 1, row - 1); }
  // `count` characters of absolute row `row` from absolute column `column`, 1-based.
  std::string Text(int column, int row, int count) const {
    return con.Screen().RowText(row - 1).substr(static_cast<std::size_t>(column - 1),
                                                static_cast<std::size_t>(count));
  }

  // Every cell of the frame `frame` is drawn with `set`: the caption, starting at
  // absolute column `captionColumn`, in titleAttr, every other frame cell in
  // frameAttr.  Cells inside `covered` (another window on top) are not looked at.
  ::testing::AssertionResult HasFrame(Rect frame, const FrameSet& set, const std::string& caption,
                                      int captionColumn, std::uint8_t titleAttr, std::uint8_t frameAttr,
                                      Rect covered = {0, 0, -1, -1}) {
    for (int r = frame.top; r <= frame.bottom; ++r) {
      for (int c = frame.left; c <= frame.right; ++c) {
        if (covered.Contains(c, r)) continue;
        const bool top = r == frame.top, bottom = r == frame.bottom;
        const bool left = c == frame.left, right = c == frame.right;
        Cell want;
        if (top && c >= captionColumn && c < captionColumn + static_cast<int>(caption.size())) {
          want = Cell{static_cast<std::uint8_t>(caption[static_cast<std::size_t>(c - captionColumn)]),
                      titleAttr};
        } else if (top) {
          want = Cell{left ? set[0] : right ? set[2] : set[1], frameAttr};
        } else if (bottom) {
          want = Cell{left ? set[5] : right ? set[7] : set[6], frameAttr};
        } else if (left || right) {
          want = Cell{left ? set[3] : set[4], frameAttr};
        } else {
          continue;  // the interior
        }
        if (At(c, r) != want) {
          return ::testing::AssertionFailure()
                 << "frame cell (" << c << ", " << r << ") holds " << int{At(c, r).ch} << "/"
                 << int{At(c, r).attr} << ", expected " << int{want.ch} << "/" << int{want.attr};
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  // Every cell of `area` holds `cell`.
  ::testing::AssertionResult Filled(Rect area, Cell cell) {
    for (int r = area.top; r <= area.bottom; ++r)
      for (int c = area.left; c <= area.right; ++c)
        if (At(c, r) != cell) return ::testing::AssertionFailure() << "cell (" << c << ", " << r << ")";
    return ::testing::AssertionSuccess();
  }
  // Every cell outside all of `touched` still holds the pattern.
  ::testing::AssertionResult PatternOutside(const std::vector<Rect>& touched) {
    for (int r = 1; r <= host::kScreenRows; ++r) {
      for (int c = 1; c <= host::kScreenColumns; ++c) {
        bool inside = false;
        for (const Rect& t : touched) inside = inside || t.Contains(c, r);
        if (!inside && At(c, r) != PatternCell(c, r))
          return ::testing::AssertionFailure() << "cell (" << c << ", " << r << ") changed";
      }
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult ScreenIsPattern() {
    if (con.Screen().cells == pattern.cells) return ::testing::AssertionSuccess();
    return PatternOutside({});
  }

  host::ScriptedTerminal term;
  host::Console con{term};
  WindowStack windows{con};
  host::ScreenBuffer pattern;
};

TEST_F(WindowStackTest, MainMenuWindowOverTheFullScreenGivesBackEveryCellAndTheConsole) {
  ScreenRecords screens;
  con.SelectWindow(1, 1, 80, 25);
  con.MoveCursor(37, 12);
  con.SetAttr(0x2B);
  const ConsoleState before = con.State();

  windows.OpenWindow(screens.MainMenuWindow);
  // The interior is the text window, cleared with the attribute in force, cursor home.
  EXPECT_EQ(con.State(), (ConsoleState{23, 3, 58, 23, 1, 1, 0x2B}));
  EXPECT_EQ(con.Screen().cursorColumn, 22);
  EXPECT_EQ(con.Screen().cursorRow, 2);
  EXPECT_TRUE(Filled({23, 3, 58, 23}, Cell{' ', 0x2B}));
  // A 38-wide frame centres the 20-character caption from its tenth cell.
  EXPECT_EQ(Text(22, 2, 38), std::string(1, kDoubleTopLeft) + std::string(8, kDoubleHorizontal) +
                                 " Lexigrid Main Menu " + std::string(8, kDoubleHorizontal) +
                                 kDoubleTopRight);
  EXPECT_EQ(Text(22, 24, 38),
            std::string(1, kDoubleBottomLeft) + std::string(36, kDoubleHorizontal) + kDoubleBottomRight);
  EXPECT_TRUE(HasFrame({22, 2, 59, 24}, DoubleFrame, " Lexigrid Main Menu ", 31, 0x0F, 0x07));
  EXPECT_TRUE(PatternOutside({{22, 2, 59, 24}}));
  EXPECT_EQ(windows.Depth(), 1u);

  // The dialog writes, moves the cursor and changes the attribute inside.
  con.SetAttr(0x1F);
  con.WriteLine("  SELECTIONS");
  con.MoveCursor(5, 7);

  windows.CloseWindow();
  EXPECT_TRUE(ScreenIsPattern());
  EXPECT_EQ(con.State(), before);
  EXPECT_TRUE(windows.Empty());

  // With the stack empty a further close leaves screen and console alone.
  windows.CloseWindow();
  EXPECT_TRUE(ScreenIsPattern());
  EXPECT_EQ(con.State(), before);
}

TEST_F(WindowStackTest, LowerWindowIsSingleFramedWhileAnotherLiesOverIt) {
  // Colour attributes that differ from the monochrome ones show which pair is used.
  const WindowDef lower{11, 7, 70, 19, 0x1E, 0x03, 0x0F, 0x07, " Lower ", true};
  const WindowDef upper{30, 12, 60, 22, 0x0F, 0x07, 0x70, 0x0F, " Upper ", false};
  const Rect lowerFrame{11, 7, 70, 19}, upperFrame{30, 12, 60, 22};

  con.SelectWindow(2, 3, 40, 20);
  con.MoveCursor(9, 4);
  con.SetAttr(0x5A);
  const ConsoleState start = con.State();

  windows.OpenWindow(lower);
  // 60 wide, caption of 7: (60 - 7) div 2 + 1 = 27th cell, column 37.
  EXPECT_TRUE(HasFrame(lowerFrame, DoubleFrame, " Lower ", 37, 0x1E, 0x03));
  con.SetAttr(0x4A);
  con.Write("hello");
  con.MoveCursor(5, 3);
  const ConsoleState inLower = con.State();
  EXPECT_EQ(inLower, (ConsoleState{12, 8, 69, 18, 5, 3, 0x4A}));
  host::ScreenBuffer lowerShown = con.Screen();

  windows.OpenWindow(upper);
  // The lower window has single lines, its caption in its frame attribute; the
  // upper one covers its bottom edge from column 30 to 60.
  EXPECT_TRUE(HasFrame(lowerFrame, SingleFrame, " Lower ", 37, 0x03, 0x03, upperFrame));
  EXPECT_EQ(At(11, 7), (Cell{0xDA, 0x03}));
  EXPECT_EQ(At(29, 19), (Cell{0xC4, 0x03}));
  EXPECT_EQ(At(70, 19), (Cell{0xD9, 0x03}));
  // 31 wide, caption of 7: the 13th cell, column 42; monochrome attributes.
  EXPECT_TRUE(HasFrame(upperFrame, DoubleFrame, " Upper ", 42, 0x70, 0x0F));
  EXPECT_EQ(con.State(), (ConsoleState{31, 13, 59, 21, 1, 1, 0x4A}));
  EXPECT_TRUE(Filled({31, 13, 59, 21}, Cell{' ', 0x4A}));
  EXPECT_EQ(Text(12, 8, 5), "hello");
  EXPECT_TRUE(PatternOutside({lowerFrame, upperFrame}));
  EXPECT_EQ(windows.Depth(), 2u);

  con.SetAttr(0x3C);
  con.Write("inside the upper window");

  windows.CloseWindow();
  // The lower window is back as it was, double lines and caption attribute again.
  EXPECT_EQ(con.State(), inLower);
  EXPECT_TRUE(HasFrame(lowerFrame, DoubleFrame, " Lower ", 37, 0x1E, 0x03));
  EXPECT_EQ(con.Screen().cells, lowerShown.cells);
  EXPECT_EQ(windows.Depth(), 1u);

  windows.CloseWindow();
  EXPECT_TRUE(ScreenIsPattern());
  EXPECT_EQ(con.State(), start);
  EXPECT_TRUE(windows.Empty());
}

TEST_F(WindowStackTest, OnlyTheWindowJustBelowTheTopChangesItsFrame) {
  const WindowDef bottom{2, 2, 40, 12, 0x0F, 0x07, 0x0F, 0x07, " A ", false};
  const WindowDef middle{20, 6, 60, 18, 0x0F, 0x07, 0x0F, 0x07, " B ", false};
  const WindowDef top{45, 14, 78, 24, 0x0F, 0x07, 0x0F, 0x07, " C ", false};
  auto corner = [&](const WindowDef& d) { return At(d.Left, d.Top).ch; };

  windows.OpenWindow(bottom);
  windows.OpenWindow(middle);
  const host::ScreenBuffer twoOpen = con.Screen();
  const ConsoleState inMiddle = con.State();
  windows.OpenWindow(top);
  EXPECT_EQ(corner(bottom), 0xDA);
  EXPECT_EQ(corner(middle), 0xDA);
  EXPECT_EQ(corner(top), 0xC9);

  windows.CloseWindow();
  EXPECT_EQ(con.Screen().cells, twoOpen.cells);
  EXPECT_EQ(con.State(), inMiddle);
  EXPECT_EQ(corner(bottom), 0xDA);
  EXPECT_EQ(corner(middle), 0xC9);

  windows.CloseWindow();
  EXPECT_EQ(corner(bottom), 0xC9);
  EXPECT_TRUE(HasFrame({2, 2, 40, 12}, DoubleFrame, " A ", 20, 0x0F, 0x07));
  windows.CloseWindow();
  EXPECT_TRUE(ScreenIsPattern());
}

TEST_F(WindowStackTest, RedrawTopFrameKeepsTheDialogsConsoleState) {
  windows.RedrawTopFrame(false);  // no window open: nothing happens
  EXPECT_TRUE(ScreenIsPattern());
  EXPECT_EQ(con.State(), ConsoleState{});

  const WindowDef def{10, 5, 30, 12, 0x0E, 0x03, 0x0F, 0x07, " Box ", false};
  windows.OpenWindow(def);
  con.SelectWindow(13, 7, 20, 9);  // a dialog may narrow its text window for a while
  con.MoveCursor(4, 2);
  con.SetAttr(0x61);
  const ConsoleState dialog = con.State();

  windows.RedrawTopFrame(false);
  EXPECT_TRUE(HasFrame({10, 5, 30, 12}, SingleFrame, " Box ", 18, 0x07, 0x07));
  EXPECT_EQ(con.State(), dialog);
  windows.RedrawTopFrame(true);
  EXPECT_TRUE(HasFrame({10, 5, 30, 12}, DoubleFrame, " Box ", 18, 0x0F, 0x07));
  EXPECT_EQ(con.State(), dialog);
}

TEST_F(WindowStackTest, CloseGivesBackTheFrameEvenWhenTheDialogLeftASmallerTextWindow) {
  con.SetAttr(0x1E);
  con.MoveCursor(70, 20);
  const ConsoleState before = con.State();
  ScreenRecords screens;
  windows.OpenWindow(screens.LargeWindow);
  con.SelectWindow(20, 10, 40, 12);
  con.SetAttr(0x2F);
  con.Write("left behind");
  windows.CloseWindow();
  EXPECT_TRUE(ScreenIsPattern());
  EXPECT_EQ(con.State(), before);
}

struct CaptionCase {
  const char* name;
  int left, right;  // the frame's columns, on rows 4 to 8
  std::string caption;
  std::string topRow;  // the frame's top row, '=' for the top edge
  int captionColumn;   // absolute column of the caption's first character
};

TEST_F(WindowStackTest, CaptionIsCentredAndCutToTheFrame) {
  const CaptionCase cases[] = {
      {"longer than the frame", 5, 16, "ABCDEFGHIJKLMNOP", "+ABCDEFGHIJ+", 6},
      {"exactly width - 2", 5, 16, "ABCDEFGHIJ", "+ABCDEFGHIJ+", 6},
      {"one shorter: odd remainder rounds down", 5, 16, "ABCDEFGHI", "+ABCDEFGHI=+", 6},
      {"two shorter", 5, 16, "ABCDEFGH", "+=ABCDEFGH=+", 7},
      {"one character", 5, 16, "X", "+====X=====+", 10},
      {"odd width", 5, 15, "AB", "+===AB====+", 9},
      {"empty caption", 5, 16, "", "+==========+", 0},
      {"width 3 keeps one cell", 5, 7, "ABC", "+A+", 6},
      {"width 2 has no room", 5, 6, "ABC", "++", 0},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowDef def{static_cast<std::uint8_t>(c.left),
                        4,
                        static_cast<std::uint8_t>(c.right),
                        8,
                        0x0F,
                        0x07,
                        0x4E,
                        0x07,
                        c.caption,
                        false};
    windows.OpenWindow(def);
    std::string want = c.topRow;
    const int w = c.right - c.left + 1;
    for (int i = 0; i < w; ++i) {
      char& g = want[static_cast<std::size_t>(i)];
      if (g == '+') g = i == 0 ? kDoubleTopLeft : kDoubleTopRight;
      if (g == '=') g = kDoubleHorizontal;
    }
    EXPECT_EQ(Text(c.left, 4, w), want);
    for (int col = c.left; col <= c.right; ++col) {
      const bool caption = c.captionColumn > 0 && col >= c.captionColumn &&
                           col < c.captionColumn + static_cast<int>(c.caption.size()) && col < c.right;
      EXPECT_EQ(At(col, 4).attr, caption ? 0x4E : 0x07) << col;
    }
    EXPECT_TRUE(PatternOutside({{c.left, 4, c.right, 8}}));
    windows.CloseWindow();
    EXPECT_TRUE(ScreenIsPattern());
  }
}

TEST_F(WindowStackTest, FrameOfHeightTwoHasNoSideEdgesAndKeepsBothRows) {
  const WindowDef flat{10, 5, 30, 6, 0x0F, 0x07, 0x0F, 0x07, " Flat ", true};
  con.SetAttr(0x6E);
  const ConsoleState before = con.State();
  windows.OpenWindow(flat);
  // 21 wide, caption of 6: the 8th cell, column 17.
  EXPECT_EQ(Text(10, 5, 21), std::string(1, kDoubleTopLeft) + std::string(6, kDoubleHorizontal) + " Flat " +
                                 std::string(7, kDoubleHorizontal) + kDoubleTopRight);
  EXPECT_EQ(Text(10, 6, 21),
            std::string(1, kDoubleBottomLeft) + std::string(19, kDoubleHorizontal) + kDoubleBottomRight);
  EXPECT_TRUE(HasFrame({10, 5, 30, 6}, DoubleFrame, " Flat ", 17, 0x0F, 0x07));
  // Painting the empty interior paints nothing.
  std::uint8_t high = 0, normal = 0;
  windows.SetWindowColours(flat, 1, high, normal);
  EXPECT_EQ(high, 0x1F);
  EXPECT_EQ(normal, 0x17);
  EXPECT_TRUE(HasFrame({10, 5, 30, 6}, DoubleFrame, " Flat ", 17, 0x0F, 0x07));
  EXPECT_TRUE(PatternOutside({{10, 5, 30, 6}}));
  windows.CloseWindow();
  EXPECT_TRUE(ScreenIsPattern());
  EXPECT_EQ(con.State(), before);

  // Height 3 is the first with side edges.
  con.SelectWindow(40, 5, 50, 7);
  windows.DrawFrame("", DoubleFrame, 0x0F, 0x07);
  EXPECT_EQ(At(40, 6), (Cell{0xBA, 0x07}));
  EXPECT_EQ(At(50, 6), (Cell{0xBA, 0x07}));
  EXPECT_EQ(At(45, 6), PatternCell(45, 6));
  EXPECT_EQ(con.State(), (ConsoleState{41, 6, 49, 6, 1, 1, 0x6E}));
}

struct SetColoursCase {
  const char* name;
  bool colourOn;
  std::uint8_t background;
  std::uint8_t paper, high, normal;  // the painted interior and the two attributes
  std::uint8_t titleAttr, frameAttr;
};

TEST_F(WindowStackTest, SetWindowColoursPaintsTheInteriorAndGivesTheDialogAttributes) {
  const SetColoursCase cases[] = {
      {"colour on blue", true, 1, 0x10, 0x1F, 0x17, 0x0F, 0x07},
      {"colour on red", true, 4, 0x40, 0x4F, 0x47, 0x0F, 0x07},
      {"colour on black", true, 0, 0x00, 0x0F, 0x07, 0x0F, 0x07},
      {"monochrome ignores the background", false, 1, 0x00, 0x0F, 0x07, 0x0F, 0x07},
      {"monochrome on red", false, 4, 0x00, 0x0F, 0x07, 0x0F, 0x07},
  };
  for (const SetColoursCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenRecords screens;
    WindowDef& dialog = screens.DialogWindow;
    dialog.ColourOn = c.colourOn;
    con.SetAttr(0x5C);
    windows.OpenWindow(dialog);
    std::uint8_t high = 0, normal = 0;
    windows.SetWindowColours(dialog, c.background, high, normal);
    EXPECT_EQ(high, c.high);
    EXPECT_EQ(normal, c.normal);
    EXPECT_TRUE(Filled({12, 8, 69, 18}, Cell{' ', c.paper}));
    // The frame stays on black around the painted interior.
    EXPECT_TRUE(HasFrame({11, 7, 70, 19}, DoubleFrame, " Lexigrid ", 36, c.titleAttr, c.frameAttr));
    EXPECT_EQ(con.Attr(), 0x5C);
    windows.CloseWindow();
    EXPECT_TRUE(ScreenIsPattern());
  }

  // The highlight grows from the caption attribute and the normal one from the
  // frame attribute of the colour pair; monochrome takes its own pair unchanged.
  const WindowDef odd{11, 7, 70, 19, 0x0E, 0x03, 0x70, 0x0F, " X ", true};
  windows.OpenWindow(odd);
  EXPECT_EQ(At(40, 7), (Cell{'X', 0x0E}));
  EXPECT_EQ(At(11, 7), (Cell{0xC9, 0x03}));
  std::uint8_t high = 0, normal = 0;
  windows.SetWindowColours(odd, 1, high, normal);
  EXPECT_EQ(high, 0x1E);
  EXPECT_EQ(normal, 0x13);
  windows.CloseWindow();
  WindowDef oddMono = odd;
  oddMono.ColourOn = false;
  windows.OpenWindow(oddMono);
  EXPECT_EQ(At(40, 7), (Cell{'X', 0x70}));
  EXPECT_EQ(At(11, 7), (Cell{0xC9, 0x0F}));
  windows.SetWindowColours(oddMono, 1, high, normal);
  EXPECT_EQ(high, 0x70);
  EXPECT_EQ(normal, 0x0F);
  EXPECT_TRUE(Filled({12, 8, 69, 18}, Cell{' ', 0x00}));
  windows.CloseWindow();
  EXPECT_TRUE(ScreenIsPattern());
}

struct FastCase {
  const char* name;
  int x, y;
  std::string text;   // FastWrite; FastFill writes `count` copies of '*'
  int count;          // for FastFill
  int column, row;    // the first cell written, absolute; 0 when nothing is
  std::string shown;  // what lands there
};

// The text window is columns 11 to 20 of rows 6 to 8 (10 x 3).
TEST_F(WindowStackTest, FastWriteAndFastFillStayInsideTheTextWindowRow) {
  const FastCase writes[] = {
      {"from the top-left", 1, 1, "abc", 0, 11, 6, "abc"},
      {"cut at the right edge, no wrap", 8, 2, "abcdef", 0, 18, 7, "abc"},
      {"last column", 10, 3, "xy", 0, 20, 8, "x"},
      {"whole row", 1, 2, "0123456789", 0, 11, 7, "0123456789"},
      {"x of 0", 0, 1, "abc", 0, 0, 0, ""},
      {"x before the window", -3, 1, "abcdef", 0, 0, 0, ""},
      {"x beyond the right edge", 11, 1, "abc", 0, 0, 0, ""},
      {"y of 0", 1, 0, "abc", 0, 0, 0, ""},
      {"y below the window", 1, 4, "abc", 0, 0, 0, ""},
      {"empty string", 3, 2, "", 0, 0, 0, ""},
  };
  const FastCase fills[] = {
      {"count 3", 2, 1, "", 3, 12, 6, "***"}, {"count cut at the edge", 5, 3, "", 20, 15, 8, "******"},
      {"count 0", 2, 2, "", 0, 0, 0, ""},     {"negative count", 2, 2, "", -4, 0, 0, ""},
      {"x of 0", 0, 2, "", 3, 0, 0, ""},      {"beyond the right edge", 11, 2, "", 3, 0, 0, ""},
      {"row outside", 1, 4, "", 3, 0, 0, ""},
  };
  auto check = [&](const FastCase& c, bool fill) {
    SCOPED_TRACE(std::string(fill ? "FastFill: " : "FastWrite: ") + c.name);
    for (int r = 1; r <= host::kScreenRows; ++r)
      for (int col = 1; col <= host::kScreenColumns; ++col) At(col, r) = PatternCell(col, r);
    con.SelectWindow(11, 6, 20, 8);
    con.MoveCursor(4, 2);
    con.SetAttr(0x1E);
    const ConsoleState state = con.State();
    if (fill) {
      FastFill(con, c.x, c.y, c.count, '*', 0x5B);
    } else {
      FastWrite(con, c.x, c.y, c.text, 0x5B);
    }
    const int n = static_cast<int>(c.shown.size());
    if (n > 0) {
      EXPECT_EQ(Text(c.column, c.row, n), c.shown);
      for (int i = 0; i < n; ++i) EXPECT_EQ(At(c.column + i, c.row).attr, 0x5B);
    }
    EXPECT_TRUE(PatternOutside({{c.column, c.row, c.column + n - 1, c.row}}));
    EXPECT_EQ(con.State(), state);  // the cursor and the attribute are not used
  };
  for (const FastCase& c : writes) check(c, false);
  for (const FastCase& c : fills) check(c, true);
}

TEST_F(WindowStackTest, RegionsAreSavedRowByRowAndRestoredInPlace) {
  con.SelectWindow(3, 2, 5, 3);
  EXPECT_EQ(RegionSize(con), 12);
  std::vector<std::uint8_t> saved;
  SaveRegion(con, saved);
  std::vector<std::uint8_t> expected;
  for (int r = 2; r <= 3; ++r) {
    for (int c = 3; c <= 5; ++c) {
      expected.push_back(PatternCell(c, r).ch);
      expected.push_back(PatternCell(c, r).attr);
    }
  }
  EXPECT_EQ(saved, expected);

  FillWindow(con, '#', 0x71);
  EXPECT_TRUE(Filled({3, 2, 5, 3}, Cell{'#', 0x71}));
  EXPECT_TRUE(PatternOutside({{3, 2, 5, 3}}));
  RestoreRegion(con, saved);
  EXPECT_TRUE(ScreenIsPattern());

  con.SelectWindow(1, 1, 80, 25);
  EXPECT_EQ(RegionSize(con), 4000);
}

}  // namespace
}  // namespace lexigrid
