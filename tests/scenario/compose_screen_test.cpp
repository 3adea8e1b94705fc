// The compose screen on the scripted back end: keys in, cells, attributes and
// files out.
#include "crossword/compose/compose_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "common/posix_file_system.h"
#include "common/scripted_terminal.h"
#include "crossword/compose/filler_words.h"
#include "tests/support/scratch_dir.h"

namespace lexigrid::compose {
namespace {

using Json = nlohmann::json;
using host::test_support::ScratchDir;

constexpr std::uint8_t kCtrlL = 12, kCtrlS = 19, kCtrlY = 25, kCtrlZ = 26, kEsc = 27, kBackspace = 8;
constexpr std::uint8_t kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kDelete = 83;

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string Padded7(std::string text) {
  return Padded(std::move(text), 7);
}

class ComposeScreenTest : public ::testing::Test {
 protected:
  // Runs the screen on a draft; false when the script ran out (the test fails
  // with the screen).
  bool Run(DraftGrid grid, const std::string& name = "draft.ipuz", const ComposeWords* words = nullptr) {
    host = std::make_unique<ComposeHost>(
        ComposeHost{terminal, files, name, std::move(grid), NewDraftDocument(5, 5), words, nullptr, {}});
    try {
      RunCompose(*host);
    } catch (const host::ScriptExhausted& e) {
      ADD_FAILURE() << e.what();
      return false;
    }
    return true;
  }
  const host::ScreenBuffer& Screen(int n = -1) const {
    const auto& waits = terminal.Waits();
    return waits.at(n < 0 ? waits.size() - static_cast<std::size_t>(-n) : static_cast<std::size_t>(n));
  }
  static std::string Row(const host::ScreenBuffer& s, int row) { return s.RowText(row - 1); }
  // The cells of grid row `row` of a 5 x 5 grid, as "- - C A T".
  static std::string Cells(const host::ScreenBuffer& s, int row) { return Row(s, row + 1).substr(15, 9); }
  static bool Shows(const host::ScreenBuffer& s, const std::string& text) {
    for (int row = 1; row <= 25; ++row)
      if (Row(s, row).find(text) != std::string::npos) return true;
    return false;
  }
  // The cell of grid cell (row, col) of a 5 x 5 grid, which stands centred in
  // the left half: its letter at screen column 14 + 2 col, row row + 1.
  static const host::Cell& CellAt(const host::ScreenBuffer& s, int row, int col) {
    return s.At(14 + 2 * col - 1, row);
  }
  Json Saved(const std::string& name = "draft.ipuz") const {
    return Json::parse(ScratchDir::ReadBytes(name));
  }

