// The files of a composition: an ipuz draft keeps what it does not edit, locks
// travel under our own key, a puzzle file opens as letters and blocks (or is
// refused with the check's lines) and is written only from a complete grid the
// check passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "crossword/compose/draft_document.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::compose {
namespace {

using Json = nlohmann::json;
using lexigrid::testing::XwdHeader;
using lexigrid::testing::XwdRecord;

constexpr const char* kDraft = R"({
  "version": "http://ipuz.org/v2",
  "kind": ["http://ipuz.org/crossword#1"],
  "title": "Caf\u00e9 test",
  "author": "A. Setter",
  "notes": "keep me",
  "com.example:other": {"x": 1},
  "dimensions": {"width": 3, "height": 3},
  "puzzle": [[1, 2, 3], [4, {"cell": 0, "style": {"shapebg": "circle"}}, 0], [5, 0, "#"]],
  "solution": [["C", "A", "T"], ["O", null, "."], ["W", "E", "#"]],
  "clues": {"Across": [[1, "Feline"], [4, "Unknown"]], "Down": [[1, "Bovine"]]},
  "org.lexigrid:locks": [{"row": 1, "col": 1, "dir": "across"}, {"row": 2, "col": 2, "dir": "down"}]
})";

TEST(ComposeDocument, IpuzDraftReadsCellsCluesAndLocks) {
  DraftGrid g;
  DraftDocument doc;
  std::string reason;
  ASSERT_TRUE(ReadIpuzDraft(kDraft, g, doc, reason)) << reason;
  EXPECT_EQ(g.width, 3);
  EXPECT_EQ(g.At(1, 1), 'C');
  // The null in the solution is read as a cell still to be filled.
  EXPECT_EQ(g.At(2, 2), kEmptyCell);
  EXPECT_EQ(g.At(2, 3), '.');  // a letter is what the solution says, even a dot
  EXPECT_EQ(g.At(3, 3), kBlockCell);
  EXPECT_EQ(g.clues.at(EntryKey{1, 1, true}), "Feline");
  EXPECT_EQ(g.clues.at(EntryKey{1, 1, false}), "Bovine");
  // The file gives clues by number, but the grid keys them by first cell and direction. Number 4
  // stands on row 2, column 1, hence this key; 1 across and 1 down share a cell and differ in
  // direction alone.
  EXPECT_EQ(g.clues.at(EntryKey{2, 1, true}), "Unknown");
  // (2, 2) starts no entry: that lock is dropped.
  EXPECT_EQ(g.locks, (std::set<EntryKey>{EntryKey{1, 1, true}}));
  // Text is held in the PC's character set, where é is the single byte 0x82. Writing the draft has
  // to turn it back into UTF-8, as the next test checks.
  EXPECT_EQ(doc.title, "Caf\x82 test");
}

TEST(ComposeDocument, IpuzDraftWrittenBackKeepsEveryOtherField) {
  DraftGrid g;
  DraftDocument doc;
  std::string reason;
  ASSERT_TRUE(ReadIpuzDraft(kDraft, g, doc, reason)) << reason;
  g.At(2, 2) = 'X';
  // Shortens 1 across from three cells to two. Its clue and lock stay valid because both are keyed
  // by the first cell, which has not moved.
  g.At(1, 3) = kBlockCell;
  g.clues.erase(EntryKey{1, 1, true});
  g.clues[EntryKey{1, 1, true}] = "Taxi";
  const Json out = Json::parse(WriteIpuzDraft(g, doc));
  EXPECT_EQ(out["author"], "A. Setter");
  EXPECT_EQ(out["notes"], "keep me");
  EXPECT_EQ(out["com.example:other"]["x"], 1);
  EXPECT_EQ(out["title"], "Caf\u00e9 test");
  // The circle stays on its cell; numbers follow the new block.
  EXPECT_EQ(out["puzzle"][1][1]["style"]["shapebg"], "circle");
  EXPECT_EQ(out["puzzle"][0], Json::array({1, 2, "#"}));
  EXPECT_EQ(out["solution"][1][1], "X");
  EXPECT_EQ(out["solution"][0][2], "#");
  EXPECT_EQ(out["clues"]["Across"][0], Json::array({1, "Taxi"}));
  // The lock dropped at reading does not come back when the draft is written.
  EXPECT_EQ(out["org.lexigrid:locks"], Json::parse(R"([{"row": 1, "col": 1, "dir": "across"}])"));

  // And read again, it is the same draft.
  DraftGrid again;
  DraftDocument doc2;
  ASSERT_TRUE(ReadIpuzDraft(out.dump(), again, doc2, reason)) << reason;
  // Compares the whole grid, so a cell, clue or lock lost on the way through the file shows up
  // here.
  EXPECT_EQ(again, g);
}

