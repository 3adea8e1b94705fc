// Every screen and dialog of the outputs, run as a whole program on the scripted
// back end: the printer selection (M), the destination dialog, the output menu and
// its previews (P), and the word lists on the screen (W), with exact lines and
// attributes.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

using host::test_support::ScratchDir;

// The full-screen area's attributes in colour mode.
constexpr std::uint8_t kNormal = 0x03;
constexpr std::uint8_t kHigh = 0x0E;
// A pop-up window on blue in colour mode: highlight, normal text, the painted paper.
constexpr std::uint8_t kWinHigh = 0x1F;
constexpr std::uint8_t kWinNormal = 0x17;
constexpr std::uint8_t kWinPaper = 0x10;
constexpr std::uint8_t kEsc = 27;

const std::string kProceed = "Press any key to proceed...";

std::string Spaces(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}
// A row of a screen and a cell, 1-based.
std::string RowOf(const host::ScreenBuffer& screen, int row) {
  return screen.RowText(row - 1);
}
const host::Cell& CellOf(const host::ScreenBuffer& screen, int column, int row) {
  return screen.At(column - 1, row - 1);
}
std::string Padded(const std::string& text, int width = 80) {
  return text + Spaces(width - static_cast<int>(text.size()));
}
std::string Repeat(char ch, int n) {
  return std::string(static_cast<std::size_t>(n), ch);
}
// A number right-aligned in `width` columns.
std::string Right(int value, int width) {
  std::string text = std::to_string(value);
  return Spaces(width - static_cast<int>(text.size())) + text;
}

// The frame row of a window from column `left` to `right` with " Lexigrid " centred.
std::string TopFrame(int left, int right) {
  const int inner = right - left - 1;
  const int before = (right - left + 1 - 10) / 2 - 1;  // the caption starts at (width - 10) div 2 + 1
  return "\xC9" + Repeat('\xCD', before) + " Lexigrid " + Repeat('\xCD', inner - before - 10) + "\xBB";
}
std::string BottomFrame(int left, int right) {
  return "\xC8" + Repeat('\xCD', right - left - 1) + "\xBC";
}

// ---------------------------------------------------------------------------
// The grids of a preview, built from the character tables and the cell rules.

struct GridChars {
  char fill, topLeft, topRight, bottomLeft, bottomRight, border, side, ruleLeft, ruleRight, topJunction,
      bottomJunction, rule, divider, crossing;
};
constexpr GridChars kBox{'\xDB', '\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA',
                         '\xC7', '\xB6', '\xD1', '\xCF', '\xC4', '\xB3', '\xC5'};
constexpr GridChars kDraft{'#', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// A screen line of the grid: the margin, then the line's characters.
std::string EdgeLine(int margin, int size, char first, char segment, char junction, char last) {
  std::string line = Spaces(margin) + first + Repeat(segment, 2);
  for (int col = 2; col <= size; ++col) line += junction + Repeat(segment, 2);
  return line + last;
}
std::string TopBorder(const GridChars& g, int margin, int size) {
  return EdgeLine(margin, size, g.topLeft, g.border, g.topJunction, g.topRight);
}
std::string RowRule(const GridChars& g, int margin, int size) {
  return EdgeLine(margin, size, g.ruleLeft, g.rule, g.crossing, g.ruleRight);
}
std::string BottomBorder(const GridChars& g, int margin, int size) {
  return EdgeLine(margin, size, g.bottomLeft, g.border, g.bottomJunction, g.bottomRight);
}
// A cell line from the 2-column texts of its cells.
std::string CellLine(const GridChars& g, int margin, const std::vector<std::string>& cells) {
  std::string line = Spaces(margin) + g.side;
  for (std::size_t i = 0; i < cells.size(); ++i)
    line += cells[i] + (i + 1 < cells.size() ? g.divider : g.side);
  return line;
}
// Number cells written as one character each: '#' a black square, '.' a letter
// cell without a number, a digit that clue number.
std::vector<std::string> NumberCells(const GridChars& g, const std::string& code) {
  std::vector<std::string> cells;
  for (char c : code) cells.push_back(c == '#' ? Repeat(g.fill, 2) : c == '.' ? "  " : std::string{c, ' '});
  return cells;
}
// Letter cells: '#' a black square, any other character a letter (a blank, then the letter).
std::vector<std::string> LetterCells(const GridChars& g, const std::string& code) {
  std::vector<std::string> cells;
  for (char c : code) cells.push_back(c == '#' ? Repeat(g.fill, 2) : std::string{' ', c});
  return cells;
}

// The small fixture: size 13, title GRID.  CAT and COW share the start (1,1); TOE
// starts inside CAT and gets its own number; WYE starts inside COW; ASH and BAH
// share their last cell at the bottom right.
const std::string kGridTitle = "GRID";
const std::string kGridWords =
    XwdRecord('A', 1, 1, 3, "CAT", "Pet") + XwdRecord('D', 1, 1, 3, "COW", "Cattle") +
    XwdRecord('D', 3, 1, 3, "TOE", "") + XwdRecord('A', 1, 3, 3, "WYE", "Letter Y") +
    XwdRecord('D', 13, 11, 3, "ASH", "Tree") + XwdRecord('A', 11, 13, 3, "BAH", "Humbug");
const std::vector<std::string> kGridNumbers = {
    "1.2##########", ".#.##########", "3..##########", "#############", "#############",
    "#############", "#############", "#############", "#############", "#############",
    "############4", "############.", "##########5..",
};
const std::vector<std::string> kGridLetters = {
    "CAT##########", "O#O##########", "WYE##########", "#############", "#############",
    "#############", "#############", "#############", "#############", "#############",
    "############A", "############S", "##########BAH",
};

// Every line a preview of the fixture writes, in order: the title, the top border,
// per row its cell line and (but for the last) its rule, the bottom border.
std::vector<std::string> FixturePreview(const GridChars& g, bool letters) {
  const int margin = 20;  // (80 - 3 x 13) div 2
  std::vector<std::string> lines = {Spaces(38) + kGridTitle, TopBorder(g, margin, 13)};
  for (int row = 0; row < 13; ++row) {
    lines.push_back(
        CellLine(g, margin, letters ? LetterCells(g, kGridLetters[row]) : NumberCells(g, kGridNumbers[row])));
    if (row < 12) lines.push_back(RowRule(g, margin, 13));
  }
  lines.push_back(BottomBorder(g, margin, 13));
  return lines;
}

// The dense fixture: size 23, rows 1 to 10 each full of two-letter across words
// starting in the odd columns 1 to 21, which numbers 110 cells; clue n is "Clue n".
int DenseNumber(int row, int col) {
  return 11 * (row - 1) + (col + 1) / 2;
}
std::string DenseWords() {
  std::string records;
  for (int row = 1; row <= 10; ++row)
    for (int col = 1; col <= 21; col += 2)
      records += XwdRecord('A', col, row, 2, "AB", "Clue " + std::to_string(DenseNumber(row, col)));
  return records;
}
// A dense row's number line on the screen: the numbers from 100 on show their
// last two digits.
std::string DenseNumberLine(int row) {
  std::vector<std::string> cells;
  for (int col = 1; col <= 23; ++col) {
    if (row > 10 || col == 23) {
      cells.push_back("\xDB\xDB");
    } else if (col % 2 == 0) {
      cells.push_back("  ");
    } else {
      const int n = DenseNumber(row, col);
      std::string text = std::to_string(n % 100);
      if (n >= 100 && text.size() < 2) text = "0" + text;
      cells.push_back(text.size() < 2 ? text + " " : text);
    }
  }
  return CellLine(kBox, 5, cells);  // (80 - 3 x 23) div 2
}

// A clue line: the number right-aligned in 4 columns, ": ", the clue.
std::string ClueLine(int number, const std::string& clue) {
  return Right(number, 4) + ": " + clue;
}

// ---------------------------------------------------------------------------

class OutputScreensTest : public LexigridRun {
 protected:
  explicit OutputScreensTest(int equipment = host::kEquipmentColour)
      : LexigridRun(equipment), equipment_(equipment) {}

  // The next start reloads a puzzle of `size` titled `title` holding `records`, with
  // `printerType` selected; the script begins past the banner.
  void StartWith(int size, const std::string& records, const std::string& title = kGridTitle,
                 int printerType = 1) {
    ScratchDir::WriteBytes("PUZ.XWD", XwdHeader(static_cast<std::uint8_t>(size), title) + records);
    PuzzleState stored;
    stored.FileName = "PUZ.XWD";
    stored.Printer = static_cast<std::uint8_t>(printerType);
    settings.stored = EncodeStateBlock(stored);
    terminal = host::ScriptedTerminal(equipment_);
    PastBanner();
  }
  // The first wait at or after `from` whose screen satisfies `test`; -1 when none.
  int FindWait(const std::function<bool(const host::ScreenBuffer&)>& test, int from = 0) const {
    const auto& waits = terminal.Waits();
    for (std::size_t i = static_cast<std::size_t>(from); i < waits.size(); ++i)
      if (test(waits[i])) return static_cast<int>(i);
    return -1;
  }
  // The first wait at or after `from` whose row holds `text`.
  int FindText(int row, const std::string& text, int from = 0) const {
    return FindWait([&](const host::ScreenBuffer& s) { return Row(s, row).find(text) != std::string::npos; },
                    from);
  }
  static bool IsMainMenu(const host::ScreenBuffer& s) {
    return Row(s, 2).find(" Lexigrid Main Menu ") != std::string::npos;
  }
  // The output menu waiting at its prompt.
  static bool IsOutputMenu(const host::ScreenBuffer& s) {
    return Row(s, 12).find("Choose 4, 5, or 6 to preview") != std::string::npos && s.cursorRow + 1 == 19 &&
           s.cursorColumn + 1 == 18;
  }
  static bool IsDialog(const host::ScreenBuffer& s) { return Row(s, 9).substr(11, 12) == "  SELECTIONS"; }
  // The attribute of cells `from` to `to` of a row, checked one by one.
  static void ExpectAttrs(const host::ScreenBuffer& s, int row, int from, int to, std::uint8_t attr,
                          const std::string& what) {
    for (int col = from; col <= to; ++col)
      EXPECT_EQ(At(s, col, row).attr, attr) << what << ": column " << col << ", row " << row;
  }
  // Rows `first` on showing `lines` exactly, each padded to 80 columns.
  static void ExpectRows(const host::ScreenBuffer& s, int first, const std::vector<std::string>& lines,
                         std::size_t from, std::size_t count, const std::string& what) {
    for (std::size_t i = 0; i < count; ++i) {
      const int row = first + static_cast<int>(i);
      EXPECT_EQ(Row(s, row), Padded(lines.at(from + i))) << what << ", row " << row;
    }
  }
  // Attributes of a preview's cell line at `row`: the margin, the borders and the
  // dividers normal, the cells as `high` says.
  static void ExpectCellLineAttrs(const host::ScreenBuffer& s, int row, int margin, const std::string& code,
                                  const std::function<bool(char)>& high, const std::string& what) {
    ExpectAttrs(s, row, 1, margin + 1, kNormal, what + " margin and border");
    for (std::size_t c = 0; c < code.size(); ++c) {
      const int first = margin + 2 + 3 * static_cast<int>(c);
      ExpectAttrs(s, row, first, first + 1, high(code[c]) ? kHigh : kNormal,
                  what + " cell " + std::to_string(c + 1));
      EXPECT_EQ(At(s, first + 2, row).attr, kNormal) << what << " divider after cell " << c + 1;
    }
  }
  // The names in the scratch directory, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  PuzzleState StoredState() const {
    PuzzleState stored;
    if (settings.stored) DecodeStateBlock(*settings.stored, stored);
    return stored;
  }

 private:
  int equipment_;
};

