/*
 * Drives a console over a scripted terminal and compares cells, cursor, window, keys and bells
 * with tables of expected values. Keys are queued on the terminal first and then consumed by the
 * read calls; the terminal records the screen at each wait for a key, which lets a test look at
 * states in the middle of a line. The fixture marks the whole screen beforehand, so a cell changed
 * outside the window shows up. Cursor positions are 1-based and relative to the window, those of
 * the screen buffer 0-based and absolute. The tests of DumpScreen and ConvertNumber need no
 * console.
 */
#include "common/console.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/scripted_terminal.h"

namespace host {
namespace {

using namespace std::string_literals;

// Keys as a string: every byte one key, except that a 0 byte and the byte after it
// make one key without a character code with that scan code.
void AddKeys(ScriptedTerminal& term, std::string_view keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A 0 that is the very last byte has no partner and is sent as an ordinary key with code 0.
    if (keys[i] == '\0' && i + 1 < keys.size()) {
      // The increment consumes the scan code, so the loop does not type it again: "\0H" becomes
      // the single key Extended(72).
      term.Extended(static_cast<std::uint8_t>(keys[++i]));
    } else {
      term.Key(static_cast<std::uint8_t>(keys[i]));
    }
  }
}

// A console over the scripted back end with every cell of the screen set to a
// marker, so that a test sees at once which cells the console has touched.
class ConsoleTest : public ::testing::Test {
 protected:
  // No test selects attribute 0x4F, so a cell written or blanked by the console differs from the
  // marker even if it happens to hold a dot.
  static constexpr Cell kMarker{'.', 0x4F};

  // Fills the buffer directly rather than through Write(), which leaves the cursor, the window and
  // the attribute as the new console set them.
  ConsoleTest() {
    for (Cell& cell : con.Screen().cells) cell = kMarker;
  }

  // `count` characters of absolute row `row` from absolute column `column`, 1-based.
  std::string Text(int column, int row, int count) const {
    return con.Screen().RowText(row - 1).substr(static_cast<std::size_t>(column - 1),
                                                static_cast<std::size_t>(count));
  }
  // The text window's rows, as many characters each as the window is wide.
  std::vector<std::string> WindowRows() const {
    // Reads the window selected at the time of the call, top row first, so a test must not change
    // the window between writing and looking.
    std::vector<std::string> rows;
    for (int r = con.WindowTop(); r <= con.WindowBottom(); ++r)
      rows.push_back(Text(con.WindowLeft(), r, con.WindowWidth()));
    return rows;
  }
  // Every cell outside the text window still holds the marker.
  ::testing::AssertionResult OutsideUntouched() const {
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        // Both edges belong to the window; the coordinates here are 1-based like the window's and
        // are reduced by one for At().
        bool inside = c >= con.WindowLeft() && c <= con.WindowRight() && r >= con.WindowTop() &&
                      r <= con.WindowBottom();
        if (!inside && con.Screen().At(c - 1, r - 1) != kMarker)
          return ::testing::AssertionFailure() << "cell (" << c << ", " << r << ") changed";
      }
    }
    return ::testing::AssertionSuccess();
  }
  void Script(std::string_view keys) { AddKeys(term, keys); }

  // Must stay declared before `con`: members are constructed in this order and destroyed in
  // reverse, so the terminal outlives the console that is built over it.
  ScriptedTerminal term;
  Console con{term};
};

struct OutputCase {
  const char* name;
  int left, top, right, bottom;  // the text window
  std::string text;              // written from the window's top-left corner
  // A dot is a cell never written, a blank one that a scroll cleared. Fewer rows than the window
  // has may be listed; the others are then not compared.
  std::vector<std::string> rows;
  int column, row;  // the cursor afterwards, relative to the window
  long scrolls;     // how often the window scrolled
};

