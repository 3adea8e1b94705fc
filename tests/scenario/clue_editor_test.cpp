// The clue editor (main menu C): every across word, then every down word, with
// its clue, and a new clue typed, the old one kept, or the walk stopped with q.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

using host::test_support::ScratchDir;

constexpr std::uint8_t kNormal = 0x03;
constexpr std::uint8_t kHigh = 0x0E;
const std::string kProceed = std::string(27, ' ') + "Press any key to proceed...";

// Rows and cells of a screen, 1-based, for the helpers outside the fixture.
std::string RowText(const host::ScreenBuffer& screen, int row) {
  return screen.RowText(row - 1);
}
const host::Cell& CellAt(const host::ScreenBuffer& screen, int column, int row) {
  return screen.At(column - 1, row - 1);
}

std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// Three across and two down words, in the file out of their list order.
const std::string kWords = XwdRecord('A', 1, 5, 3, "EMU", "Bird") + XwdRecord('A', 1, 1, 3, "CAT", "Pet") +
                           XwdRecord('A', 2, 3, 3, "DOG", "") + XwdRecord('D', 3, 1, 3, "TOE", "Foot part") +
                           XwdRecord('D', 1, 1, 3, "COW", "Cattle");

class ClueEditorTest : public LexigridRun {
 protected:
  explicit ClueEditorTest(int equipment = host::kEquipmentColour)
      : LexigridRun(equipment), equipment_(equipment) {}

  // A size-15 puzzle titled STARS with `records` after the header, reloaded quietly
  // at the start; the script begins past the banner.
  void StartWith(const std::string& records) {
    ScratchDir::WriteBytes("PUZ.XWD", XwdHeader(15, "STARS") + records);
    PuzzleState stored;
    stored.FileName = "PUZ.XWD";
    settings.stored = EncodeStateBlock(stored);
    terminal = host::ScriptedTerminal(equipment_);
    PastBanner();
  }
  // The key that ends the closing prompt, then quit (without saving when modified).
  void ProceedAndQuit(bool modified) {
    terminal.Key(' ').Key('x');
    if (modified) terminal.Type("yy");
  }
  // The first wait whose row starts with `text`; -1 when none.
  int FindWait(int row, const std::string& text) const {
    const auto& waits = terminal.Waits();
    for (std::size_t i = 0; i < waits.size(); ++i)
      if (Row(waits[i], row).starts_with(text)) return static_cast<int>(i);
    return -1;
  }
  std::string AcrossClue(int row, int col) const {
    const WordRec* w =
        session->state.AcrossList.Find(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col));
    return w ? w->ClueText() : "(none)";
  }
  std::string DownClue(int row, int col) const {
    const WordRec* w =
        session->state.DownList.Find(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col));
    return w ? w->ClueText() : "(none)";
  }
  std::vector<std::string> AllClues() const {
    return {AcrossClue(1, 1), AcrossClue(3, 2), AcrossClue(5, 1), DownClue(1, 1), DownClue(1, 3)};
  }

 private:
  int equipment_;
};

const std::vector<std::string> kOldClues = {"Pet", "", "Bird", "Cattle", "Foot part"};

void ExpectHeading(const host::ScreenBuffer& screen, std::uint8_t normal, const std::string& what) {
  const std::string lines[] = {"  Enter or replace a clue by retyping, ending with <Enter>.",
                               "  Accept a clue with <Enter>, alone, or quit with q <Enter>."};
  EXPECT_EQ(RowText(screen, 1), Padded("Clues for: STARS")) << what;
  EXPECT_EQ(RowText(screen, 2), Padded("")) << what;
  EXPECT_EQ(RowText(screen, 3), Padded(lines[0])) << what;
  EXPECT_EQ(RowText(screen, 4), Padded(lines[1])) << what;
  EXPECT_EQ(RowText(screen, 5), Padded("")) << what;
  for (int col = 1; col <= 11; ++col) EXPECT_EQ(CellAt(screen, col, 1).attr, normal) << what << " " << col;
  for (int col = 12; col <= 16; ++col) EXPECT_EQ(CellAt(screen, col, 1).attr, kHigh) << what << " " << col;
  for (int row : {3, 4})
    for (int col = 1; col <= static_cast<int>(lines[row - 3].size()); ++col)
      EXPECT_EQ(CellAt(screen, col, row).attr, normal) << what << " " << col << "," << row;
}

