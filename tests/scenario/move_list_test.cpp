// The move list: the editor's "*" lists the words rubbed out of the grid and puts
// the chosen one back at the cursor cell; "-" numbers the words it rubs out.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

using host::test_support::ScratchDir;

const std::string kPrompt = "Choose a word number, <Enter> to scroll or <q> to quit: ";
constexpr std::uint8_t kHigh = 0x0E;

// A row of a screen, 1-based, for the helpers outside the fixture.
std::string RowText(const host::ScreenBuffer& screen, int row) {
  return screen.RowText(row - 1);
}

std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// A move-list record as a file holds it: its number in the column, row 0.
std::string Entry(int number, std::string_view word, std::string_view clue) {
  return XwdRecord('M', number, 0, static_cast<int>(word.size()), word, clue);
}

// The line the move list writes for an entry.
std::string EntryLine(int number, const std::string& word, const std::string& clue) {
  std::string n = std::to_string(number);
  if (n.size() < 2) n = " " + n;
  return n + " " + word + ": " + clue;
}

using Numbers = std::vector<std::pair<int, std::string>>;

class MoveListTest : public LexigridRun {
 protected:
  // A size-15 puzzle titled SKY with `records` after the header, reloaded quietly
  // at the start; the script begins past the banner.
  void StartWith(const std::string& records) {
    ScratchDir::WriteBytes("PUZ.XWD", XwdHeader(15, "SKY") + records);
    PuzzleState stored;
    stored.FileName = "PUZ.XWD";
    settings.stored = EncodeStateBlock(stored);
    terminal = host::ScriptedTerminal();
    PastBanner();
  }
  // Arrow keys from the home cell (8, 8) of a size-15 grid to (col, row).
  void MoveTo(int col, int row) {
    for (int c = 8; c < col; ++c) terminal.Extended(77);
    for (int c = 8; c > col; --c) terminal.Extended(75);
    for (int r = 8; r < row; ++r) terminal.Extended(80);
    for (int r = 8; r > row; --r) terminal.Extended(72);
  }
  // "*", the direction ('A' Right, 'D' Down) and the answer with its Enter.
  void Fetch(char direction, const std::string& answer) {
    terminal.Key('*').Extended(direction == 'A' ? 77 : 80).Type(answer).Key('\r');
  }
  // Leave the editor and quit; a modified puzzle is quit without saving.
  void LeaveAndQuit(bool modified) {
    terminal.Key('\r').Key('x');
    if (modified) terminal.Type("yy");
  }
  // The first wait at or after `from` whose row starts with `text`; -1 when none.
  int FindWait(int row, const std::string& text, int from = 0) const {
    const auto& waits = terminal.Waits();
    for (std::size_t i = static_cast<std::size_t>(from); i < waits.size(); ++i)
      if (Row(waits[i], row).starts_with(text)) return static_cast<int>(i);
    return -1;
  }
  Numbers MoveList() const {
    Numbers out;
    for (const WordRec& e : session->state.MoveList) out.emplace_back(e.Col, e.WordText());
    return out;
  }
  // The editor's screen: its panel heading and the text cursor on the cell.
  static void ExpectEditor(const host::ScreenBuffer& screen, int col, int row, const std::string& what) {
    EXPECT_EQ(Row(screen, 1), Padded("")) << what;
    EXPECT_EQ(Row(screen, 2).substr(40, 21), "Lexigrid EDITOR V3.0b") << what;
    EXPECT_EQ(screen.cursorColumn + 1, 2 * col + 4) << what;  // the grid starts in column 5
    EXPECT_EQ(screen.cursorRow + 1, row + 1) << what;
  }
};

// The screen after the listing is a transcript of lines, the newest at the bottom
// once there are more than 25 of them.
void ExpectScreen(const host::ScreenBuffer& screen, const std::vector<std::string>& transcript,
                  const std::string& what) {
  std::size_t first = transcript.size() > 25 ? transcript.size() - 25 : 0;
  for (int row = 1; row <= 25; ++row) {
    std::size_t line = first + static_cast<std::size_t>(row - 1);
    EXPECT_EQ(RowText(screen, row), Padded(line < transcript.size() ? transcript[line] : ""))
        << what << ", row " << row;
  }
  EXPECT_EQ(screen.cursorColumn + 1, static_cast<int>(kPrompt.size()) + 1) << what;
  EXPECT_EQ(screen.cursorRow + 1, static_cast<int>(std::min<std::size_t>(transcript.size(), 25))) << what;
}