// Runs each text through one shared console and checks the scroll count, the window's rows, the
// cursor and the cells around the window.
TEST_F(ConsoleTest, WritesWrapsScrollsAndObeysControlCharacters) {
  // The window 3, 2, 8, 4 is 6 columns by 3 rows, so "abcdefgh" leaves "gh" on row 2 and the
  // cursor at 3, 2. The wrap happens as soon as the last column is filled: 18 characters already
  // scroll once. In the one-column window "a" fills row 1, while "b" and "c" each fill the bottom
  // row and scroll, which makes two scrolls.
  const OutputCase cases[] = {
      {"plain text", 3, 2, 8, 4, "abc", {"abc...", "......", "......"}, 4, 1, 0},
      {"wrap at the right edge", 3, 2, 8, 4, "abcdefgh", {"abcdef", "gh....", "......"}, 3, 2, 0},
      {"the last column wraps at once", 3, 2, 8, 4, "abcdef", {"abcdef", "......", "......"}, 1, 2, 0},
      {"scroll below the bottom",
       3,
       2,
       8,
       4,
       "aaaaaabbbbbbccccccdd",
       {"bbbbbb", "cccccc", "dd    "},
       3,
       3,
       1},
      {"the bottom-right cell scrolls at once",
       3,
       2,
       8,
       4,
       "aaaaaabbbbbbcccccc",
       {"bbbbbb", "cccccc", "      "},
       1,
       3,
       1},
      {"backspace stops at the left edge", 3, 2, 8, 4, "ab\b\b\bX", {"Xb....", "......", "......"}, 2, 1, 0},
      {"backspace only moves", 3, 2, 8, 4, "abc\bX", {"abX...", "......", "......"}, 4, 1, 0},
      {"carriage return", 3, 2, 8, 4, "abc\rX", {"Xbc...", "......", "......"}, 2, 1, 0},
      {"line feed keeps the column", 3, 2, 8, 4, "ab\nc", {"ab....", "..c...", "......"}, 4, 2, 0},
      {"line end", 3, 2, 8, 4, "ab\r\ncd", {"ab....", "cd....", "......"}, 3, 2, 0},
      {"line feed on the bottom row scrolls",
       3,
       2,
       8,
       4,
       "a\r\nb\r\nc\n",
       {"b.....", "c.....", "      "},
       2,
       3,
       1},
      {"whole screen wraps at column 80",
       1,
       1,
       80,
       25,
       std::string(82, 'x'),
       {std::string(80, 'x'), "xx" + std::string(78, '.')},
       3,
       2,
       0},
      {"one-column window", 10, 10, 10, 11, "abc", {"c", " "}, 1, 2, 2},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share a console, so the marker has to be put back before each one; selecting the
    // window then homes the cursor.
    for (Cell& cell : con.Screen().cells) cell = kMarker;
    con.SetAttr(0x1E);
    con.SelectWindow(c.left, c.top, c.right, c.bottom);
    // The counter runs on from case to case, so the difference is what belongs to this text.
    const long scrolledBefore = con.Scrolls();
    con.Write(c.text);
    EXPECT_EQ(con.Scrolls() - scrolledBefore, c.scrolls);
    std::vector<std::string> rows = WindowRows();
    // Cuts the window's rows to those the case lists, such as 2 of 25 for the whole screen.
    rows.resize(c.rows.size());
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(con.CursorColumn(), c.column);
    EXPECT_EQ(con.CursorRow(), c.row);
    EXPECT_TRUE(OutsideUntouched());
  }
  // Counted over all cases together: none of the backspaces, returns and line feeds above may
  // sound the bell.
  EXPECT_EQ(term.Bells(), 0);
}

TEST_F(ConsoleTest, ScrolledInRowTakesTheCurrentAttribute) {
  con.SelectWindow(3, 2, 6, 4);
  con.SetAttr(0x1E);
  // Eleven characters in a window of 4 x 3 leave exactly one cell free, the bottom-right one.
  con.Write("aaaabbbbccc");
  con.SetAttr(0x2A);
  con.Write('c');  // the bottom-right cell: the window scrolls
  EXPECT_EQ(WindowRows(), (std::vector<std::string>{"bbbb", "cccc", "    "}));
  for (int c = 3; c <= 6; ++c) {
    EXPECT_EQ(con.Screen().At(c - 1, 1).attr, 0x1E) << c;  // moved up with their characters
    // Index 3 is the window's bottom row, blanked by the scroll in the attribute set last, not in
    // that of the text.
    EXPECT_EQ(con.Screen().At(c - 1, 3), (Cell{' ', 0x2A})) << c;
  }
  // The last 'c' was written on row 4 in the new attribute and then moved up with its row to row
  // 3, index 2.
  EXPECT_EQ(con.Screen().At(5, 2), (Cell{'c', 0x2A}));
  EXPECT_TRUE(OutsideUntouched());
}