  ScratchDir dir;
  host::ScriptedTerminal terminal;
  host::PosixFileSystem files;
  std::unique_ptr<ComposeHost> host;
};

TEST_F(ComposeScreenTest, TypingBlocksAndTheStatusLine) {
  // The cursor starts in the middle cell, across.
  terminal.Type("cat");
  terminal.Type(".");             // a block on the T, and one on row 3, column 1
  terminal.Extended(kF2);         // mirror
  terminal.Key(kEsc).Type("yy");  // leave without saving
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  const host::ScreenBuffer& typed = Screen(3);
  EXPECT_EQ(Cells(typed, 3), "- - C A T");
  // The letters of the current entry stand out, the empty cells elsewhere are plain.
  EXPECT_EQ(CellAt(typed, 3, 3).ch, 'C');
  EXPECT_EQ(CellAt(typed, 3, 3).attr, 0x1E);
  EXPECT_EQ(CellAt(typed, 1, 1).attr, 0x03);
  EXPECT_EQ(CellAt(typed, 3, 1).attr, 0x13);
  const std::string status = "5x5  10 words  0 blocks  avg 5.0  22 empty  no list  half-turn  modified";
  EXPECT_EQ(Row(typed, 1).substr(0, status.size()), status);
  // The cursor stays on the last cell of the entry.
  EXPECT_EQ(typed.cursorColumn + 1, 14 + 2 * 5);

  const host::ScreenBuffer& blocked = Screen(4);
  EXPECT_EQ(CellAt(blocked, 3, 5).ch, 0xDB);
  EXPECT_EQ(CellAt(blocked, 3, 1).ch, 0xDB);
  EXPECT_EQ(CellAt(blocked, 3, 4).ch, 'A');
  EXPECT_NE(Row(blocked, 1).find("2 blocks"), std::string::npos);
  EXPECT_NE(Row(Screen(5), 1).find("left-right mirror"), std::string::npos);
  // The question of the designed quit, in its red window.
  EXPECT_TRUE(Shows(Screen(6), "Quit without saving current puzzle (y|n)?"));
}

TEST_F(ComposeScreenTest, MonochromeShowsTheEntryInReverse) {
  host::ScriptedTerminal mono(host::kEquipmentMonochrome);
  terminal = std::move(mono);
  terminal.Type("a").Key(kEsc).Type("yy");
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  EXPECT_EQ(CellAt(Screen(1), 3, 3).attr, 0x70);
  EXPECT_EQ(CellAt(Screen(1), 3, 4).attr, 0x70);
  EXPECT_EQ(CellAt(Screen(1), 1, 1).attr, 0x07);
}

TEST_F(ComposeScreenTest, KeysThatWouldChangeALockedEntryRing) {
  terminal.Type("ab").Key(kCtrlL);
  terminal.Extended(75).Extended(75);  // back onto the locked A
  terminal.Type("x").Key(kBackspace).Extended(kDelete).Type(".");
  terminal.Key(kEsc).Type("yy");
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  EXPECT_EQ(terminal.Bells(), 4);
  EXPECT_EQ(Cells(Screen(-2), 3), "- - A B -");
  EXPECT_NE(Row(Screen(-2), 7).find("(locked)"), std::string::npos);
}

TEST_F(ComposeScreenTest, UndoAndRedoEveryChange) {
  // Two letters, a clue for 7 across, then a block at its end whose partner
  // takes the entry's first cell: the entry and its clue go.
  terminal.Type("ab").Extended(kF3).Type("A clue\r").Type(".");
  for (int i = 0; i < 4; ++i) terminal.Key(kCtrlZ);
  terminal.Key(kCtrlZ);  // nothing left: the bell
  for (int i = 0; i < 4; ++i) terminal.Key(kCtrlY);
  terminal.Key(kCtrlS).Key(kEsc);
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  EXPECT_EQ(terminal.Bells(), 1);
  EXPECT_EQ(Cells(Screen(11), 3), "\xDB - A B \xDB");
  EXPECT_NE(Row(Screen(11), 7).find("A -: "), std::string::npos);
  // One undo brings the clue back with its entry.
  EXPECT_NE(Row(Screen(12), 7).find("A 7 across: A clue"), std::string::npos);
  // After the four undos the grid is the first one again.
  const host::ScreenBuffer& undone = Screen(15);
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(Cells(undone, r), "- - - - -") << r;
  const Json file = Saved();
  EXPECT_EQ(file["solution"][2], Json::parse(R"(["#", null, "A", "B", "#"])"));
  for (const Json& clue : file["clues"]["Across"]) EXPECT_EQ(clue[1], "");
}

TEST_F(ComposeScreenTest, ClueLineAndPanel) {
  terminal.Extended(kF3);
  terminal.Type("Flat land\r");
  terminal.Key(' ').Extended(kF3).Type("Upright\r");
  terminal.Extended(kF3).Type("\r");  // Enter alone keeps the clue
  terminal.Extended(kF4);
  terminal.Key(kCtrlS).Key(kEsc);
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  // The line of its own, with the entry named.
  EXPECT_EQ(Row(Screen(10), 1).substr(0, 20), "7 across: Flat land ");
  const host::ScreenBuffer& panel = Screen(21);
  EXPECT_NE(Row(panel, 7).find("A 7 across: Flat land"), std::string::npos);
  EXPECT_NE(Row(panel, 8).find("D 3 down: Upright"), std::string::npos);
  EXPECT_EQ(Row(panel, 1).substr(0, 4), "5x5 ");
  // The numbers view: the cells that start entries show their numbers.
  const host::ScreenBuffer& numbers = Screen(24);
  EXPECT_EQ(Row(numbers, 2).substr(0, 24), std::string(15, ' ') + "1 2 3 4 5");
  EXPECT_EQ(Row(numbers, 3).substr(0, 24), std::string(15, ' ') + "6 - - - -");
  const Json file = Saved();
  EXPECT_EQ(file["clues"]["Down"][2], Json::parse(R"([3, "Upright"])"));
}

TEST_F(ComposeScreenTest, PuzzleFileRefusedForAnIncompleteGridAsksForAnIpuzName) {
  terminal.Type("a").Key(kCtrlS);
  terminal.Type("other\r");  // saved as other.ipuz
  terminal.Key(kEsc);
  ASSERT_TRUE(Run(DraftGrid::Empty(13, 13), "puzzle.xwd"));
  EXPECT_FALSE(std::filesystem::exists("puzzle.xwd"));
  EXPECT_EQ(Row(Screen(2), 1).substr(0, 34), "Not saved as .xwd; save as .ipuz: ");
  EXPECT_EQ(Saved("other.ipuz")["solution"][6][6], "A");
}

TEST_F(ComposeScreenTest, SaveUnderAnotherNameAsksBeforeReplacingAFile) {
  ScratchDir::WriteBytes("taken.ipuz", "old");
  terminal.Type("q").Extended(kF7).Type("taken.ipuz\r").Type("n");
  terminal.Extended(kF7).Type("taken\r").Type("y");
  terminal.Key(kEsc);
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  EXPECT_EQ(Row(Screen(13), 1).substr(0, 30), "File exists, overwrite (y|n)? ");
  EXPECT_EQ(Saved("taken.ipuz")["solution"][2][2], "Q");
  EXPECT_FALSE(std::filesystem::exists("draft.ipuz"));
}

TEST_F(ComposeScreenTest, AFileChangedOnDiskIsNotSavedOverWithoutAQuestion) {
  ScratchDir::WriteBytes("draft.ipuz", WriteIpuzDraft(DraftGrid::Empty(5, 5), NewDraftDocument(5, 5)));
  // Another program writes the file while the screen waits for its second key.
  terminal.onWait = [n = 0](const host::ScreenBuffer&) mutable {
    if (++n == 2) ScratchDir::WriteBytes("draft.ipuz", "{\"theirs\": true}\n");
  };
  terminal.Type("a").Key(kCtrlS).Type("n").Type("mine\r");
  terminal.Key(kCtrlS).Key(kEsc);  // mine.ipuz is the draft's file now, unchanged
  ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
  EXPECT_EQ(Row(Screen(2), 1).substr(0, 39), "File changed on disk, overwrite (y|n)? ");
  EXPECT_EQ(ScratchDir::ReadBytes("draft.ipuz"), "{\"theirs\": true}\n");
  EXPECT_EQ(Saved("mine.ipuz")["solution"][2][2], "A");
}

// A rescue file written after the draft (or beside a draft never saved) is told
// on the first screen's top line until the first key; an older one, or none, is
// not.  Opening the draft touches neither file.
TEST_F(ComposeScreenTest, AWaitingRescueFileIsToldOnTheFirstScreen) {
  const std::string told = "Unsaved work was kept in draft.save.ipuz (lexigrid compose draft.save.ipuz)";
  const std::string draft = WriteIpuzDraft(DraftGrid::Empty(5, 5), NewDraftDocument(5, 5));
  const auto now = std::filesystem::file_time_type::clock::now();
  const struct Case {
    const char* what;
    bool draftThere;
    std::optional<int> rescueSeconds;  // after the draft; none for no rescue file
    bool shown;
  } cases[] = {
      {"newer", true, 5, true},
      {"older", true, -5, false},
      {"same time", true, 0, false},
      {"draft never saved", false, 0, true},
      {"no rescue file", true, std::nullopt, false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    std::filesystem::remove("draft.ipuz");
    std::filesystem::remove("draft.save.ipuz");
    if (t.draftThere) {
      ScratchDir::WriteBytes("draft.ipuz", draft);
      std::filesystem::last_write_time("draft.ipuz", now);
    }
    if (t.rescueSeconds) {
      ScratchDir::WriteBytes("draft.save.ipuz", "{\"kept\": true}");
      std::filesystem::last_write_time("draft.save.ipuz", now + std::chrono::seconds(*t.rescueSeconds));
    }
    terminal = host::ScriptedTerminal{};
    terminal.Extended(72).Key(kEsc);
    ASSERT_TRUE(Run(DraftGrid::Empty(5, 5)));
    const std::string top = Row(Screen(0), 1);
    if (t.shown) {
      EXPECT_EQ(top, told + std::string(80 - told.size(), ' '));
      EXPECT_EQ(CellAt(Screen(0), 1, 1).ch, '-');  // the grid is there too
    } else {
      EXPECT_EQ(top.substr(0, 4), "5x5 ");
    }
    // The first key gives the line back to the status.
    EXPECT_EQ(Row(Screen(1), 1).substr(0, 4), "5x5 ");
    EXPECT_EQ(std::filesystem::exists("draft.ipuz"), t.draftThere);
    if (t.draftThere) {
      EXPECT_EQ(ScratchDir::ReadBytes("draft.ipuz"), draft);
      EXPECT_EQ(std::filesystem::last_write_time("draft.ipuz"), now);
    }
    if (t.rescueSeconds) {
      EXPECT_EQ(ScratchDir::ReadBytes("draft.save.ipuz"), "{\"kept\": true}");
    }
  }
}

TEST(ComposeStatusLineTest, TheListNameStandsAtTheRightEnd) {
  const std::vector<std::string> few = {"5x5", "10 words", "no list", "half-turn"};
  const std::vector<std::string> full = {"15x15",     "78 words",  "38 blocks", "avg 4.9",
                                         "120 empty", "0 no fill", "half-turn", "modified"};
  const std::string fullWide =
      "15x15  78 words  38 blocks  avg 4.9  120 empty  0 no fill  half-turn  modified";
  const std::string fullClose = "15x15 78 words 38 blocks avg 4.9 120 empty 0 no fill half-turn modified";
  const struct {
    const char* what;
    const std::vector<std::string>& figures;
    std::string name;
    std::size_t width;
    std::string line;
  } cases[] = {
      {"no list", few, "", 40, "5x5  10 words  no list  half-turn" + std::string(7, ' ')},
      {"room to spare", few, "words.txt", 50,
       "5x5  10 words  no list  half-turn" + std::string(8, ' ') + "words.txt"},
      {"the figures close up", full, "words.txt", 81, fullClose + " words.txt"},
      {"the name shortened", full, "american-english-large", 80, fullClose + " america~"},
      {"the name at its shortest", full, "american-english-large", 74, fullClose + " a~"},
      {"no room for the name", full, "american-english-large", 73, fullClose + "  "},
      {"no list, the figures close up", full, "", 75, fullClose + std::string(4, ' ')},
      {"no room even closed up", full, "words.txt", 60, fullClose.substr(0, 60)},
      {"no list, room for the figures", full, "", 80, fullWide + "  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComposeStatusLine(c.figures, c.name, c.width), c.line) << c.what;
    EXPECT_EQ(ComposeStatusLine(c.figures, c.name, c.width).size(), c.width) << c.what;
  }
}

TEST(ComposeRescueLineTest, ShortensTheNameFromTheLeft) {
  const std::string longName = "/" + std::string(60, 'd') + "/draft.save.ipuz";
  const struct {
    std::string rescue;
    std::string line;
  } cases[] = {
      {"d.save.ipuz", "Unsaved work was kept in d.save.ipuz (lexigrid compose d.save.ipuz)"},
      {"/home/a/" + std::string(30, 'x') + ".save.ipuz",
       "Unsaved work was kept in /home/a/" + std::string(30, 'x') + ".save.ipuz."},
      {longName, "Unsaved work was kept in ..." + longName.substr(longName.size() - 51) + "."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WaitingRescueLine(c.rescue, 80), c.line) << c.rescue;
    EXPECT_LE(WaitingRescueLine(c.rescue, 80).size(), 80u);
  }
}

// A 3 x 3 ring around one block: 1 across and 3 across, 1 down and 2 down,
// crossing at the corners.
DraftGrid Ring() {
  DraftGrid g = DraftGrid::Empty(3, 3);
  g.At(2, 2) = kBlockCell;
  return g;
}

FillerWords SmallList(const std::vector<std::string>& words) {
  std::vector<filler::ListEntry> entries;
  for (const std::string& w : words) entries.push_back({w, 50});
  return FillerWords(filler::WordList::FromEntries(entries), "small.txt");
}

// The ring's cells: row 1 at screen row 2, column c at screen column 16 + 2c.
std::string RingRow(const host::ScreenBuffer& s, int row) {
  return s.RowText(row).substr(17, 5);
}

// Whether the ring's four entries, read off the screen, are words of the list,
// each used once.
bool RingFilled(const host::ScreenBuffer& s, const std::vector<std::string>& list) {
  auto at = [&](int r, int c) { return RingRow(s, r)[static_cast<std::size_t>(2 * (c - 1))]; };
  const std::vector<std::string> entries = {{at(1, 1), at(1, 2), at(1, 3)},
                                            {at(3, 1), at(3, 2), at(3, 3)},
                                            {at(1, 1), at(2, 1), at(3, 1)},
                                            {at(1, 3), at(2, 3), at(3, 3)}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (std::find(list.begin(), list.end(), entries[i]) == list.end()) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (entries[i] == entries[j]) return false;
  }
  return true;
}

// Seven words whose fits can be counted by hand.  In 1 across, every word fits;
// a word keeps its crossings fillable when some word starts with its first
// letter (for 1 down) and some word with its last (for 2 down): no word starts
// with E or O, so TOE, WOE and ZOO are not marked.
const std::vector<std::string> kRingWords = {"CAT", "COW", "CUT", "TOE", "WET", "WOE", "ZOO"};

TEST_F(ComposeScreenTest, SuggestionsBestFirstWithTheLookaheadMark) {
  const FillerWords words = SmallList(kRingWords);
  terminal.Extended(72);           // up from the block in the middle, into 1 across
  terminal.Type("4");              // TOE
  terminal.Key(kCtrlZ).Type("9");  // no ninth word: the bell
  terminal.Key(kEsc);
  ASSERT_TRUE(Run(Ring(), "ring.ipuz", &words));
  const host::ScreenBuffer& fits = Screen(1);
  EXPECT_NE(Row(fits, 10).find("7 words fit (* keeps crossings):"), std::string::npos);
  const std::vector<std::string> listed = {"1 * CAT", "2 * COW", "3 * CUT", "4   TOE", "5 * WET",
                                           "6   WOE", "7   ZOO", "",        ""};
  for (std::size_t i = 0; i < listed.size(); ++i)
    EXPECT_EQ(Row(fits, 11 + static_cast<int>(i)).substr(40, 7), Padded7(listed[i])) << i;
  EXPECT_NE(Row(fits, 22).find("List: small.txt"), std::string::npos);
  EXPECT_NE(Row(fits, 1).find("0 no fill"), std::string::npos);

  const host::ScreenBuffer& toe = Screen(2);
  EXPECT_EQ(RingRow(toe, 1), "T O E");
  // 2 down now begins with E, which no word does.
  EXPECT_NE(Row(toe, 1).find("1 no fill"), std::string::npos);
  EXPECT_NE(Row(toe, 10).find("1 word fits"), std::string::npos);
  EXPECT_EQ(terminal.Bells(), 1);
}

TEST_F(ComposeScreenTest, PagesOfSuggestions) {
  const FillerWords words =
      SmallList({"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH", "III", "JJJ", "KKK"});
  terminal.Extended(72).Extended(81).Extended(81).Extended(73).Extended(73).Key(kEsc);
  ASSERT_TRUE(Run(Ring(), "ring.ipuz", &words));
  EXPECT_NE(Row(Screen(1), 20).find("PgUp PgDn: page 1 of 2"), std::string::npos);
  // No mark: both crossings of JJJ could only take JJJ again.
  EXPECT_EQ(Row(Screen(2), 11).substr(40, 7), "1   JJJ");
  EXPECT_EQ(Row(Screen(2), 13).substr(40, 7), "       ");
  EXPECT_NE(Row(Screen(2), 20).find("page 2 of 2"), std::string::npos);
  EXPECT_EQ(Row(Screen(4), 11).substr(40, 7), "1   AAA");
  // Past the last page and before the first: the bell.
  EXPECT_EQ(terminal.Bells(), 2);
}

TEST_F(ComposeScreenTest, FillAndItsRefusal) {
  const FillerWords words = SmallList(kRingWords);
  // Four fills by hand, all of CAT or CUT or COW, TOE and WOE with COW or CAT.
  terminal.Extended(72).Extended(kF5);
  terminal.Key(kCtrlZ);  // the fill is one step
  terminal.Key(kCtrlY).Key(kCtrlS).Key(kEsc);
  ASSERT_TRUE(Run(Ring(), "ring.ipuz", &words));
  const host::ScreenBuffer& filled = Screen(2);
  EXPECT_TRUE(RingFilled(filled, kRingWords)) << host::DumpScreen(filled);
  // The figures close up to make room for the list's name at the right end.
  const std::string figures = "3x3 4 words 1 blocks avg 3.0 0 empty 0 no fill half-turn modified";
  EXPECT_EQ(Row(filled, 1), figures + std::string(80 - figures.size() - 9, ' ') + "small.txt");
  EXPECT_EQ(RingRow(Screen(3), 1), "- - -");
  const Json solution = Saved("ring.ipuz")["solution"];
  const std::string top = RingRow(filled, 1);
  const std::string saved = solution[0][0].get<std::string>() + solution[0][1].get<std::string>() +
                            solution[0][2].get<std::string>();
  EXPECT_EQ(saved, std::string({top[0], top[2], top[4]}));

  // Without WOE there is none: the reason, and the grid as it was.
  const FillerWords fewer = SmallList({"CAT", "COW", "CUT", "TOE", "WET", "ZOO"});
  host::ScriptedTerminal again;
  terminal = std::move(again);
  terminal.Extended(kF5).Key(kEsc);
  ASSERT_TRUE(Run(Ring(), "ring.ipuz", &fewer));
  EXPECT_EQ(Row(Screen(1), 1).substr(0, 7), "no fill");
  EXPECT_EQ(RingRow(Screen(1), 1), "- - -");
  EXPECT_EQ(terminal.Bells(), 1);
}

TEST_F(ComposeScreenTest, EscStopsAFillWithTheGridAsItWas) {
  const FillerWords words = SmallList(kRingWords);
  terminal.Extended(72).Extended(71).Type("c").Extended(kF5).TypeAhead("\x1b");
  terminal.Key(kEsc).Type("yy");
  ASSERT_TRUE(Run(Ring(), "ring.ipuz", &words));
  // The fill shows its progress while it takes the Esc typed ahead.
  EXPECT_EQ(Row(Screen(4), 1).substr(0, 22), "Filling... (Esc stops)");
  const host::ScreenBuffer& stopped = Screen(5);
  EXPECT_EQ(Row(stopped, 1).substr(0, 36), "Fill stopped; the grid is as it was.");
  EXPECT_EQ(RingRow(stopped, 1), "C - -");
  EXPECT_EQ(RingRow(stopped, 3), "- - -");
  EXPECT_EQ(terminal.Bells(), 0);
}

TEST_F(ComposeScreenTest, FillOfOneEntryKeepsItsCrossingsFillable) {
  const FillerWords words = SmallList(kRingWords);
  // F6 in 1 across takes CAT, the best word that leaves 1 down and 2 down a
  // word; in 3 across after TOE... no word leaves 2 down (E..) a word: refused.
  terminal.Extended(72).Extended(kF6);
  terminal.Key(kCtrlZ).Type("4").Extended(80).Extended(80).Extended(kF6);
  terminal.Key(kEsc).Type("yy");
  ASSERT_TRUE(Run(Ring(), "ring.ipuz", &words));
  EXPECT_EQ(RingRow(Screen(2), 1), "C A T");
  EXPECT_EQ(RingRow(Screen(7), 3), "- - -");
  EXPECT_EQ(Row(Screen(7), 1).substr(0, 12), "No word fits");
  EXPECT_EQ(terminal.Bells(), 1);
}

// No word goes into the grid twice.  The ring with DAD in 3 across, and words
// scored so that their order is fixed; F6 in 1 across:
// - DAD is the best fit, but in the grid already;
// - MAD leaves 1 down M.D (MUD) and 2 down D.D (DID): F6 takes it;
// - MUD likewise; DID would leave 1 down D.D only DAD or DID itself.
// With a list whose only fit of D.D is DAD, F6 in D-D refuses.
TEST_F(ComposeScreenTest, FillOfOneEntryNeverRepeatsAWordOfTheGrid) {
  DraftGrid dad = Ring();
  dad.At(3, 1) = 'D';
  dad.At(3, 2) = 'A';
  dad.At(3, 3) = 'D';
  const struct Case {
    const char* what;
    std::vector<filler::ListEntry> list;
    std::string typed;  // into 1 across from its first cell, '>' for Right
    std::string row1;
    std::string message;
  } cases[] = {
      {"the best fit is in the grid", {{"DAD", 90}, {"MAD", 80}, {"MUD", 70}, {"DID", 60}}, "", "M A D", ""},
      {"the only fit is in the grid",
       {{"DAD", 90}, {"MAD", 80}, {"MUD", 70}},
       "d>d",
       "D - D",
       "Every word that fits D.D is in the grid already."},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    const FillerWords words(filler::WordList::FromEntries(t.list), "scored.txt");
    terminal = host::ScriptedTerminal{};
    terminal.Extended(72).Extended(71);  // into 1 across, at its first cell
    for (char ch : t.typed) {
      if (ch == '>')
        terminal.Extended(77);  // over the middle cell
      else
        terminal.Type(std::string(1, ch));
    }
    terminal.Extended(kF6).Key(kEsc).Type("yy");
    ASSERT_TRUE(Run(dad, "ring.ipuz", &words));
    const std::size_t f6 = 2 + t.typed.size();
    const host::ScreenBuffer& before = Screen(static_cast<int>(f6));
    const host::ScreenBuffer& after = Screen(static_cast<int>(f6) + 1);
    EXPECT_EQ(RingRow(after, 1), t.row1);
    EXPECT_EQ(RingRow(after, 3), "D A D");
    if (t.message.empty()) {
      EXPECT_EQ(terminal.Bells(), 0);
      // Listed, but without the mark: the word in the grid, and the word whose
      // crossing could only repeat a word.
      const std::vector<std::string> listed = {"1   DAD  in grid", "2 * MAD", "3 * MUD", "4   DID"};
      for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(Row(before, 11 + static_cast<int>(i)).substr(40, 20), Padded(listed[i], 20)) << i;
    } else {
      EXPECT_EQ(terminal.Bells(), 1);
      EXPECT_EQ(Row(after, 1).substr(0, t.message.size()), t.message);
      // Nothing changed: the grid as it was typed, and nothing to undo but the typing.
      EXPECT_EQ(RingRow(before, 1), t.row1);
    }
  }
}

}  // namespace
}  // namespace lexigrid::compose

namespace lexigrid::compose {
namespace {

// A rescue file is always an ipuz file beside the draft, never the draft's own name.
TEST(ComposeRescueNameTest, IsAnIpuzFileBesideTheDraft) {
  const struct {
    const char* draft;
    const char* rescue;
  } cases[] = {
      {"grid.ipuz", "grid.save.ipuz"},
      {"/home/a/GRID.XWD", "/home/a/GRID.save.ipuz"},
      {"/home/a/grid.xwd", "/home/a/grid.save.ipuz"},
      {"/home/a.b/grid", "/home/a.b/grid.save.ipuz"},
      {"", "lexigrid.save.ipuz"},
  };
  for (const auto& c : cases) EXPECT_EQ(ComposeRescueName(c.draft), c.rescue) << c.draft;
}

}  // namespace
}  // namespace lexigrid::compose