void ExpectRows(const host::ScreenBuffer& screen, int firstRow, const std::vector<std::string>& rows,
                const std::string& what) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    int row = firstRow + static_cast<int>(i);
    EXPECT_EQ(RowText(screen, row), Padded(rows[i])) << what << ", row " << row;
  }
}

TEST_F(ClueEditorTest, WalkShowsEveryWordAndTakesTheAnswers) {
  StartWith(kWords);
  terminal.Key('c').Type("Kitty\r\rBig bird\r\rDigit\r");
  ProceedAndQuit(true);
  ASSERT_TRUE(Run());

  // The first question: the header record is not offered, CAT (row 1) comes first.
  const host::ScreenBuffer& first = Wait(2);
  ExpectHeading(first, kNormal, "first question");
  ExpectRows(first, 6, {"ACROSS:", "", "CAT: Pet", "? ", "", ""}, "first question");
  EXPECT_EQ(first.cursorColumn + 1, 3);
  EXPECT_EQ(first.cursorRow + 1, 9);
  for (int col = 1; col <= 7; ++col) EXPECT_EQ(At(first, col, 6).attr, kHigh) << col;
  for (int col : {1, 4, 6, 8}) EXPECT_EQ(At(first, col, 8).attr, kNormal) << col;
  EXPECT_EQ(At(first, 1, 9).attr, kNormal);

  // The closing prompt, on the last row, after the blank line that ends the down words.
  int end = FindWait(25, kProceed);
  ASSERT_GE(end, 0);
  const host::ScreenBuffer& last = Wait(end);
  ExpectHeading(last, kNormal, "closing prompt");
  ExpectRows(last, 6, {"ACROSS:", "",          "CAT: Pet",       "? Kitty", "",      "DOG: ", "? ",
                       "",        "EMU: Bird", "? Big bird",     "",        "DOWN:", "",      "COW: Cattle",
                       "? ",      "",          "TOE: Foot part", "? Digit", "",      kProceed},
             "closing prompt");
  for (int col = 1; col <= 5; ++col) EXPECT_EQ(At(last, col, 17).attr, kHigh) << col;
  EXPECT_EQ(At(last, 3, 9).attr, kNormal);  // the echoed answer
  for (int col : {1, 28, 54}) EXPECT_EQ(At(last, col, 25).attr, kHigh) << col;
  EXPECT_EQ(last.cursorColumn + 1, 55);
  EXPECT_EQ(last.cursorRow + 1, 25);
  EXPECT_EQ(end, 2 + 23);  // one wait for every key typed
  // The key erases the prompt line.
  EXPECT_EQ(Row(Wait(end + 1), 25), Padded(""));

  EXPECT_EQ(AllClues(), (std::vector<std::string>{"Kitty", "", "Big bird", "Cattle", "Digit"}));
  EXPECT_TRUE(session->state.Modified);
}

// q stops the walk at once: the closing prompt follows the answer on the next row.
TEST_F(ClueEditorTest, QuitStopsAtOnce) {
  struct Case {
    const char* name;
    const char* keys;
    int promptRow;
    std::vector<std::string> rows;  // from row 6, up to the closing prompt
    std::vector<std::string> clues;
  } cases[] = {
      {"third across word",
       "first\rsecond\rq\r",
       16,
       {"ACROSS:", "", "CAT: Pet", "? first", "", "DOG: ", "? second", "", "EMU: Bird", "? q", kProceed},
       {"first", "second", "Bird", "Cattle", "Foot part"}},
      {"first down word",
       "\r\r\rQ\r",
       21,
       {"ACROSS:", "", "CAT: Pet", "? ", "", "DOG: ", "? ", "", "EMU: Bird", "? ", "", "DOWN:", "",
        "COW: Cattle", "? Q", kProceed},
       kOldClues},
  };
  for (const Case& c : cases) {
    StartWith(kWords);
    terminal.Key('c').Type(c.keys);
    bool modified = c.clues != kOldClues;
    ProceedAndQuit(modified);
    ASSERT_TRUE(Run()) << c.name;
    int end = FindWait(c.promptRow, kProceed);
    ASSERT_GE(end, 0) << c.name;
    std::vector<std::string> rows = c.rows;
    rows.resize(20);  // the rest of the window stays blank
    ExpectRows(Wait(end), 6, rows, c.name);
    EXPECT_EQ(AllClues(), c.clues) << c.name;
    EXPECT_EQ(session->state.Modified, modified) << c.name;
  }
}