TEST_F(ConsoleTest, BellIsCountedAndWritesNothing) {
  con.Write("a\ab");
  // The bell inside the text came before 'b' was written; this second one comes after it, so the
  // last screen shown can hold both letters.
  con.Bell();
  EXPECT_EQ(term.Bells(), 2);
  EXPECT_EQ(Text(1, 1, 3), "ab.");
  EXPECT_EQ(con.CursorColumn(), 3);
  EXPECT_EQ(term.LastScreen().At(1, 0).ch, 'b');  // the bell sounds with the screen shown
}

// A width is a minimum: shorter text gets blanks on its left, longer text is not cut, and zero or
// a negative width adds nothing.
TEST_F(ConsoleTest, FieldWidthsRightAlign) {
  struct Case {
    std::string text;
    int width;
    std::string shown;
  } cases[] = {
      {"ab", 5, "   ab"}, {"abc", 3, "abc"}, {"abcd", 2, "abcd"}, {"ab", 0, "ab"}, {"ab", -3, "ab"},
      {" ", 0, " "},      {" ", 1, " "},     {" ", 4, "    "},    {"", 3, "   "},  {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + "/" + std::to_string(c.width));
    con.ClearWindow();
    con.Write(c.text, c.width);
    // The bar marks where the output ended, which makes a missing or surplus blank visible.
    con.Write('|');
    // Fills the expectation to 12 columns with the blanks that ClearWindow() left: "   ab" is 5
    // characters, plus the bar, plus 6 blanks. A `shown` of more than 11 characters would make the
    // unsigned subtraction wrap.
    EXPECT_EQ(Text(1, 1, 12), (c.shown + "|").append(11 - c.shown.size(), ' '));
  }
  // The sign counts towards the width, so -42 in 6 columns gets three blanks. The smallest value
  // is written as a subtraction because 2147483648 does not fit a 32-bit long.
  struct NumberCase {
    long value;
    int width;
    std::string shown;
  } numbers[] = {{7, 0, "7"},
                 {-42, 6, "   -42"},
                 {12345, 3, "12345"},
                 {0, 2, " 0"},
                 {-2147483647 - 1, 0, "-2147483648"}};
  for (const NumberCase& n : numbers) {
    SCOPED_TRACE(n.value);
    con.ClearWindow();
    con.WriteNumber(n.value, n.width);
    con.Write('|');
    // "-2147483648" has 11 characters, so with the bar it takes the whole 12 columns and no blank
    // is appended.
    EXPECT_EQ(Text(1, 1, 12), (n.shown + "|").append(11 - n.shown.size(), ' '));
  }
}

TEST_F(ConsoleTest, ClearToEndOfRowKeepsTheCursorAndStopsAtTheWindowEdge) {
  con.SelectWindow(3, 2, 10, 4);
  // Sixteen characters fill the first two rows of this 8-column window exactly; the third keeps
  // its markers.
  con.Write("abcdefghABCDEFGH");
  con.MoveCursor(4, 1);
  con.SetAttr(0x70);
  con.ClearToEndOfRow();
  EXPECT_EQ(con.CursorColumn(), 4);
  EXPECT_EQ(con.CursorRow(), 1);
  EXPECT_EQ(WindowRows(), (std::vector<std::string>{"abc     ", "ABCDEFGH", "........"}));
  // Window column 4 is absolute column 6. The cells before it keep the attribute they were written
  // in, and the cursor's own cell is already among those blanked.
  for (int c = 3; c <= 10; ++c) EXPECT_EQ(con.Screen().At(c - 1, 1).attr, c < 6 ? 0x07 : 0x70) << c;
  EXPECT_TRUE(OutsideUntouched());
}