TEST_F(MoveListTest, PagesOfTwentyThenTwentyTwo) {
  for (int count : {1, 20, 45}) {
    // Numbered from `count` at the front down to 1, as rubouts number them.
    std::string records = XwdRecord('A', 1, 1, 3, "CAT", "Pet");
    for (int n = count; n >= 1; --n)
      records += Entry(n, "W" + std::to_string(n), "Clue " + std::to_string(n));
    StartWith(records);
    terminal.Key('e').Key('*').Extended(77).Type("\r\r\rq\r");
    LeaveAndQuit(false);
    ASSERT_TRUE(Run()) << count;
    const std::string what = std::to_string(count) + " entries";

    int first = FindWait(1, "MOVE list: SKY");
    ASSERT_GE(first, 0) << what;
    std::vector<std::string> transcript = {"MOVE list: SKY", ""};
    int n = count;
    auto list = [&](int lines) {
      for (int i = 0; i < lines && n >= 1; ++i, --n)
        transcript.push_back(EntryLine(n, "W" + std::to_string(n), "Clue " + std::to_string(n)));
      transcript.push_back("");
      transcript.push_back(kPrompt);
    };
    list(20);
    ExpectScreen(Wait(first), transcript, what + ", first page");
    list(22);
    ExpectScreen(Wait(first + 1), transcript, what + ", second page");
    list(22);
    ExpectScreen(Wait(first + 2), transcript, what + ", third page");
    list(22);
    ExpectScreen(Wait(first + 3), transcript, what + ", past the end");

    // All of it in the area's highlight attribute.
    const host::ScreenBuffer& page = Wait(first);
    EXPECT_EQ(At(page, 1, 1).attr, kHigh) << what;
    EXPECT_EQ(At(page, 4, 3).attr, kHigh) << what;
    int promptRow = count < 20 ? count + 4 : 24;
    EXPECT_EQ(At(page, 1, promptRow).attr, kHigh) << what;
    // The typed answer is echoed after the prompt.
    int lastRow = static_cast<int>(std::min<std::size_t>(transcript.size(), 25));
    EXPECT_EQ(Row(Wait(first + 4), lastRow).substr(kPrompt.size(), 1), "q") << what;
    EXPECT_EQ(terminal.Bells(), 0) << what;
    EXPECT_EQ(session->state.MoveList.Count(), static_cast<std::size_t>(count)) << what;
    EXPECT_FALSE(session->state.Modified) << what;
  }
}

TEST_F(MoveListTest, ThreeDigitNumberTakesThreeColumns) {
  StartWith(Entry(123, "ORBIT", "Path of a moon") + Entry(7, "ORBIT", "Path of a moon"));
  terminal.Key('e').Key('*').Extended(77).Type("q\r");
  LeaveAndQuit(false);
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& page = Wait(FindWait(1, "MOVE list: SKY"));
  EXPECT_EQ(Row(page, 3), Padded("123 ORBIT: Path of a moon"));
  EXPECT_EQ(Row(page, 4), Padded(" 7 ORBIT: Path of a moon"));
}

// Entries in front-to-back order, each fitting at (12, 12) of the size-15 grid
// unless it has five letters.
const std::string kEntries = Entry(123, "MOON", "Satellite") + Entry(10, "SKY", "Blue above") +
                             Entry(3, "ORBIT", "Path of a moon") + Entry(2, "SUN", "Day star") +
                             Entry(1, "STAR", "Night light");
const Numbers kAllEntries = {{123, "MOON"}, {10, "SKY"}, {3, "ORBIT"}, {2, "SUN"}, {1, "STAR"}};