// A word of 23 letters with a clue of 63 makes a line of 88 characters, which
// wraps in the window.
TEST_F(ClueEditorTest, LongLineWraps) {
  const std::string word = "ABCDEFGHIJKLMNOPQRSTUVW";
  std::string clue;
  for (int i = 0; i < 63; ++i) clue += static_cast<char>('a' + i % 26);
  StartWith(XwdRecord('A', 1, 1, 23, word, clue));
  terminal.Key('c').Type("\r");
  ProceedAndQuit(false);
  ASSERT_TRUE(Run());
  const std::string line = word + ": " + clue;
  ExpectRows(Wait(2), 6, {"ACROSS:", "", line.substr(0, 80), line.substr(80), "? ", ""}, "long line");
  EXPECT_EQ(Wait(2).cursorRow + 1, 10);
}

// The first answer decides: q or Q alone stops the walk, anything else is a clue.
TEST_F(ClueEditorTest, OnlyALoneQStops) {
  struct Case {
    const char* answer;
    bool stops;
    const char* clue;
  } cases[] = {
      {"q", true, "Pet"},  {"Q", true, "Pet"},  {"x", false, "x"},   {"q x", false, "q x"},
      {"Q ", false, "Q "}, {" q", false, " q"}, {"qq", false, "qq"}, {"Pet", false, "Pet"},
  };
  for (const Case& c : cases) {
    StartWith(kWords);
    terminal.Key('c').Type(c.answer).Key('\r');
    if (!c.stops) terminal.Type("\r\r\r\r");
    ProceedAndQuit(!c.stops);
    ASSERT_TRUE(Run()) << c.answer;
    EXPECT_EQ(AcrossClue(1, 1), c.clue) << c.answer;
    // Any answer but the lone q sets Modified, even one equal to the old clue.
    EXPECT_EQ(session->state.Modified, !c.stops) << c.answer;
    int end = FindWait(c.stops ? 10 : 25, kProceed);
    EXPECT_GE(end, 0) << c.answer;
    if (c.stops && end >= 0) {
      EXPECT_EQ(Row(Wait(end), 11), Padded("")) << c.answer;
    }
  }
}

TEST_F(ClueEditorTest, LongAnswerKeepsSixtyThreeCharacters) {
  std::string typed;
  for (int i = 0; i < 70; ++i) typed += static_cast<char>('A' + i % 26);
  StartWith(kWords);
  terminal.Key('c').Type(typed).Type("\r\r\r\r\r");
  ProceedAndQuit(true);
  ASSERT_TRUE(Run());
  EXPECT_EQ(AcrossClue(1, 1), typed.substr(0, 63));
}

// Enter alone for every word keeps every clue and leaves Modified as it was.
TEST_F(ClueEditorTest, EnterForEveryWordChangesNothing) {
  for (bool renamed : {false, true}) {
    StartWith(kWords);
    if (renamed) terminal.Type("nNEW\r");
    terminal.Key('c').Type("\r\r\r\r\r");
    ProceedAndQuit(renamed);
    ASSERT_TRUE(Run()) << renamed;
    EXPECT_EQ(AllClues(), kOldClues) << renamed;
    EXPECT_EQ(session->state.Modified, renamed) << renamed;
  }
}

TEST_F(ClueEditorTest, PuzzleWithoutWords) {
  // A saved puzzle without words holds the header alone, which puts C on the menu.
  StartWith("");
  terminal.Key('c');
  ProceedAndQuit(false);
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& screen = Wait(2);
  ExpectHeading(screen, kNormal, "no words");
  ExpectRows(screen, 6, {"ACROSS:", "", "DOWN:", "", kProceed, "", "", "", "", "",
                         "",        "", "",      "", "",       "", "", "", "", ""},
             "no words");
  EXPECT_EQ(At(screen, 1, 8).attr, kHigh);
  EXPECT_FALSE(session->state.Modified);
}