TEST_F(ConsoleTest, ClearWindowBlanksInTheAttributeAndHomes) {
  con.SelectWindow(3, 2, 10, 4);
  // Moves the cursor off the top-left corner, as homing could not be seen otherwise.
  con.MoveCursor(5, 3);
  con.SetAttr(0x1F);
  con.ClearWindow();
  EXPECT_EQ(con.CursorColumn(), 1);
  EXPECT_EQ(con.CursorRow(), 1);
  for (int r = 2; r <= 4; ++r)
    for (int c = 3; c <= 10; ++c) EXPECT_EQ(con.Screen().At(c - 1, r - 1), (Cell{' ', 0x1F}));
  EXPECT_TRUE(OutsideUntouched());
}

TEST_F(ConsoleTest, InvalidWindowsAreIgnored) {
  // Covers an edge of zero, an edge one past the screen, left beyond right, top beyond bottom,
  // negative edges, and windows lying wholly off the screen.
  struct Case {
    int left, top, right, bottom;
  } invalid[] = {
      {0, 1, 80, 25}, {1, 0, 80, 25},   {1, 1, 81, 25}, {1, 1, 80, 26}, {11, 5, 10, 8},
      {10, 9, 12, 8}, {-5, -5, 10, 10}, {81, 1, 81, 1}, {1, 26, 1, 26},
  };
  con.SelectWindow(5, 5, 20, 10);
  // A cursor away from home shows that a refused window does not home it either.
  con.MoveCursor(3, 2);
  for (const Case& c : invalid) {
    SCOPED_TRACE(::testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
    con.SelectWindow(c.left, c.top, c.right, c.bottom);
    // The state lists the four window edges, the cursor column and row relative to the window, and
    // the attribute.
    EXPECT_EQ(con.State(), (ConsoleState{5, 5, 20, 10, 3, 2, 0x07}));
  }
  // The smallest and the largest windows are valid, and a valid window homes.
  con.SelectWindow(80, 25, 80, 25);
  EXPECT_EQ(con.State(), (ConsoleState{80, 25, 80, 25, 1, 1, 0x07}));
  EXPECT_EQ(con.Screen().cursorColumn, 79);
  EXPECT_EQ(con.Screen().cursorRow, 24);
  con.SelectWindow(1, 1, 80, 25);
  EXPECT_EQ(con.State(), (ConsoleState{1, 1, 80, 25, 1, 1, 0x07}));
}

TEST_F(ConsoleTest, CursorMovesOutsideTheWindowAreIgnored) {
  con.SelectWindow(5, 5, 20, 10);  // 16 x 6
  con.MoveCursor(3, 2);
  // Each edge is missed by one, then both coordinates at once, to show that a bad position is
  // ignored rather than clamped.
  struct Case {
    int column, row;
  } outside[] = {{0, 1}, {1, 0}, {17, 1}, {1, 7}, {-1, -1}, {17, 7}};
  for (const Case& c : outside) {
    SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
    con.MoveCursor(c.column, c.row);
    EXPECT_EQ(con.CursorColumn(), 3);
    EXPECT_EQ(con.CursorRow(), 2);
  }
  // The far corner still counts as inside. In the buffer it is 5 + 16 - 2 = 19 across and 5 + 6 -
  // 2 = 9 down.
  con.MoveCursor(16, 6);
  EXPECT_EQ(con.CursorColumn(), 16);
  EXPECT_EQ(con.CursorRow(), 6);
  EXPECT_EQ(con.Screen().cursorColumn, 19);  // absolute, 0-based
  EXPECT_EQ(con.Screen().cursorRow, 9);
}

TEST_F(ConsoleTest, RestoreGivesBackWindowCursorAndAttribute) {
  con.SelectWindow(5, 5, 20, 10);
  con.MoveCursor(7, 4);
  con.SetAttr(0x1E);
  ConsoleState saved = con.State();
  EXPECT_EQ(saved, (ConsoleState{5, 5, 20, 10, 7, 4, 0x1E}));
  // Selecting another window homes the cursor, so Restore() has to bring back the position as well
  // as the edges.
  con.SelectWindow(30, 3, 50, 8);
  con.SetAttr(0x70);
  con.Restore(saved);
  EXPECT_EQ(con.State(), saved);
  // The restored position 7, 4 is relative to the window at 5, 5: 5 + 7 - 2 = 10 and 5 + 4 - 2 =
  // 7.
  EXPECT_EQ(con.Screen().cursorColumn, 10);
  EXPECT_EQ(con.Screen().cursorRow, 7);
}

TEST_F(ConsoleTest, ReadKeyGivesZeroThenTheScanCodeOfAnExtendedKey) {
  term.Extended(72).Key('a');
  EXPECT_FALSE(con.KeyWaiting());  // a key the script does not mark as typed ahead
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_TRUE(con.KeyWaiting());  // the scan code is already there
  EXPECT_EQ(con.ReadKey(), 72);
  EXPECT_FALSE(con.KeyWaiting());
  EXPECT_EQ(con.ReadKey(), 'a');
  EXPECT_EQ(term.Waits().size(), 2u);  // the scan code needs no second wait
  // Unlike the keys queued with Key(), these count as waiting before the console asks for them.
  term.TypeAhead("x");
  EXPECT_TRUE(con.KeyWaiting());
  EXPECT_EQ(con.ReadKey(), 'x');
  EXPECT_FALSE(con.KeyWaiting());
  EXPECT_EQ(Text(1, 1, 3), "...");  // no echo
}

TEST_F(ConsoleTest, ReadBiosKeyGivesWholeKeysWithTheirScanCodes) {
  // Key() is given just a character, yet the whole key read back carries a scan code as well: 27
  // comes with 1 and '6' with 7.
  term.Key(27).Extended(77).Key('6').Extended(80);
  EXPECT_EQ(con.ReadBiosKey(), (BiosKey{27, 1}));
  EXPECT_EQ(con.ReadBiosKey(), (BiosKey{0, 77}));
  EXPECT_EQ(con.ReadBiosKey(), (BiosKey{'6', 7}));
  // A key half read by ReadKey comes whole with its scan code.
  EXPECT_EQ(con.ReadKey(), 0);
  // Having returned 0, ReadKey() still holds the scan code 80; the BIOS read takes that same key,
  // not the next one from the script.
  EXPECT_EQ(con.ReadBiosKey(), (BiosKey{0, 80}));
  // Five reads took four keys, so there were four waits.
  EXPECT_EQ(term.Waits().size(), 4u);
}

struct LineCase {
  const char* name;
  std::string previous;  // a line entered before, when not empty
  // A literal in the table is split where a letter such as 'a' or 'd' after a hex escape would be
  // read as one more hex digit. Keys that contain a 0 byte need the `s` suffix, as a plain literal
  // would end at the first 0.
  std::string keys;      // see AddKeys()
  std::string line;
  std::vector<std::string> rows;  // the 10 x 3 window after Enter
  int column, row;                // the cursor after Enter
};

// The window is 10 columns wide and 3 rows high; every line is read after the
// prompt "> " on its first row, so a line of more than 8 characters wraps.
TEST_F(ConsoleTest, ReadLineEditsEchoesAndErases) {
  // The prompt leaves 8 columns on the first row, so "abcdefgh" already wraps and Enter then goes
  // to row 3. Ctrl-D copies the character of the previous line at the current position: after
  // "hel" a typed X stands in for the second 'l', and the next copy gives 'o', hence "helXo".
  // Ctrl-F copies the rest, so "HEL" becomes "HELlo world". Past the end of the previous line
  // neither adds a character.
  const LineCase cases[] = {
      {"plain", "", "hello\r", "hello", {"> hello   ", "          ", "          "}, 1, 2},
      {"empty", "", "\r", "", {">         ", "          ", "          "}, 1, 2},
      {"backspace", "", "abc\bd\r", "abd", {"> abd     ", "          ", "          "}, 1, 2},
      {"ctrl-s", "", "abc\x13\x13x\r", "ax", {"> ax      ", "          ", "          "}, 1, 2},
      {"backspace on an empty line keeps the prompt",
       "",
       "\b\x13"
       "ab\r",
       "ab",
       {"> ab      ", "          ", "          "},
       1,
       2},
      {"esc",
       "",
       "abc\x1b"
       "de\r",
       "de",
       {"> de      ", "          ", "          "},
       1,
       2},
      {"ctrl-a", "", "abc\x01\r", "", {">         ", "          ", "          "}, 1, 2},
      {"other control characters",
       "",
       "a\tb\x02\x1a\x07\nc\r",
       "abc",
       {"> abc     ", "          ", "          "},
       1,
       2},
      {"an extended key is typed as its scan code",
       "",
       "a\0Hb\0Kc\r"s,
       "aHbKc",
       {"> aHbKc   ", "          ", "          "},
       1,
       2},
      {"wrapped echo", "", "abcdefghij\r", "abcdefghij", {"> abcdefgh", "ij        ", "          "}, 1, 3},
      {"exactly one row", "", "abcdefgh\r", "abcdefgh", {"> abcdefgh", "          ", "          "}, 1, 3},
      {"backspace back over the wrap",
       "",
       "abcdefghij\b\b\bX\r",
       "abcdefgX",
       {"> abcdefgX", "          ", "          "},
       1,
       3},
      {"backspace to the wrap point",
       "",
       "abcdefghi\b\r",
       "abcdefgh",
       {"> abcdefgh", "          ", "          "},
       1,
       3},
      {"esc over the wrap",
       "",
       "abcdefghijklm\x1bz\r",
       "z",
       {"> z       ", "          ", "          "},
       1,
       2},
      {"ctrl-d", "hello world", "\x04\x04\r", "he", {"> he      ", "          ", "          "}, 1, 2},
      {"ctrl-d after typing",
       "hello world",
       "\x04\x04\x04X\x04\r",
       "helXo",
       {"> helXo   ", "          ", "          "},
       1,
       2},
      {"ctrl-d after erasing",
       "hello world",
       "ab\b\x04\r",
       "ae",
       {"> ae      ", "          ", "          "},
       1,
       2},
      {"ctrl-f", "hello world", "\x06\r", "hello world", {"> hello wo", "rld       ", "          "}, 1, 3},
      {"ctrl-f after typing",
       "hello world",
       "HEL\x06\r",
       "HELlo world",
       {"> HELlo wo", "rld       ", "          "},
       1,
       3},
      {"ctrl-d past the previous line",
       "hello",
       "hello!\x04\x06\r",
       "hello!",
       {"> hello!  ", "          ", "          "},
       1,
       2},
      {"no previous line", "", "\x04\x06\r", "", {">         ", "          ", "          "}, 1, 2},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new console for each case, so that the line entered in one case cannot be recalled in the
    // next.
    ScriptedTerminal local;
    Console console(local);
    for (Cell& cell : console.Screen().cells) cell = kMarker;
    console.SelectWindow(5, 3, 14, 5);
    if (!c.previous.empty()) {
      // Entering this line makes it the one that Ctrl-D and Ctrl-F recall; its echo is wiped by
      // ClearWindow() before the line under test.
      local.Type(c.previous).Key(13);
      ASSERT_EQ(console.ReadLine(), c.previous);
    }
    console.ClearWindow();
    console.Write("> ");
    AddKeys(local, c.keys);
    EXPECT_EQ(console.ReadLine(), c.line);
    // ReadLine() must have consumed the script up to and including Enter.
    EXPECT_EQ(local.KeysLeft(), 0u);
    std::vector<std::string> rows;
    for (int r = 3; r <= 5; ++r) rows.push_back(console.Screen().RowText(r - 1).substr(4, 10));
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(console.CursorColumn(), c.column);
    EXPECT_EQ(console.CursorRow(), c.row);
    EXPECT_EQ(local.Bells(), 0);
    for (int r = 1; r <= kScreenRows; ++r) {
      std::string text = console.Screen().RowText(r - 1);
      // Takes the window's ten columns out of rows 3 to 5, so that what remains has to be dots
      // alone.
      if (r >= 3 && r <= 5) text = text.substr(0, 4) + text.substr(14);
      EXPECT_EQ(text.find_first_not_of('.'), std::string::npos) << "row " << r;
    }
  }
}

TEST_F(ConsoleTest, ErasingFollowsTheEchoAcrossAScroll) {
  con.SelectWindow(5, 3, 14, 5);
  con.ClearWindow();
  // Set after the window was cleared, so cells erased later can be told from those cleared before.
  con.SetAttr(0x1E);
  con.MoveCursor(1, 3);
  con.Write("> ");
  // Eighteen keys: ten letters, three backspaces, X, Y, Esc, z and Enter. The screen in `waits[n]`
  // is therefore the one after n keys: 10 is after 'j', 13 after the backspaces, 15 after 'Y' and
  // 16 after Esc.
  Script("abcdefghij\b\b\bXY\x1bz\r");
  EXPECT_EQ(con.ReadLine(), "z");
  // The echo wrapped on the bottom row: the window scrolled and the prompt went up.
  EXPECT_EQ(WindowRows(), (std::vector<std::string>{"          ", "> z       ", "          "}));
  EXPECT_EQ(con.CursorColumn(), 1);
  EXPECT_EQ(con.CursorRow(), 3);
  // At every wait the screen showed what had been typed so far.
  const std::vector<ScreenBuffer>& waits = term.Waits();
  ASSERT_EQ(waits.size(), 18u);
  EXPECT_EQ(waits[10].RowText(3).substr(4, 10), "> abcdefgh");
  EXPECT_EQ(waits[10].RowText(4).substr(4, 10), "ij        ");
  EXPECT_EQ(waits[13].RowText(3).substr(4, 10), "> abcdefg ");  // three erased, one of them above
  EXPECT_EQ(waits[13].RowText(4).substr(4, 10), "          ");
  // Prompt and seven letters take 9 columns, so the cursor is back on the cell of the erased 'h':
  // 4 + 9 = 13, in the window's middle row.
  EXPECT_EQ(waits[13].cursorColumn, 13);
  EXPECT_EQ(waits[13].cursorRow, 3);
  EXPECT_EQ(waits[15].RowText(3).substr(4, 10), "> abcdefgX");
  EXPECT_EQ(waits[15].RowText(4).substr(4, 10), "Y         ");
  EXPECT_EQ(waits[15].At(4, 4), (Cell{'Y', 0x1E}));
  EXPECT_EQ(waits[16].RowText(3).substr(4, 10), ">         ");
  EXPECT_EQ(waits[16].RowText(4).substr(4, 10), "          ");
  EXPECT_EQ(waits[16].At(13, 3), (Cell{' ', 0x1E}));  // erased in the current attribute
  EXPECT_TRUE(OutsideUntouched());
}

TEST_F(ConsoleTest, ErasingALineWhoseStartHasScrolledAway) {
  // A one-row window: every wrap scrolls the start of the line out of sight.
  con.SelectWindow(1, 1, 4, 1);
  // Ten letters in a 4-column row scroll twice and leave "ij" in sight; Ctrl-A then has to erase
  // eight characters that are no longer on the screen.
  Script("abcdefghij\x01xy\r");
  EXPECT_EQ(con.ReadLine(), "xy");
  EXPECT_EQ(WindowRows(), (std::vector<std::string>{"    "}));  // Enter scrolled the row away
  EXPECT_EQ(term.Waits()[11].RowText(0).substr(0, 4), "    ");
  // The 'x' stands in the first column, so erasing stopped at the window's corner.
  EXPECT_EQ(term.Waits()[12].RowText(0).substr(0, 4), "x   ");
  EXPECT_TRUE(OutsideUntouched());
}

TEST_F(ConsoleTest, ReadLineTakesAtMost126Characters) {
  con.ClearWindow();
  term.Type(std::string(130, 'x')).Type("\by").Key(13);
  std::string line = con.ReadLine();
  // Of the 130 characters the last 4 are refused. The backspace removes the 126th and 'y' takes
  // its place; it would not be the 126th if the surplus had been stored.
  EXPECT_EQ(line, std::string(125, 'x') + "y");
  EXPECT_EQ(con.Screen().RowText(0), std::string(80, 'x'));
  EXPECT_EQ(con.Screen().RowText(1), std::string(45, 'x') + "y" + std::string(34, ' '));
  EXPECT_EQ(con.CursorColumn(), 1);
  EXPECT_EQ(con.CursorRow(), 3);
  // Recalling the full previous line stops at the same limit.
  term.Type("ab").Key(6).Type("zz").Key(13);
  // Ctrl-F continues at the third character of the previous line and adds 124 characters, which
  // makes 126; the "zz" typed after it finds no room.
  EXPECT_EQ(con.ReadLine(), "ab" + std::string(123, 'x') + "y");
}

TEST_F(ConsoleTest, ScriptExhaustedShowsTheScreen) {
  con.Write("READY");
  term.Type("a");
  EXPECT_EQ(con.ReadKey(), 'a');
  try {
    con.ReadKey();
    // Reached when the second read does not throw, since the script held a single key.
    FAIL() << "no ScriptExhausted";
  } catch (const ScriptExhausted& e) {
    std::string what = e.what();
    // The message contains the screen dump, with a full block at the cursor just after the text.
    EXPECT_NE(what.find("READY\u2588"), std::string::npos) << what;
  }
  Script("ab");
  // Without an Enter in the script the line cannot end, so ReadLine() runs out of keys.
  EXPECT_THROW(con.ReadLine(), ScriptExhausted);
}

TEST(DumpScreen, ShowsGlyphsAndTheCursor) {
  ScreenBuffer screen;
  const std::uint8_t bytes[] = {0xC9, 0xCD, 0xBB, 0x01, 0x00, 0x7F, 'A', 0xE1, 0x0D};
  for (std::size_t i = 0; i < sizeof bytes; ++i) screen.At(static_cast<int>(i), 0).ch = bytes[i];
  screen.cursorColumn = 1;
  screen.cursorRow = 1;
  std::string dump = DumpScreen(screen);
  // Nine cells and 71 blanks make 80 columns. The 0 byte shows as a blank, while 0x01 and 0x0D
  // show as glyphs instead of acting as control characters.
  std::string first = "\u2554\u2550\u2557\u263A \u2302A\u00DF\u266A" + std::string(71, ' ') + "\n";
  std::string second = " \u2588" + std::string(78, ' ') + "\n";
  // The sizes are counts of UTF-8 bytes, larger than 80 because of the glyphs.
  EXPECT_EQ(dump.substr(0, first.size()), first);
  EXPECT_EQ(dump.substr(first.size(), second.size()), second);
  std::size_t lines = 0;
  for (char c : dump) lines += c == '\n';
  EXPECT_EQ(lines, 25u);
  screen.cursorVisible = false;
  EXPECT_EQ(DumpScreen(screen).find("\u2588"), std::string::npos);
}

TEST(ConvertNumber, AcceptsSignsBlanksAndHex) {
  // Blanks may come before the sign and `$` after it, but no blank may follow the sign or the
  // number. The sign counts for the range: "-$80000000" is the smallest value, whereas "$80000000"
  // is one too large.
  struct Case {
    const char* text;
    bool ok;
    long value;
  } cases[] = {
      {"13", true, 13},
      {"  13", true, 13},
      {"+13", true, 13},
      {"-7", true, -7},
      {"007", true, 7},
      {"$1F", true, 31},
      {"$ff", true, 255},
      {"-$10", true, -16},
      {"  +$a", true, 10},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"$7FFFFFFF", true, 2147483647},
      {"-$80000000", true, -2147483647 - 1},
      {"13 ", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"-$", false, 0},
      {"1x", false, 0},
      {"1 2", false, 0},
      {"$G", false, 0},
      {"$-1", false, 0},
      {"--1", false, 0},
      {"+-1", false, 0},
      {"0x10", false, 0},
      {"1$0", false, 0},
      {"AB", false, 0},
      {" + 1", false, 0},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"$80000000", false, 0},
      {"99999999999", false, 0},
      {"$123456789", false, 0},
  };
  for (const Case& c : cases) {
    long value = 0;
    EXPECT_EQ(ConvertNumber(c.text, value), c.ok) << c.text;
    // The value is compared on success alone, so what a refused text leaves in it is not fixed
    // here.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace host