TEST(ComposeDocument, NewDraftHasEmptyCellsAndNoLocksKey) {
  const DraftGrid g = DraftGrid::Empty(4, 4);
  const Json out = Json::parse(WriteIpuzDraft(g, NewDraftDocument(4, 4)));
  EXPECT_EQ(out["kind"][0], "http://ipuz.org/crossword#1");
  // In an empty grid each cell of the top row starts a down entry, and the first starts an across
  // entry too, giving 1 to 4. The first cell of the second row then starts 5 across.
  EXPECT_EQ(out["puzzle"][0], Json::array({1, 2, 3, 4}));
  EXPECT_EQ(out["puzzle"][1], Json::array({5, 0, 0, 0}));
  EXPECT_TRUE(out["solution"][0][0].is_null());
  EXPECT_FALSE(out.contains("org.lexigrid:locks"));
  // Each of the four rows is one across entry and is listed even though no clue has been written
  // for it.
  EXPECT_EQ(out["clues"]["Across"].size(), 4u);
}

TEST(ComposeDocument, IpuzRefusals) {
  struct Case {
    std::string text;
    std::string reason;
  };
  // The rows also fix the order of the checks. The 2 x 3 file has no puzzle grid and is refused
  // for its size first; the nested one has no dimensions and is refused for its depth first. Its
  // 65 brackets are balanced, so it is well-formed JSON that breaks nothing but the limit.
  const Case cases[] = {
      {"not json", "it is not an ipuz file"},
      {R"({"kind": ["http://ipuz.org/sudoku#1"]})", "it is not an ipuz crossword"},
      {R"({"kind": ["http://ipuz.org/crossword#1"], "dimensions": {"width": 2, "height": 3}})",
       "its grid is 2 x 3; compose takes 3 to 23 cells a side"},
      {R"({"kind": ["http://ipuz.org/crossword#1"], "dimensions": {"width": 3, "height": 3},
          "puzzle": [[0, 0, 0], [0, 0]]})",
       "its puzzle grid does not match its dimensions"},
      // A field the screen keeps untouched would be written out again at a
      // save, which recurses once a level.
      {R"({"kind": ["http://ipuz.org/crossword#1"], "notes": )" + std::string(65, '[') +
           std::string(65, ']') + "}",
       "its JSON nests deeper than 64 levels"},
  };
  for (const Case& t : cases) {
    DraftGrid g;
    DraftDocument doc;
    std::string reason;
    EXPECT_FALSE(ReadIpuzDraft(t.text, g, doc, reason)) << t.text;
    EXPECT_EQ(reason, t.reason);
  }
}

// A 13 x 13 puzzle of two words, CAT across and COW down from the corner.
std::string TwoWordPuzzle(std::string_view down = "COW") {
  // Both words start in the corner, so down must begin with C to agree with CAT. Passing "DOG"
  // sets D against C and gives a puzzle that the check refuses.
  return XwdHeader(13, "Corner") + XwdRecord('A', 1, 1, 3, "CAT", "Feline") +
         XwdRecord('D', 1, 1, 3, down, "Bovine");
}