TEST_F(MoveListTest, ChosenEntryGoesToTheCursorCell) {
  struct Case {
    char direction;
    const char* answer;
    const char* word;
    const char* clue;
    Numbers left;
  } cases[] = {
      {'A', "123", "MOON", "Satellite", {{10, "SKY"}, {3, "ORBIT"}, {2, "SUN"}, {1, "STAR"}}},
      {'A', "$7B", "MOON", "Satellite", {{10, "SKY"}, {3, "ORBIT"}, {2, "SUN"}, {1, "STAR"}}},
      {'A', "1239", "MOON", "Satellite", {{10, "SKY"}, {3, "ORBIT"}, {2, "SUN"}, {1, "STAR"}}},
      {'D', "$A", "SKY", "Blue above", {{123, "MOON"}, {3, "ORBIT"}, {2, "SUN"}, {1, "STAR"}}},
      {'A', " 2", "SUN", "Day star", {{123, "MOON"}, {10, "SKY"}, {3, "ORBIT"}, {1, "STAR"}}},
      {'D', "+2", "SUN", "Day star", {{123, "MOON"}, {10, "SKY"}, {3, "ORBIT"}, {1, "STAR"}}},
      {'D', "001", "STAR", "Night light", {{123, "MOON"}, {10, "SKY"}, {3, "ORBIT"}, {2, "SUN"}}},
  };
  for (const Case& c : cases) {
    StartWith(XwdRecord('A', 1, 1, 3, "CAT", "Pet") + kEntries);
    terminal.Key('e');
    MoveTo(12, 12);
    Fetch(c.direction, c.answer);
    LeaveAndQuit(true);
    const std::string what = std::string(1, c.direction) + " \"" + c.answer + "\"";
    ASSERT_TRUE(Run()) << what;
    const PuzzleState& st = session->state;
    const SortedWordList& list = c.direction == 'A' ? st.AcrossList : st.DownList;
    const WordRec* w = list.Find(12, 12);
    ASSERT_NE(w, nullptr) << what;
    EXPECT_EQ(w->Kind, c.direction) << what;
    EXPECT_EQ(w->WordText(), c.word) << what;
    EXPECT_EQ(static_cast<std::size_t>(w->Len), std::string(c.word).size()) << what;
    EXPECT_EQ(w->ClueText(), c.clue) << what;
    EXPECT_EQ((c.direction == 'A' ? st.DownList : st.AcrossList).Find(12, 12), nullptr) << what;
    EXPECT_EQ(MoveList(), c.left) << what;
    EXPECT_TRUE(st.Modified) << what;
    EXPECT_EQ(terminal.Bells(), 0) << what;

    // The editor comes back whole, with the word drawn from the cursor cell.
    int page = FindWait(1, "MOVE list: SKY");
    ASSERT_GE(page, 0) << what;
    const host::ScreenBuffer& editor = Wait(page + static_cast<int>(std::string(c.answer).size()) + 1);
    ExpectEditor(editor, 12, 12, what);
    for (std::size_t i = 0; i < std::string(c.word).size(); ++i) {
      int col = 28 + (c.direction == 'A' ? 2 * static_cast<int>(i) : 0);
      int row = 13 + (c.direction == 'D' ? static_cast<int>(i) : 0);
      EXPECT_EQ(At(editor, col, row).ch, c.word[i]) << what << ", letter " << i;
      EXPECT_EQ(At(editor, col, row).attr, kHigh) << what << ", letter " << i;
    }
  }
}

TEST_F(MoveListTest, RefusedAnswersRingOnceAndChangeNothing) {
  struct Case {
    char direction;
    const char* answer;
  } cases[] = {
      {'A', "x7"}, {'A', "7a"}, {'A', "0"},  {'A', "9"}, {'A', "266"},  // 266 is no 8-bit number
      {'A', "3"},                                                       // ORBIT ends in column 16
      {'D', "3"},                                                       // and in row 16
      {'A', "2 "}, {'A', "q "}, {'A', " q"}, {'A', "$"}, {'A', "-"},   {'A', "$G"},
  };
  for (const Case& c : cases) {
    StartWith(XwdRecord('A', 1, 1, 3, "CAT", "Pet") + kEntries);
    terminal.Key('e');
    MoveTo(12, 12);
    Fetch(c.direction, c.answer);
    LeaveAndQuit(false);
    const std::string what = std::string(1, c.direction) + " \"" + c.answer + "\"";
    ASSERT_TRUE(Run()) << what;
    EXPECT_EQ(terminal.Bells(), 1) << what;
    EXPECT_EQ(MoveList(), kAllEntries) << what;
    EXPECT_FALSE(session->state.Modified) << what;
    EXPECT_EQ(session->state.AcrossList.Find(12, 12), nullptr) << what;
    EXPECT_EQ(session->state.DownList.Find(12, 12), nullptr) << what;

    int page = FindWait(1, "MOVE list: SKY");
    ASSERT_GE(page, 0) << what;
    const host::ScreenBuffer& editor = Wait(page + static_cast<int>(std::string(c.answer).size()) + 1);
    ExpectEditor(editor, 12, 12, what);
    EXPECT_EQ(At(editor, 28, 13).ch, '-') << what;
    EXPECT_EQ(At(editor, 6, 2).ch, 'C') << what;  // the grid's words are drawn again
  }
}