// ===========================================================================
// Printer selection (main menu M)

// The selection screen's interior, columns 7 to 74 of rows 6 to 20.
const std::vector<std::string> kSelectionLines = {
    "",
    "  Choose 1 or 2 if you have a dot-matrix printer compatible with",
    "  the IBM Proprinter commands and full IBM character set.",
    "    1 IBM Proprinter - small.",
    "    2 IBM Proprinter - large.",
    "",
    "  Choose 3 or 4 if you have a laser printer compatible with the",
    "  HP LaserJet Series II commands and full IBM character set.",
    "    3 H-P LaserJetII - small.",
    "    4 H-P LaserJetII - large.",
    "",
    "  Choose 0 to exit without a choice (draft default).",
    "",
    "  SELECT > ",
    "",
};
// How many leading cells of each line are highlighted (indent included).
const int kSelectionHigh[] = {0, 15, 0, 5, 5, 0, 15, 0, 5, 5, 0, 10, 0, 11, 0};

void ExpectLargeWindow(const host::ScreenBuffer& s, const std::vector<std::string>& lines,
                       const int* highCells, std::uint8_t high, std::uint8_t normal, std::uint8_t paper,
                       const std::string& what) {
  EXPECT_EQ(RowOf(s, 5).substr(5, 70), TopFrame(6, 75)) << what;
  EXPECT_EQ(RowOf(s, 21).substr(5, 70), BottomFrame(6, 75)) << what;
  for (int row = 6; row <= 20; ++row) {
    const std::string text = RowOf(s, row);
    EXPECT_EQ(text[5], '\xBA') << what << " row " << row;
    EXPECT_EQ(text[74], '\xBA') << what << " row " << row;
    const std::string& line = lines[static_cast<std::size_t>(row - 6)];
    EXPECT_EQ(text.substr(6, 68), Padded(line, 68)) << what << " row " << row;
    const int n = static_cast<int>(line.size());
    const int h = highCells[row - 6];
    for (int col = 7; col <= 74; ++col) {
      const int at = col - 6;  // 1-based position in the line
      const std::uint8_t want = at <= h ? high : at <= n ? normal : paper;
      EXPECT_EQ(CellOf(s, col, row).attr, want) << what << ": column " << col << ", row " << row;
    }
  }
  // The frame in the window's frame attribute, the caption bright.
  EXPECT_EQ(CellOf(s, 6, 5).attr, 0x07) << what;
  EXPECT_EQ(CellOf(s, 75, 21).attr, 0x07) << what;
  EXPECT_EQ(CellOf(s, 6, 12).attr, 0x07) << what;
  for (int col = 36; col <= 45; ++col) EXPECT_EQ(CellOf(s, col, 5).attr, 0x0F) << what << " " << col;
  EXPECT_EQ(CellOf(s, 35, 5).attr, 0x07) << what;
}

TEST_F(OutputScreensTest, PrinterSelectionScreenLineForLine) {
  PastBanner();
  terminal.Type("m4x");
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& screen = Wait(2);
  ExpectLargeWindow(screen, kSelectionLines, kSelectionHigh, kWinHigh, kWinNormal, kWinPaper, "colour");
  EXPECT_EQ(screen.cursorColumn + 1, 18);
  EXPECT_EQ(screen.cursorRow + 1, 19);
  EXPECT_TRUE(screen.cursorVisible);
  // The main menu closed before the selection opened: the screen around it is clear.
  EXPECT_EQ(Row(screen, 3), Spaces(80));
  EXPECT_EQ(Row(screen, 22), Spaces(80));
  EXPECT_EQ(session->state.Printer, 4);
}

class OutputScreensMonochromeTest : public OutputScreensTest {
 protected:
  OutputScreensMonochromeTest() : OutputScreensTest(host::kEquipmentMonochrome) {}
};