TEST(ComposeDocument, PuzzleFileOpensAsLettersAndBlocks) {
  DraftGrid g;
  DraftDocument doc;
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadXwdDraft(TwoWordPuzzle(), g, doc, lines));
  EXPECT_EQ(g.width, 13);
  EXPECT_EQ(g.At(1, 2), 'A');
  EXPECT_EQ(g.At(3, 1), 'W');
  EXPECT_EQ(g.At(2, 2), kBlockCell);
  // CAT and COW cover 3 + 3 - 1 = 5 cells, as they share the corner. The rest of the 13 x 13 = 169
  // cells lie in no word and open as blocks.
  EXPECT_EQ(std::count(g.cells.begin(), g.cells.end(), kBlockCell), 169 - 5);
  EXPECT_EQ(g.clues.at(EntryKey{1, 1, false}), "Bovine");
  EXPECT_EQ(doc.title, "Corner");
}

TEST(ComposeDocument, PuzzleFileWhoseWordsDisagreeIsRefusedWithTheCheck) {
  DraftGrid g;
  DraftDocument doc;
  std::vector<std::string> lines;
  EXPECT_FALSE(ReadXwdDraft(TwoWordPuzzle("DOG"), g, doc, lines));
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].starts_with("error: row 1, column 1: ")) << lines[0];
  // Emptied so that the count below covers the messages of the second read alone.
  lines.clear();
  EXPECT_FALSE(ReadXwdDraft("", g, doc, lines));
  EXPECT_EQ(lines.size(), 1u);
}

TEST(ComposeDocument, PuzzleFileWrittenOnlyFromACompleteSquareGrid) {
  DraftGrid g;
  DraftDocument doc;
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadXwdDraft(TwoWordPuzzle(), g, doc, lines));
  std::string bytes;
  std::vector<std::string> reasons;
  // The message looks at reasons[0] only after checking that there is one, since a failure might
  // give no reason.
  ASSERT_TRUE(WriteXwdDraft(g, doc, bytes, reasons)) << (reasons.empty() ? "" : reasons[0]);
  DraftGrid back;
  DraftDocument backDoc;
  ASSERT_TRUE(ReadXwdDraft(bytes, back, backDoc, lines));
  EXPECT_EQ(back, g);
  EXPECT_EQ(backDoc.title, "Corner");

  struct Case {
    DraftGrid grid;
    std::string reason;
  };
  // A copy of the grid that was just written successfully, so the single emptied cell is what
  // makes the difference.
  DraftGrid holed = g;
  holed.At(1, 2) = kEmptyCell;
  // The 5 x 5 grid has no letters either, yet the one reason expected is its size: empty cells are
  // not reported on top of it.
  Case cases[] = {
      {holed, "the grid has 1 empty cell, which a puzzle file cannot hold"},
      {DraftGrid::Empty(5, 5), "a puzzle file holds a square grid of 13 to 23 cells; this one is 5 x 5"},
  };
  for (const Case& t : cases) {
    // Clearing keeps a reason left by an earlier row out of the count of one.
    reasons.clear();
    EXPECT_FALSE(WriteXwdDraft(t.grid, doc, bytes, reasons));
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0], t.reason);
  }
}

TEST(ComposeDocument, NamesByExtension) {
  // Case does not matter, and folders before the name are allowed. The last extension decides, so
  // a.ipuz.txt is no draft, and a bare "xwd" without a dot has no extension at all.
  EXPECT_TRUE(IsIpuzName("a/b.IPUZ"));
  EXPECT_TRUE(IsXwdName("x.Xwd"));
  EXPECT_FALSE(IsXwdName("xwd"));
  EXPECT_FALSE(IsIpuzName("a.ipuz.txt"));
}

}  // namespace
}  // namespace lexigrid::compose