TEST_F(MoveListTest, NumberAlreadyFetchedIsRefused) {
  StartWith(kEntries);
  terminal.Key('e');
  Fetch('A', "2");
  terminal.Extended(80);
  Fetch('A', "2");
  LeaveAndQuit(true);
  ASSERT_TRUE(Run());
  EXPECT_EQ(terminal.Bells(), 1);
  EXPECT_EQ(MoveList(), (Numbers{{123, "MOON"}, {10, "SKY"}, {3, "ORBIT"}, {1, "STAR"}}));
  ASSERT_NE(session->state.AcrossList.Find(8, 8), nullptr);
  EXPECT_EQ(session->state.AcrossList.Find(9, 8), nullptr);
}

TEST_F(MoveListTest, QuitWithoutBell) {
  for (const char* answer : {"q", "Q"}) {
    StartWith(kEntries);
    terminal.Key('e');
    MoveTo(12, 12);
    Fetch('A', answer);
    LeaveAndQuit(false);
    ASSERT_TRUE(Run()) << answer;
    EXPECT_EQ(terminal.Bells(), 0) << answer;
    EXPECT_EQ(MoveList(), kAllEntries) << answer;
    EXPECT_FALSE(session->state.Modified) << answer;
    int page = FindWait(1, "MOVE list: SKY");
    ASSERT_GE(page, 0) << answer;
    ExpectEditor(Wait(page + 2), 12, 12, answer);
  }
}

TEST_F(MoveListTest, FetchedEntryLeavesAGapInTheNumbers) {
  StartWith(Entry(3, "MOON", "Satellite") + Entry(2, "SUN", "Day star") + Entry(1, "STAR", "Night light"));
  terminal.Key('e');
  Fetch('A', "2");
  terminal.Key('*').Extended(80).Type("q\r");
  LeaveAndQuit(true);
  ASSERT_TRUE(Run());
  // After the first list's "2" and Enter.
  int second = FindWait(1, "MOVE list: SKY", FindWait(1, "MOVE list: SKY") + 2);
  ASSERT_GE(second, 0);
  ExpectScreen(Wait(second),
               {"MOVE list: SKY", "", EntryLine(3, "MOON", "Satellite"), EntryLine(1, "STAR", "Night light"),
                "", kPrompt},
               "after fetching 2");
  EXPECT_EQ(MoveList(), (Numbers{{3, "MOON"}, {1, "STAR"}}));
  const WordRec* sun = session->state.AcrossList.Find(8, 8);
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->WordText(), "SUN");
  EXPECT_EQ(sun->ClueText(), "Day star");
}

// Numbers are 8 bits: the entry rubbed out after 255 is 0, and 0 then chooses it.
// Of two entries with one number the one nearer the front is taken.
TEST_F(MoveListTest, NumberZeroAndRepeatedNumbers) {
  StartWith(XwdRecord('A', 8, 8, 3, "CAT", "Pet") + Entry(255, "MOON", "Satellite") +
            Entry(5, "SUN", "Day star") + Entry(5, "SKY", "Blue above"));
  terminal.Key('e').Key('-').Extended(77).Extended(80);
  Fetch('A', "0");
  terminal.Extended(80);
  Fetch('A', "5");
  LeaveAndQuit(true);
  ASSERT_TRUE(Run());
  int page = FindWait(1, "MOVE list: SKY");
  ASSERT_GE(page, 0);
  ExpectScreen(Wait(page),
               {"MOVE list: SKY", "", EntryLine(0, "CAT", "Pet"), EntryLine(255, "MOON", "Satellite"),
                EntryLine(5, "SUN", "Day star"), EntryLine(5, "SKY", "Blue above"), "", kPrompt},
               "after the rubout");
  EXPECT_EQ(MoveList(), (Numbers{{255, "MOON"}, {5, "SKY"}}));
  const PuzzleState& st = session->state;
  ASSERT_NE(st.AcrossList.Find(9, 8), nullptr);
  EXPECT_EQ(st.AcrossList.Find(9, 8)->WordText(), "CAT");
  ASSERT_NE(st.AcrossList.Find(10, 8), nullptr);
  EXPECT_EQ(st.AcrossList.Find(10, 8)->WordText(), "SUN");
  EXPECT_EQ(st.AcrossList.Find(8, 8), nullptr);
  EXPECT_EQ(terminal.Bells(), 0);
}