// A puzzle built in the editor and never saved has no header: its first across
// word is offered.
TEST_F(ClueEditorTest, FirstAcrossWordOfAnUnsavedPuzzleIsOffered) {
  PastBanner();
  terminal.Key('e').Key('+').Extended(77).Type("cat\r").Key('\r');
  terminal.Key('c').Type("Pet\r");
  ProceedAndQuit(true);
  ASSERT_TRUE(Run());
  int asked = FindWait(8, "CAT: ");
  ASSERT_GE(asked, 0);
  ExpectRows(Wait(asked), 6, {"ACROSS:", "", "CAT: ", "? "}, "unsaved");
  ASSERT_EQ(session->state.AcrossList.Count(), 1u);
  EXPECT_EQ(session->state.AcrossList.First()->ClueText(), "Pet");
}

// Only the across list carries the header: a down word is offered even when a
// damaged file gives it column 0.
TEST_F(ClueEditorTest, DownListSkipsNothing) {
  StartWith(XwdRecord('D', 0, 1, 3, "ZED", "Last letter") + XwdRecord('D', 2, 1, 3, "YAK", "Ox"));
  terminal.Key('c').Type("\r\r");
  ProceedAndQuit(false);
  ASSERT_TRUE(Run());
  ExpectRows(Wait(3), 6, {"ACROSS:", "", "DOWN:", "", "ZED: Last letter", "? ", "", "YAK: Ox", "? "}, "down");
}

TEST_F(ClueEditorTest, WalkScrollsBelowTheInstructions) {
  std::string records;
  std::vector<std::string> transcript = {"ACROSS:"};
  for (int i = 0; i < 12; ++i) {
    std::string word(3, static_cast<char>('A' + i));
    std::string clue = "Clue " + std::to_string(i + 1);
    records += XwdRecord('A', 1, i + 1, 3, word, clue);
    transcript.insert(transcript.end(), {"", word + ": " + clue, "? "});
  }
  transcript.insert(transcript.end(), {"", "DOWN:", "", kProceed});
  StartWith(records);
  terminal.Key('c').Type(std::string(12, '\r'));
  ProceedAndQuit(false);
  ASSERT_TRUE(Run());
  int end = FindWait(25, kProceed);
  ASSERT_GE(end, 0);
  const host::ScreenBuffer& last = Wait(end);
  ExpectHeading(last, kNormal, "scrolled");
  ExpectRows(last, 6, std::vector<std::string>(transcript.end() - 20, transcript.end()), "scrolled");
  EXPECT_FALSE(session->state.Modified);
}

// Without colour the normal attribute is 7; the highlight stays 14.
class MonochromeClueEditorTest : public ClueEditorTest {
 protected:
  MonochromeClueEditorTest() : ClueEditorTest(host::kEquipmentMonochrome) {}
};

void ExpectAttributes(const host::ScreenBuffer& screen, std::uint8_t normal, const std::string& what) {
  ExpectHeading(screen, normal, what);
  EXPECT_EQ(CellAt(screen, 1, 6).attr, kHigh) << what;
  EXPECT_EQ(CellAt(screen, 1, 8).attr, normal) << what;
  EXPECT_EQ(CellAt(screen, 1, 9).attr, normal) << what;
}

TEST_F(ClueEditorTest, ToggledToMonochromeUsesSeven) {
  StartWith(kWords);
  terminal.Key('t').Key('c').Type("\r\r\r\r\r");
  ProceedAndQuit(false);
  ASSERT_TRUE(Run());
  ExpectAttributes(Wait(3), 0x07, "colour toggled off");
}

TEST_F(MonochromeClueEditorTest, MonochromeUsesSevenUntilToggled) {
  StartWith(kWords);
  terminal.Key('c').Type("\r\r\r\r\r");
  ProceedAndQuit(false);
  ASSERT_TRUE(Run());
  ExpectAttributes(Wait(2), 0x07, "monochrome");

  StartWith(kWords);
  terminal.Key('t').Key('c').Type("\r\r\r\r\r");
  ProceedAndQuit(false);
  ASSERT_TRUE(Run());
  ExpectAttributes(Wait(3), kNormal, "monochrome toggled to colour");
}

}  // namespace
}  // namespace lexigrid::testing