TEST_F(OutputScreensMonochromeTest, PrinterSelectionInMonochrome) {
  PastBanner();
  terminal.Type("m1x");
  ASSERT_TRUE(Run());
  ExpectLargeWindow(Wait(2), kSelectionLines, kSelectionHigh, 0x0F, 0x07, 0x00, "monochrome");
  EXPECT_EQ(session->state.Printer, 1);
}

TEST_F(OutputScreensTest, PrinterSelectionIgnoresAllButTheDigitsZeroToFour) {
  PastBanner();
  terminal.Type("m").Type("aZ").Key(kEsc).Key('\r').Type("59 ").Key('3');
  terminal.Key('x');
  ASSERT_TRUE(Run());
  // Banner, the main menu, then the selection screen for each of the seven
  // ignored keys and the 3, then the main menu again for X.
  ASSERT_EQ(terminal.Waits().size(), 11u);
  for (int i = 2; i <= 9; ++i) {
    EXPECT_EQ(Row(Wait(i), 19).substr(6, 11), "  SELECT > ") << "wait " << i;
    // Nothing is echoed.
    EXPECT_EQ(Row(Wait(i), 19).substr(17, 57), Spaces(57)) << "wait " << i;
    EXPECT_EQ(Wait(i), Wait(2)) << "wait " << i;
  }
  EXPECT_EQ(terminal.Bells(), 0);
  // The window is closed and the main menu shows the new name.
  const host::ScreenBuffer& menu = Wait(10);
  EXPECT_TRUE(IsMainMenu(menu));
  EXPECT_EQ(Row(menu, 6).substr(22, 36), Padded("  Printer: HPL small", 36));
  EXPECT_EQ(session->state.Printer, 3);
  // The choice is in the block stored at quit.
  ASSERT_TRUE(settings.stored.has_value());
  EXPECT_EQ(StoredState().Printer, 3);
}

TEST_F(OutputScreensTest, ZeroSetsDraftAfterIbmLarge) {
  // One run chooses IBM large and quits; the block it stored starts the next.
  PastBanner();
  terminal.Type("m2").Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(Row(Wait(3), 6).substr(22, 36), Padded("  Printer: IBM large", 36));
  EXPECT_EQ(StoredState().Printer, 2);

  terminal = host::ScriptedTerminal();
  PastBanner();
  terminal.Type("m0").Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(Row(Wait(1), 6).substr(22, 36), Padded("  Printer: IBM large", 36));
  // 0 sets Draft whatever was selected.
  EXPECT_EQ(Row(Wait(3), 6).substr(22, 36), Padded("  Printer: Draft", 36));
  EXPECT_EQ(session->state.Printer, 0);
  EXPECT_EQ(StoredState().Printer, 0);
}

// ===========================================================================
// Output menu (main menu P)

const std::vector<std::string> kOutputMenuLines = {
    "",
    "  Choose 1, 2, or 3 to send the selected item to file or printer.",
    "    1 Output the puzzle blank.",
    "    2 Output the completed blank.",
    "    3 Output the numbered clues.",
    "",
    "  Choose 4, 5, or 6 to preview the selected item on the display.",
    "    4 Preview the puzzle blank.",
    "    5 Preview the completed blank.",
    "    6 Preview the numbered clues.",
    "",
    "  Choose 0 to exit without a choice.",
    "",
    "  SELECT > ",
    "",
};
const int kOutputMenuHigh[] = {0, 20, 5, 5, 5, 0, 20, 5, 5, 5, 0, 10, 0, 11, 0};

TEST_F(OutputScreensTest, OutputMenuLineForLine) {
  StartWith(13, kGridWords);
  terminal.Key('p').Key('0').Key('x');
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& menu = Wait(2);
  ExpectLargeWindow(menu, kOutputMenuLines, kOutputMenuHigh, kWinHigh, kWinNormal, kWinPaper, "output menu");
  EXPECT_EQ(menu.cursorColumn + 1, 18);
  EXPECT_EQ(menu.cursorRow + 1, 19);
  // The section opened on a cleared screen.
  for (int row : {1, 4, 22, 25}) EXPECT_EQ(Row(menu, row), Spaces(80)) << row;
  // 0 returns at once: the next wait is the main menu, and nothing else waited.
  EXPECT_TRUE(IsMainMenu(Wait(3)));
  EXPECT_EQ(terminal.Waits().size(), 4u);
}

TEST_F(OutputScreensMonochromeTest, OutputMenuInMonochrome) {
  StartWith(13, kGridWords);
  terminal.Key('p').Key('0').Key('x');
  ASSERT_TRUE(Run());
  ExpectLargeWindow(Wait(2), kOutputMenuLines, kOutputMenuHigh, 0x0F, 0x07, 0x00, "monochrome output menu");
}

TEST_F(OutputScreensTest, OutputMenuIgnoresKeysOtherThanZeroToSix) {
  StartWith(13, kGridWords);
  terminal.Key('p').Type("79aX").Key(kEsc).Key('\r').Key(' ').Extended(72).Key('0').Key('x');
  ASSERT_TRUE(Run());
  // The output menu waited for every ignored key (the arrow's scan code too is
  // read, but it was already there), then 0 closed it.
  const int last = FindWait(IsMainMenu, 2);
  ASSERT_GE(last, 0);
  EXPECT_EQ(last, 2 + 9);
  for (int i = 2; i < last; ++i) {
    EXPECT_TRUE(IsOutputMenu(Wait(i))) << "wait " << i;
    EXPECT_EQ(Wait(i), Wait(2)) << "wait " << i;
  }
  EXPECT_EQ(terminal.Bells(), 0);
}

// ===========================================================================
// Destination dialog (output choices 1 to 3, and the word lists' copy)

const std::vector<std::string> kDialogLines = {
    "",
    "  SELECTIONS",
    "    File:  create file for pre-selected printer.",
    "    Print: output to pre-selected printer.",
    "    X:     abort.",
    "",
    "  SELECT > ",
    "",
    "",
    "",
    "",
};
const int kDialogHigh[] = {0, 12, 5, 5, 5, 0, 11, 0, 0, 0, 0};

std::string DialogInterior(const host::ScreenBuffer& s, int row) {
  return RowOf(s, row).substr(11, 58);
}