// With nothing on the move list "*" rings and asks nothing; Esc at the direction
// prompt gives up.  Either way the editor's screen is as it was.
TEST_F(MoveListTest, EmptyListAndEscLeaveTheEditorAsItWas) {
  struct Case {
    const char* name;
    std::string records;
    bool esc;
    int bells;
  } cases[] = {
      {"empty move list", XwdRecord('A', 1, 1, 3, "CAT", "Pet"), false, 1},
      {"Esc", kEntries, true, 0},
  };
  for (const Case& c : cases) {
    StartWith(c.records);
    terminal.Key('e').Key('*');
    if (c.esc) terminal.Type("\x1b");
    LeaveAndQuit(false);
    ASSERT_TRUE(Run()) << c.name;
    EXPECT_EQ(terminal.Bells(), c.bells) << c.name;
    EXPECT_EQ(FindWait(1, "MOVE list"), -1) << c.name;
    EXPECT_FALSE(session->state.Modified) << c.name;
    // Waits: banner, menu, editor, (direction prompt,) editor, menu.
    ASSERT_EQ(terminal.Waits().size(), c.esc ? 6u : 5u) << c.name;
    EXPECT_TRUE(Wait(2) == Wait(-2)) << c.name;
  }
  EXPECT_EQ(MoveList(), kAllEntries);
}

// Rubbed-out words are numbered one above the entry at the front.
TEST_F(MoveListTest, RuboutNumbersFromTheFront) {
  StartWith(XwdRecord('A', 8, 8, 3, "ANT", "Insect") + XwdRecord('A', 8, 9, 3, "BEE", "Buzzer") +
            XwdRecord('A', 8, 10, 3, "COD", "Fish") + XwdRecord('A', 8, 11, 3, "DOE", "Deer"));
  terminal.Key('e');
  for (int i = 0; i < 3; ++i) terminal.Key('-').Extended(77).Extended(80);
  // At row 11 now; fetch 3 back to row 10, then rub out DOE.
  terminal.Extended(72);
  Fetch('A', "3");
  terminal.Extended(80).Key('-').Extended(77);
  LeaveAndQuit(true);
  ASSERT_TRUE(Run());
  int page = FindWait(1, "MOVE list: SKY");
  ASSERT_GE(page, 0);
  ExpectScreen(Wait(page),
               {"MOVE list: SKY", "", EntryLine(3, "COD", "Fish"), EntryLine(2, "BEE", "Buzzer"),
                EntryLine(1, "ANT", "Insect"), "", kPrompt},
               "three rubouts");
  EXPECT_EQ(MoveList(), (Numbers{{3, "DOE"}, {2, "BEE"}, {1, "ANT"}}));
  for (const WordRec& e : session->state.MoveList) {
    EXPECT_EQ(e.Kind, 'M') << e.WordText();
    EXPECT_EQ(e.Row, 0) << e.WordText();
  }
  EXPECT_EQ(session->state.MoveList.First()->ClueText(), "Deer");
  const PuzzleState& st = session->state;
  ASSERT_EQ(st.AcrossList.Count(), 2u);  // the header and COD
  ASSERT_NE(st.AcrossList.Find(10, 8), nullptr);
  EXPECT_EQ(st.AcrossList.Find(10, 8)->ClueText(), "Fish");
  EXPECT_EQ(terminal.Bells(), 0);
}

}  // namespace
}  // namespace lexigrid::testing