TEST_F(OutputScreensTest, DestinationDialogLineForLine) {
  StartWith(13, kGridWords);
  terminal.Type("p1").Type("q1").Key(kEsc).Key('\r').Type("x").Type("0x");
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& dialog = Wait(3);
  ASSERT_TRUE(IsDialog(dialog));
  EXPECT_EQ(Row(dialog, 7).substr(10, 60), TopFrame(11, 70));
  EXPECT_EQ(Row(dialog, 19).substr(10, 60), BottomFrame(11, 70));
  for (int row = 8; row <= 18; ++row) {
    const std::string& line = kDialogLines[static_cast<std::size_t>(row - 8)];
    EXPECT_EQ(Row(dialog, row)[10], '\xBA') << row;
    EXPECT_EQ(Row(dialog, row)[69], '\xBA') << row;
    EXPECT_EQ(DialogInterior(dialog, row), Padded(line, 58)) << "row " << row;
    const int n = static_cast<int>(line.size());
    for (int col = 12; col <= 69; ++col) {
      const int at = col - 11;
      const std::uint8_t want = at <= kDialogHigh[row - 8] ? kWinHigh : at <= n ? kWinNormal : kWinPaper;
      EXPECT_EQ(At(dialog, col, row).attr, want) << "column " << col << ", row " << row;
    }
  }
  for (int col = 36; col <= 45; ++col) EXPECT_EQ(At(dialog, col, 7).attr, 0x0F) << col;
  EXPECT_EQ(At(dialog, 11, 7).attr, 0x07);
  EXPECT_EQ(dialog.cursorColumn + 1, 23);
  EXPECT_EQ(dialog.cursorRow + 1, 14);
  // The output menu was closed before the dialog opened: the screen beneath is clear.
  EXPECT_EQ(Row(dialog, 5), Spaces(80));
  // q, 1, Esc and Enter are ignored without a sound; x closes the dialog and
  // nothing is output.
  for (int i = 3; i <= 7; ++i) EXPECT_EQ(Wait(i), dialog) << "wait " << i;
  EXPECT_TRUE(IsOutputMenu(Wait(8)));
  EXPECT_EQ(Row(Wait(8), 2), Spaces(80));
  EXPECT_EQ(terminal.Bells(), 0);
  EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(OutputScreensTest, DestinationLettersInEitherCase) {
  StartWith(13, kGridWords);
  terminal.Type("p");
  terminal.Type("1P").Type("3p");  // two jobs
  terminal.Type("1x").Type("2X");  // none
  terminal.Type("1f\r ").Type("1F\r ");
  terminal.Type("0x");
  ASSERT_TRUE(Run());
  ASSERT_EQ(printer.jobs.size(), 2u);
  // The puzzle blank for IBM small goes raw; the clue lists go as text.
  EXPECT_EQ(printer.jobs[0].kind, host::PrintKind::kRaw);
  EXPECT_EQ(printer.jobs[1].kind, host::PrintKind::kText);
  // f and F both lead to the file prompt.
  const int first = FindText(11, "  Save (write) to file: ");
  ASSERT_GE(first, 0);
  const int second = FindText(11, "  Save (write) to file: ", FindWait(IsOutputMenu, first));
  EXPECT_GT(second, first);
  EXPECT_EQ(terminal.Bells(), 0);
}

TEST_F(OutputScreensTest, EnterAloneAtTheFilePromptAbandonsTheOutput) {
  StartWith(13, kGridWords);
  terminal.Type("p1f").Key('\r').Key(' ').Type("0x");
  const std::vector<std::string> before = Entries();
  ASSERT_TRUE(Run());
  const int ask = FindText(11, "  Save (write) to file: ");
  ASSERT_GE(ask, 0);
  const host::ScreenBuffer& prompt = Wait(ask);
  const std::vector<std::string> lines = {
      "", "  At the prompt enter a filespec, or <Enter> to abort.", "", "  Save (write) to file: ", "", "",
  };
  for (int row = 8; row <= 13; ++row)
    EXPECT_EQ(DialogInterior(prompt, row), Padded(lines[static_cast<std::size_t>(row - 8)], 58)) << row;
  // The window was cleared in the highlight attribute; the text line in the
  // normal one, the prompt in the highlight one.
  ExpectAttrs(prompt, 8, 12, 69, kWinHigh, "cleared window");
  ExpectAttrs(prompt, 9, 12, 65, kWinNormal, "text line");
  ExpectAttrs(prompt, 9, 66, 69, kWinHigh, "cleared rest of the text line");
  ExpectAttrs(prompt, 11, 12, 35, kWinHigh, "prompt");
  EXPECT_EQ(prompt.cursorColumn + 1, 36);
  EXPECT_EQ(prompt.cursorRow + 1, 11);

  // Enter alone: an empty line, then the key prompt.
  const host::ScreenBuffer& abort = Wait(ask + 1);
  EXPECT_EQ(DialogInterior(abort, 11), Padded("  Save (write) to file: ", 58));
  EXPECT_EQ(DialogInterior(abort, 12), Padded("", 58));
  EXPECT_EQ(DialogInterior(abort, 13), Padded("  " + kProceed, 58));
  ExpectAttrs(abort, 13, 12, 40, kWinHigh, "key prompt");
  // The result is X: back to the output menu with nothing written.
  EXPECT_TRUE(IsOutputMenu(Wait(ask + 2)));
  EXPECT_TRUE(printer.jobs.empty());
  EXPECT_EQ(Row(Wait(ask + 2), 2), Spaces(80));  // no "Outputting file" line
  EXPECT_EQ(Entries(), before);
}

TEST_F(OutputScreensTest, AccessDeniedAsksAgainOnAClearedWindow) {
  std::filesystem::create_directory("SUBDIR");
  StartWith(13, kGridWords);
  terminal.Type("p1f").Type("SUBDIR\r").Key('\r').Key(' ').Type("0x");
  ASSERT_TRUE(Run());
  const int first = FindText(11, "  Save (write) to file: ");
  ASSERT_GE(first, 0);
  // The wait after the name's Enter is the next prompt's first key: the window
  // cleared again, without the line saying why.
  const int again = first + 7;
  const host::ScreenBuffer& retry = Wait(again);
  EXPECT_EQ(Wait(again - 1).cursorRow + 1, 11);
  EXPECT_EQ(DialogInterior(Wait(again - 1), 11), Padded("  Save (write) to file: SUBDIR", 58));
  EXPECT_EQ(retry, Wait(first));
  for (int row = 8; row <= 18; ++row)
    EXPECT_EQ(DialogInterior(retry, row).find("Cannot access"), std::string::npos) << row;
  // Enter alone then abandons it.
  EXPECT_EQ(DialogInterior(Wait(again + 1), 13), Padded("  " + kProceed, 58));
  EXPECT_TRUE(IsOutputMenu(Wait(again + 2)));
  EXPECT_TRUE(printer.jobs.empty());
  EXPECT_TRUE(std::filesystem::is_directory("SUBDIR"));
}

TEST_F(OutputScreensTest, UnreachablePathGivesXAfterTheKey) {
  StartWith(13, kGridWords);
  terminal.Type("p1f").Type("NODIR/OUT\r").Key(' ').Type("0x");
  ASSERT_TRUE(Run());
  const int told = FindText(12, "Cannot access drive, path or file. Check and retry.");
  ASSERT_GE(told, 0);
  const host::ScreenBuffer& screen = Wait(told);
  EXPECT_EQ(DialogInterior(screen, 11), Padded("  Save (write) to file: NODIR/OUT", 58));
  EXPECT_EQ(DialogInterior(screen, 12), Padded("  Cannot access drive, path or file. Check and retry.", 58));
  EXPECT_EQ(DialogInterior(screen, 13), Padded("", 58));
  EXPECT_EQ(DialogInterior(screen, 14), Padded("  " + kProceed, 58));
  EXPECT_TRUE(IsOutputMenu(Wait(told + 1)));
  EXPECT_EQ(static_cast<int>(terminal.Waits().size()), told + 3);
  EXPECT_TRUE(printer.jobs.empty());
  EXPECT_FALSE(std::filesystem::exists("NODIR"));
}

// A typed name of an existing file gets the overwrite question: y replaces the
// file with exactly what the printer is sent, n or Esc asks for another name.
TEST_F(OutputScreensTest, PrintFileOverAnExistingFileAsksFirst) {
  struct Case {
    const char* answer;  // after the question
    const char* writtenTo;
  } cases[] = {{"y", "OUT"}, {"Y", "OUT"}, {"nNEW\r", "NEW"}, {"\x1bNEW\r", "NEW"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    std::remove("NEW");
    ScratchDir::WriteBytes("OUT", std::string(20000, 'Z'));
    terminal = host::ScriptedTerminal();
    printer.jobs.clear();
    StartWith(13, kGridWords);
    terminal.Type("p1p");               // the blank to the printer, for comparison
    terminal.Type("1f").Type("OUT\r");  // and to the existing file OUT
    terminal.Type(c.answer).Type("0x");
    ASSERT_TRUE(Run());
    ASSERT_EQ(printer.jobs.size(), 1u);
    const int asked = FindWait([](const host::ScreenBuffer& s) {
      for (int row = 8; row <= 18; ++row)
        if (DialogInterior(s, row).starts_with("  File exists, overwrite (y|n)? ")) return true;
      return false;
    });
    ASSERT_GE(asked, 0);
    EXPECT_FALSE(std::filesystem::exists("OUT.XWD"));
    // The file holds exactly what the printer was sent: the old bytes are gone.
    const std::string written = ScratchDir::ReadBytes(c.writtenTo);
    EXPECT_EQ(written, printer.jobs[0].bytes);
    EXPECT_EQ(written.find('Z'), std::string::npos);
    // IBM small's set-up codes come first.
    EXPECT_TRUE(written.starts_with("\x0F\x1B\x41\x06\x1B\x32\r\n"));
    if (std::string(c.writtenTo) == "NEW") {
      EXPECT_EQ(ScratchDir::ReadBytes("OUT"), std::string(20000, 'Z'));
      // The name is asked for again on a cleared window.
      EXPECT_EQ(Wait(asked + 1), Wait(FindText(11, "  Save (write) to file: ")));
    }
  }
}

// ===========================================================================
// Blank previews (output choices 4 and 5)

TEST_F(OutputScreensTest, PuzzleBlankPreviewWithBoxCharacters) {
  StartWith(13, kGridWords, kGridTitle, 1);
  terminal.Type("p4").Key(' ').Key(' ').Type("0x");
  ASSERT_TRUE(Run());
  ASSERT_EQ(terminal.Waits().size(), 7u);  // menu, output menu, pause, end, output menu, menu
  const std::vector<std::string> lines = FixturePreview(kBox, false);
  ASSERT_EQ(lines.size(), 28u);

  // The pause after row 11: the title, the top border and 11 rows; the prompt on
  // the 25th line; the cursor hidden.
  const host::ScreenBuffer& pause = Wait(3);
  ExpectRows(pause, 1, lines, 0, 24, "pause");
  EXPECT_EQ(Row(pause, 25), Padded(Spaces(27) + kProceed));
  EXPECT_FALSE(pause.cursorVisible);
  ExpectAttrs(pause, 1, 1, 42, kHigh, "title");
  ExpectAttrs(pause, 2, 1, 60, kNormal, "top border");
  ExpectAttrs(pause, 4, 1, 60, kNormal, "rule");
  auto numbered = [](char c) { return c >= '0' && c <= '9'; };
  for (int row = 1; row <= 11; ++row)
    ExpectCellLineAttrs(pause, 2 * row + 1, 20, kGridNumbers[static_cast<std::size_t>(row - 1)], numbered,
                        "number line " + std::to_string(row));
  ExpectAttrs(pause, 25, 1, 54, kHigh, "prompt");

  // The end: the screen scrolled by the last four lines, the prompt below the
  // bottom border, the cursor shown again.
  const host::ScreenBuffer& end = Wait(4);
  ExpectRows(end, 1, lines, 4, 24, "end");
  EXPECT_EQ(Row(end, 25), Padded(Spaces(27) + kProceed));
  EXPECT_TRUE(end.cursorVisible);
  ExpectCellLineAttrs(end, 23, 20, kGridNumbers[12], numbered, "number line 13");
  ExpectAttrs(end, 24, 1, 60, kNormal, "bottom border");
  ExpectAttrs(end, 25, 1, 54, kHigh, "prompt");

  // The output menu opens over the preview: the screen is not cleared, and only
  // the prompt's line was erased.
  const host::ScreenBuffer& menu = Wait(5);
  EXPECT_TRUE(IsOutputMenu(menu));
  EXPECT_TRUE(menu.cursorVisible);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(Row(menu, row), Row(end, row)) << row;
  for (int row = 22; row <= 24; ++row) EXPECT_EQ(Row(menu, row), Row(end, row)) << row;
  for (int row = 5; row <= 21; ++row)
    EXPECT_EQ(Row(menu, row).substr(0, 5), Row(end, row).substr(0, 5)) << row;
  EXPECT_EQ(Row(menu, 25), Spaces(80));
}

TEST_F(OutputScreensTest, DraftPreviewUsesHashBlocksAndBlankRules) {
  StartWith(13, kGridWords, kGridTitle, 0);
  terminal.Type("p4").Key(' ').Key(' ').Type("0x");
  ASSERT_TRUE(Run());
  const std::vector<std::string> lines = FixturePreview(kDraft, false);
  const host::ScreenBuffer& pause = Wait(3);
  ExpectRows(pause, 1, lines, 0, 24, "draft pause");
  // Spelled out: the borders and rules are blank lines, black squares "##".
  EXPECT_EQ(Row(pause, 2), Spaces(80));
  EXPECT_EQ(Row(pause, 4), Spaces(80));
  EXPECT_EQ(Row(pause, 3),
            Padded(Spaces(21) + "1 " + " " + "  " + " " + "2 " + " " + "## ## ## ## ## ## ## ## ## ## "));
  EXPECT_EQ(Row(pause, 11), Padded(Spaces(21) + "## ## ## ## ## ## ## ## ## ## ## ## ## "));
  ExpectCellLineAttrs(
      pause, 3, 20, kGridNumbers[0], [](char c) { return c >= '0' && c <= '9'; }, "draft row 1");
  ExpectRows(Wait(4), 1, lines, 4, 24, "draft end");
  EXPECT_EQ(Row(Wait(4), 24), Spaces(80));  // the bottom border
}

TEST_F(OutputScreensTest, CompletedBlankPreviewShowsLettersAndNoNumbers) {
  StartWith(13, kGridWords, kGridTitle, 3);
  terminal.Type("p5").Key(' ').Key(' ').Type("0x");
  ASSERT_TRUE(Run());
  ASSERT_EQ(terminal.Waits().size(), 7u);
  const std::vector<std::string> lines = FixturePreview(kBox, true);
  const host::ScreenBuffer& pause = Wait(3);
  ExpectRows(pause, 1, lines, 0, 24, "completed pause");
  EXPECT_EQ(Row(pause, 3).substr(20, 12), "\xBA C\xB3 A\xB3 T\xB3\xDB\xDB");
  EXPECT_FALSE(pause.cursorVisible);
  auto letter = [](char c) { return c != '#'; };
  for (int row = 1; row <= 11; ++row)
    ExpectCellLineAttrs(pause, 2 * row + 1, 20, kGridLetters[static_cast<std::size_t>(row - 1)], letter,
                        "letter line " + std::to_string(row));
  const host::ScreenBuffer& end = Wait(4);
  ExpectRows(end, 1, lines, 4, 24, "completed end");
  EXPECT_EQ(Row(end, 23).substr(20, 40), CellLine(kBox, 0, LetterCells(kBox, "##########BAH")));
  ExpectCellLineAttrs(end, 23, 20, kGridLetters[12], letter, "letter line 13");
  EXPECT_TRUE(end.cursorVisible);
  // No digit anywhere in the grid.
  for (int row = 2; row <= 24; ++row)
    EXPECT_EQ(Row(end, row).find_first_of("0123456789"), std::string::npos) << row;
}

TEST_F(OutputScreensTest, SizeTwentyThreePausesAfterRowsElevenAndTwentyTwoAndShowsTwoDigits) {
  StartWith(23, DenseWords(), "DENSE", 1);
  terminal.Type("p4").Key(' ').Key(' ').Key(' ').Type("0x");
  ASSERT_TRUE(Run());
  // Menu, output menu, two pauses, the end prompt, output menu, menu.
  ASSERT_EQ(terminal.Waits().size(), 8u);
  const int margin = 5;
  const std::string title = Spaces(37) + "DENSE";  // in 5 div 2 + 40 = 42 columns
  const std::string rule = RowRule(kBox, margin, 23);

  const host::ScreenBuffer& first = Wait(3);
  EXPECT_EQ(Row(first, 1), Padded(title));
  EXPECT_EQ(Row(first, 2), Padded(TopBorder(kBox, margin, 23)));
  for (int row = 1; row <= 11; ++row) {
    EXPECT_EQ(Row(first, 2 * row + 1), Padded(DenseNumberLine(row))) << "row " << row;
    EXPECT_EQ(Row(first, 2 * row + 2), Padded(rule)) << "rule " << row;
  }
  EXPECT_EQ(Row(first, 25), Padded(Spaces(27) + kProceed));
  EXPECT_FALSE(first.cursorVisible);
  // Numbers 89 to 99 in full, 100 to 110 by their last two digits.
  EXPECT_EQ(Row(first, 19).substr(6, 8),
            "89\xB3  \xB3"
            "90");
  EXPECT_EQ(Row(first, 21).substr(5, 10),
            "\xBA"
            "00\xB3  \xB3"
            "01\xB3");
  EXPECT_EQ(Row(first, 21).substr(66, 9), "10\xB3  \xB3\xDB\xDB\xBA");
  ExpectAttrs(first, 21, 7, 8, kHigh, "number 100");
  ExpectAttrs(first, 21, 10, 11, kNormal, "letter cell");
  ExpectAttrs(first, 21, 73, 74, kNormal, "black square");

  // The second pause: rows 11 to 22 of the grid.
  const host::ScreenBuffer& second = Wait(4);
  EXPECT_EQ(Row(second, 1), Padded(DenseNumberLine(11)));
  for (int row = 12; row <= 22; ++row) {
    EXPECT_EQ(Row(second, 2 * (row - 11) + 1), Padded(DenseNumberLine(row))) << "row " << row;
    EXPECT_EQ(Row(second, 2 * (row - 11) + 2), Padded(rule)) << "rule " << row;
  }
  EXPECT_EQ(Row(second, 25), Padded(Spaces(27) + kProceed));
  EXPECT_FALSE(second.cursorVisible);

  // The end: the last row, no pause before the bottom border, then the prompt.
  const host::ScreenBuffer& end = Wait(5);
  EXPECT_EQ(Row(end, 23), Padded(DenseNumberLine(23)));
  EXPECT_EQ(Row(end, 24), Padded(BottomBorder(kBox, margin, 23)));
  EXPECT_EQ(Row(end, 22), Padded(rule));
  EXPECT_EQ(Row(end, 25), Padded(Spaces(27) + kProceed));
  EXPECT_TRUE(end.cursorVisible);
  EXPECT_TRUE(IsOutputMenu(Wait(6)));
}

TEST_F(OutputScreensTest, SizesBelowTwentyThreePauseOnce) {
  for (int size : {13, 22}) {
    StartWith(size, XwdRecord('A', 1, 1, 3, "CAT", "Pet"), "T", 2);
    terminal.Type("p4").Key(' ').Key(' ').Type("0x");
    ASSERT_TRUE(Run()) << size;
    ASSERT_EQ(terminal.Waits().size(), 7u) << size;
    const int margin = (80 - 3 * size) / 2;
    // The pause after row 11.
    EXPECT_EQ(Row(Wait(3), 24), Padded(RowRule(kBox, margin, size))) << size;
    EXPECT_EQ(Row(Wait(3), 25), Padded(Spaces(27) + kProceed)) << size;
    EXPECT_EQ(Row(Wait(3), 1), Padded(Spaces(39) + "T")) << size;  // in 1 div 2 + 40 columns
    EXPECT_EQ(Row(Wait(4), 24), Padded(BottomBorder(kBox, margin, size))) << size;
    EXPECT_EQ(Row(Wait(4), 25), Padded(Spaces(27) + kProceed)) << size;
  }
}

TEST_F(OutputScreensTest, SecondPreviewIsDrawnBelowTheFirst) {
  StartWith(13, kGridWords, kGridTitle, 1);
  terminal.Type("p4").Key(' ').Key(' ').Type("4").Key(' ').Key(' ').Type("0x");
  ASSERT_TRUE(Run());
  ASSERT_EQ(terminal.Waits().size(), 10u);
  const std::vector<std::string> lines = FixturePreview(kBox, false);
  const host::ScreenBuffer& firstPause = Wait(3);
  const host::ScreenBuffer& secondPause = Wait(6);
  ASSERT_TRUE(IsOutputMenu(Wait(5)));
  // The second preview starts where the first left the cursor, on the bottom
  // line, and scrolls its 24 lines up from there.
  ExpectRows(secondPause, 1, lines, 0, 24, "second pause");
  EXPECT_EQ(Row(secondPause, 25), Padded(Spaces(27) + kProceed));
  // The first preview's title stood on the cleared screen's top line; the
  // second's on the line the first one's prompt had erased in the normal
  // attribute, which the scrolling took up to the top.
  ExpectAttrs(secondPause, 1, 43, 80, kNormal, "second title line");
  EXPECT_NE(At(firstPause, 80, 1).attr, kNormal);
  // The top border's row was scrolled in at the title's line end, blank in the
  // title's attribute, and the rows below it in the normal attribute: a pattern
  // that no screen cleared in one attribute before the drawing could show.
  ExpectAttrs(secondPause, 2, 61, 80, kHigh, "row scrolled in after the title");
  for (int row = 3; row <= 24; ++row) ExpectAttrs(secondPause, row, 61, 80, kNormal, "scrolled-in row");
  // The first preview, drawn on the cleared screen down to its pause, scrolled nothing.
  for (int row = 1; row <= 24; ++row) EXPECT_NE(At(firstPause, 80, row).attr, kNormal) << row;
  ExpectRows(Wait(7), 1, lines, 4, 24, "second end");
}

TEST_F(OutputScreensTest, PreviewStartsWhereTheLastOutputLeftTheCursor) {
  StartWith(13, kGridWords, kGridTitle, 1);
  terminal.Type("p1p").Type("4").Key(' ').Key(' ').Type("0x");
  ASSERT_TRUE(Run());
  ASSERT_EQ(printer.jobs.size(), 1u);
  // The menu opened over the line the printed output left.
  const host::ScreenBuffer& menu = Wait(4);
  ASSERT_TRUE(IsOutputMenu(menu));
  EXPECT_EQ(Row(menu, 2), Padded("Outputting file, stand by ..."));
  // The preview's title follows that line's text; its 24 lines up to the pause
  // took one line more than the screen had, so the screen scrolled once.
  const std::vector<std::string> lines = FixturePreview(kBox, false);
  const host::ScreenBuffer& pause = Wait(5);
  EXPECT_FALSE(pause.cursorVisible);
  EXPECT_EQ(Row(pause, 1), Padded("Outputting file, stand by ..." + lines[0]));
  ExpectAttrs(pause, 1, 30, 71, kHigh, "title after the message");
  ExpectRows(pause, 2, lines, 1, 23, "after the message");
  EXPECT_EQ(Row(pause, 25), Padded(Spaces(27) + kProceed));
}

// ===========================================================================
// Clue preview (output choice 6)

TEST_F(OutputScreensTest, CluePreviewRowForRow) {
  StartWith(13, kGridWords);
  terminal.Type("p6").Key(' ').Type("0x");
  ASSERT_TRUE(Run());
  ASSERT_EQ(terminal.Waits().size(), 6u);
  const host::ScreenBuffer& clues = Wait(3);
  const std::vector<std::string> lines = {
      Spaces(38) + "GRID",
      "",
      "ACROSS",
      ClueLine(1, "Pet"),       // CAT at (1,1)
      ClueLine(3, "Letter Y"),  // WYE at (3,1)
      ClueLine(5, "Humbug"),    // BAH at (13,11)
      "",
      "DOWN",
      ClueLine(1, "Cattle"),  // COW shares CAT's start: the same number
      ClueLine(2, ""),        // TOE has no clue
      ClueLine(4, "Tree"),    // ASH
      "",
      Spaces(27) + kProceed,
  };
  ExpectRows(clues, 1, lines, 0, lines.size(), "clues");
  EXPECT_EQ(Row(clues, 10), Padded("   2: "));
  for (int row = 14; row <= 25; ++row) EXPECT_EQ(Row(clues, row), Spaces(80)) << row;
  ExpectAttrs(clues, 1, 1, 42, kHigh, "title");
  ExpectAttrs(clues, 3, 1, 6, kHigh, "ACROSS");
  ExpectAttrs(clues, 4, 1, 9, kNormal, "clue line");
  ExpectAttrs(clues, 5, 1, 14, kNormal, "clue line");
  ExpectAttrs(clues, 8, 1, 4, kHigh, "DOWN");
  ExpectAttrs(clues, 11, 1, 10, kNormal, "clue line");
  ExpectAttrs(clues, 13, 1, 54, kHigh, "prompt");
  EXPECT_TRUE(clues.cursorVisible);
  // After the key the prompt's line is erased and the menu opens over the lists.
  const host::ScreenBuffer& menu = Wait(4);
  EXPECT_TRUE(IsOutputMenu(menu));
  EXPECT_EQ(Row(menu, 1), Row(clues, 1));
  EXPECT_EQ(Row(menu, 3), Row(clues, 3));
}

TEST_F(OutputScreensTest, ClueListWithOnlyTheHeaderAcross) {
  StartWith(13, XwdRecord('D', 2, 1, 3, "OWL", "Night bird"));
  terminal.Type("p6").Key(' ').Type("0x");
  ASSERT_TRUE(Run());
  const std::vector<std::string> lines = {
      Spaces(38) + "GRID", "", "ACROSS", "", "DOWN", ClueLine(1, "Night bird"), "", Spaces(27) + kProceed,
  };
  ExpectRows(Wait(3), 1, lines, 0, lines.size(), "header only");
}

TEST_F(OutputScreensTest, CluePreviewPagesAfterEighteenThenTwentyOne) {
  StartWith(23, DenseWords(), "DENSE", 1);
  terminal.Type("p6");
  for (int i = 0; i < 6; ++i) terminal.Key(' ');
  terminal.Type("0x");
  ASSERT_TRUE(Run());
  // Five pauses (after clues 18, 39, 60, 81 and 102), the final prompt, the
  // output menu and the main menu.
  ASSERT_EQ(terminal.Waits().size(), 11u);
  auto clue = [](int n) { return ClueLine(n, "Clue " + std::to_string(n)); };

  const host::ScreenBuffer& first = Wait(3);
  EXPECT_EQ(Row(first, 1), Padded(Spaces(37) + "DENSE"));
  EXPECT_EQ(Row(first, 2), Spaces(80));
  EXPECT_EQ(Row(first, 3), Padded("ACROSS"));
  for (int n = 1; n <= 18; ++n) EXPECT_EQ(Row(first, 3 + n), Padded(clue(n))) << n;
  EXPECT_EQ(Row(first, 22), Spaces(80));
  EXPECT_EQ(Row(first, 23), Padded(Spaces(27) + kProceed));
  ExpectAttrs(first, 23, 1, 54, kHigh, "prompt");
  EXPECT_EQ(Row(first, 24), Spaces(80));

  // Each later pause: 21 further clues, the screen scrolled, the empty line above
  // the last prompt taken by the next clue (18 and 19 stand together).
  for (int page = 1; page <= 4; ++page) {
    const host::ScreenBuffer& s = Wait(3 + page);
    const int last = 18 + 21 * page;
    for (int row = 1; row <= 23; ++row)
      EXPECT_EQ(Row(s, row), Padded(clue(last - 23 + row))) << "page " << page << ", row " << row;
    EXPECT_EQ(Row(s, 24), Spaces(80)) << page;
    EXPECT_EQ(Row(s, 25), Padded(Spaces(27) + kProceed)) << page;
    ExpectAttrs(s, 23, 1, 4 + 2 + 4 + 1 + static_cast<int>(std::to_string(last).size()), kNormal,
                "clue line");
  }
  EXPECT_EQ(Row(Wait(4), 20), Padded(clue(36)));
  EXPECT_EQ(Row(Wait(4), 2), Padded(clue(18)));
  EXPECT_EQ(Row(Wait(4), 3), Padded(clue(19)));
  // Clue numbers from 100 on stand after one blank.
  EXPECT_EQ(Row(Wait(7), 1), Padded(ClueLine(80, "Clue 80")));
  EXPECT_EQ(Row(Wait(7), 21), Padded(" 100: Clue 100"));

  // The end: clues 103 to 110, the empty line, DOWN with nothing under it, the
  // empty line and the prompt.
  const host::ScreenBuffer& end = Wait(8);
  EXPECT_TRUE(IsOutputMenu(Wait(9)));
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(Row(end, row), Padded(clue(89 + row))) << row;
  EXPECT_EQ(Row(end, 22), Spaces(80));
  EXPECT_EQ(Row(end, 23), Padded("DOWN"));
  EXPECT_EQ(Row(end, 24), Spaces(80));
  EXPECT_EQ(Row(end, 25), Padded(Spaces(27) + kProceed));
  ExpectAttrs(end, 23, 1, 4, kHigh, "DOWN");
}

// ===========================================================================
// The numbering is the one of the moment the output section was entered.

TEST_F(OutputScreensTest, NumbersAreThoseOfTheMomentTheSectionWasEntered) {
  // NEXT holds the fixture and ZOO at (2,5), which takes number 3 from WYE.
  ScratchDir::WriteBytes("NEXT.XWD",
                         XwdHeader(13, "NEXT") + kGridWords + XwdRecord('A', 5, 2, 3, "ZOO", "Animal park"));
  StartWith(13, kGridWords);
  terminal.Type("p4").Key(' ').Key(' ').Type("6").Key(' ').Type("0");
  terminal.Type("lNEXT\r");
  terminal.Type("p4").Key(' ').Key(' ').Type("6").Key(' ').Type("0x");
  ASSERT_TRUE(Run());

  const int firstClues = FindText(3, "ACROSS");
  ASSERT_GE(firstClues, 0);
  EXPECT_EQ(Row(Wait(firstClues), 5), Padded(ClueLine(3, "Letter Y")));
  EXPECT_EQ(Row(Wait(firstClues), 9), Padded(ClueLine(1, "Cattle")));
  // Within the section the blank and the clues agree: WYE's cell shows 3.
  // (The banner, wait 0, hides the cursor too.)
  const int firstPause = FindWait([](const host::ScreenBuffer& s) { return !s.cursorVisible; }, 1);
  ASSERT_GE(firstPause, 0);
  ASSERT_LT(firstPause, firstClues);
  EXPECT_EQ(Row(Wait(firstPause), 7).substr(20, 4),
            "\xBA"
            "3 \xB3");

  // After NEXT is loaded, entering the section again numbers the grid anew.
  // (The output menu after the first lists still shows them around its window.)
  const int secondClues = FindWait(
      [](const host::ScreenBuffer& s) {
        return Row(s, 1).find("NEXT") != std::string::npos && Row(s, 3).starts_with("ACROSS");
      },
      firstClues + 1);
  ASSERT_GT(secondClues, firstClues);
  const host::ScreenBuffer& next = Wait(secondClues);
  const std::vector<std::string> lines = {
      Spaces(38) + "NEXT",
      "",
      "ACROSS",
      ClueLine(1, "Pet"),
      ClueLine(3, "Animal park"),
      ClueLine(4, "Letter Y"),
      ClueLine(6, "Humbug"),
      "",
      "DOWN",
      ClueLine(1, "Cattle"),
      ClueLine(2, ""),
      ClueLine(5, "Tree"),
  };
  ExpectRows(next, 1, lines, 0, lines.size(), "after the load");
  const int secondPause =
      FindWait([](const host::ScreenBuffer& s) { return !s.cursorVisible; }, firstClues + 1);
  ASSERT_GE(secondPause, 0);
  EXPECT_EQ(Row(Wait(secondPause), 5).substr(20, 15),
            "\xBA  \xB3\xDB\xDB\xB3  \xB3\xDB\xDB\xB3"
            "3 ");
  EXPECT_EQ(Row(Wait(secondPause), 7).substr(20, 4),
            "\xBA"
            "4 \xB3");
}

// ===========================================================================
// Word lists on the screen (main menu W)

TEST_F(OutputScreensTest, WordListsOnTheScreen) {
  StartWith(13, kGridWords + XwdRecord('M', 7, 0, 5, "ORBIT", "Path"));
  terminal.Type("w").Type("q").Key('n').Key('x');
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& list = Wait(2);
  const std::string header = "WORD LIST (numbers = column|row): ";
  const std::vector<std::string> lines = {
      Spaces(21) + header + "GRID",  // (80 - 38) div 2
      "",
      "ACROSS",
      " 1  1 CAT: Pet",
      " 1  3 WYE: Letter Y",
      "11 13 BAH: Humbug",
      "",
      "DOWN",
      " 1  1 COW: Cattle",
      " 3  1 TOE: ",
      "13 11 ASH: Tree",
      "MOVE",
      " 7  0 ORBIT: Path",
      "",
      Spaces(26) + "Copy to output device (y|n)?",  // 28 div 2 + 40 columns
  };
  ExpectRows(list, 1, lines, 0, lines.size(), "word lists");
  for (int row = 16; row <= 25; ++row) EXPECT_EQ(Row(list, row), Spaces(80)) << row;
  ExpectAttrs(list, 1, 1, 55, kNormal, "header");
  ExpectAttrs(list, 1, 56, 59, kHigh, "title");
  ExpectAttrs(list, 3, 1, 6, kHigh, "ACROSS");
  ExpectAttrs(list, 4, 1, 14, kNormal, "word line");
  ExpectAttrs(list, 8, 1, 4, kHigh, "DOWN");
  ExpectAttrs(list, 10, 1, 11, kNormal, "word line");
  ExpectAttrs(list, 12, 1, 4, kHigh, "MOVE");
  ExpectAttrs(list, 13, 1, 17, kNormal, "move entry");
  ExpectAttrs(list, 15, 27, 54, kHigh, "question");
  EXPECT_EQ(list.cursorColumn + 1, 55);
  EXPECT_EQ(list.cursorRow + 1, 15);
  // q is ignored; n returns to the main menu at once.
  EXPECT_EQ(Wait(3), list);
  EXPECT_TRUE(IsMainMenu(Wait(4)));
  EXPECT_EQ(terminal.Waits().size(), 5u);
  EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(OutputScreensTest, WordListsEscReturnsAtOnceAndYesCopies) {
  StartWith(13, kGridWords);
  terminal.Type("w").Key(kEsc).Key('x');
  ASSERT_TRUE(Run());
  EXPECT_TRUE(IsMainMenu(Wait(3)));
  EXPECT_EQ(terminal.Waits().size(), 4u);
  EXPECT_TRUE(printer.jobs.empty());

  // y opens the destination dialog over the listing; p prints the list.
  StartWith(13, kGridWords);
  terminal.Type("wyp").Key('x');
  ASSERT_TRUE(Run());
  EXPECT_TRUE(IsDialog(Wait(3)));
  EXPECT_EQ(Row(Wait(3), 3), Padded("ACROSS"));
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].kind, host::PrintKind::kText);
  EXPECT_TRUE(printer.jobs[0].bytes.starts_with("\r\n" + Spaces(21) +
                                                "WORD LIST (numbers = column|row): GRID\r\n"
                                                "ACROSS\r\n 1  1 CAT: Pet\r\n"));
  EXPECT_TRUE(printer.jobs[0].bytes.ends_with("MOVE\r\n\x0C"));
}

TEST_F(OutputScreensTest, WordListHeaderIndentFollowsTheTitle) {
  struct Case {
    std::string title;
    int blanks;
  } cases[] = {{"UNTITLED", 19}, {"", 23}, {std::string(40, 'T'), 3}, {"ODD", 21}};
  for (const Case& c : cases) {
    StartWith(13, kGridWords, c.title);
    terminal.Type("wn").Key('x');
    ASSERT_TRUE(Run()) << c.title;
    const host::ScreenBuffer& list = Wait(2);
    const std::string header = "WORD LIST (numbers = column|row): ";
    EXPECT_EQ(Row(list, 1), Padded(Spaces(c.blanks) + header + c.title)) << c.title;
    const int titleStart = c.blanks + 35;
    ExpectAttrs(list, 1, 1, titleStart - 1, kNormal, "header of " + c.title);
    ExpectAttrs(list, 1, titleStart, titleStart + static_cast<int>(c.title.size()) - 1, kHigh,
                "title " + c.title);
    EXPECT_EQ(Row(list, 2), Spaces(80)) << c.title;
    EXPECT_EQ(Row(list, 3), Padded("ACROSS")) << c.title;
  }
}

TEST_F(OutputScreensTest, ThirtyAcrossWordsPauseAfterEighteen) {
  std::string records;
  auto word = [](int i) { return std::string{static_cast<char>('A' + i % 26), 'X', 'Y'}; };
  auto line = [&](int i) {
    const int row = (i + 1) / 2, col = i % 2 == 1 ? 1 : 10;
    return Right(col, 2) + " " + Right(row, 2) + " " + word(i) + ": Clue " + std::to_string(i);
  };
  for (int i = 1; i <= 30; ++i)
    records += XwdRecord('A', i % 2 == 1 ? 1 : 10, (i + 1) / 2, 3, word(i), "Clue " + std::to_string(i));
  StartWith(23, records, "LONG");
  terminal.Type("w").Key(' ').Key('n').Key('x');
  ASSERT_TRUE(Run());
  ASSERT_EQ(terminal.Waits().size(), 5u);

  const host::ScreenBuffer& pause = Wait(2);
  const std::string header = Spaces(21) + "WORD LIST (numbers = column|row): LONG";
  EXPECT_EQ(Row(pause, 1), Padded(header));
  EXPECT_EQ(Row(pause, 2), Spaces(80));
  EXPECT_EQ(Row(pause, 3), Padded("ACROSS"));
  for (int i = 1; i <= 18; ++i) EXPECT_EQ(Row(pause, 3 + i), Padded(line(i))) << i;
  EXPECT_EQ(Row(pause, 22), Spaces(80));
  EXPECT_EQ(Row(pause, 23), Padded(Spaces(27) + kProceed));
  ExpectAttrs(pause, 23, 1, 54, kHigh, "prompt");
  EXPECT_EQ(Row(pause, 24), Spaces(80));

  // After the key the 19th follows the 18th; the rows below the header scroll,
  // the header stays.
  const host::ScreenBuffer& ask = Wait(3);
  EXPECT_EQ(Row(ask, 1), Padded(header));
  EXPECT_EQ(Row(ask, 2), Spaces(80));
  for (int i = 13; i <= 30; ++i) EXPECT_EQ(Row(ask, i - 10), Padded(line(i))) << i;
  EXPECT_EQ(Row(ask, 21), Spaces(80));
  EXPECT_EQ(Row(ask, 22), Padded("DOWN"));
  EXPECT_EQ(Row(ask, 23), Padded("MOVE"));
  EXPECT_EQ(Row(ask, 24), Spaces(80));
  EXPECT_EQ(Row(ask, 25), Padded(Spaces(26) + "Copy to output device (y|n)?"));
  EXPECT_TRUE(IsMainMenu(Wait(4)));
}

}  // namespace
}  // namespace lexigrid::testing
