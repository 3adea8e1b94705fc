/*
 * Tests the puzzle state from the single record up to the block that carries settings from one run
 * to the next. Records go in through PostWord, which sorts across and down words by start cell
 * and, given Len 0, takes a word out and puts it at the front of the move list under the next
 * number. Later tests cover the reset, the screen layout for each size, and the encoding and
 * decoding of the 227-byte block. Most list checks render a whole list to text, so that order,
 * content and count are compared at once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid {
namespace {

WordRec Word(char kind, int row, int col, std::string_view word, std::string_view clue = "") {
  return testing::MakeWord(kind, row, col, word, clue);
}

// A deletion request: Len 0 at a start cell.
WordRec Rubout(char kind, int row, int col) {
  return Word(kind, row, col, "");
}

// One line per record: "row,col WORD/clue" for the sorted lists, "#number WORD/clue"
// for the move list.
template <typename List>
std::vector<std::string> Lines(const List& list) {
  // The record's own Kind picks the format. A move record keeps its number in Col, and its Row is
  // left out of the line. An empty clue still leaves the slash, as in "2,7 FIRST/".
  std::vector<std::string> lines;
  for (const WordRec& rec : list) {
    std::string line = rec.Kind == 'M' ? "#" + std::to_string(rec.Col)
                                       : std::to_string(rec.Row) + "," + std::to_string(rec.Col);
    lines.push_back(line + " " + rec.WordText() + "/" + rec.ClueText());
  }
  return lines;
}

using Listing = std::vector<std::string>;

TEST(WordRecord, StringsAreCutToTheirFieldsAndKeptRawOtherwise) {
  WordRec rec;
  rec.SetWord(std::string(30, 'W'));
  rec.SetClue(std::string(70, 'c'));
  EXPECT_EQ(rec.Word[0], 23);
  EXPECT_EQ(rec.Clue[0], 63);
  EXPECT_EQ(rec.WordText(), std::string(23, 'W'));
  EXPECT_EQ(rec.ClueText(), std::string(63, 'c'));

  // A length byte from a damaged file stays as it is; only reading clips it.
  rec.Word[0] = 200;
  rec.Clue[0] = 255;
  EXPECT_EQ(rec.WordText().size(), 23u);
  EXPECT_EQ(rec.ClueText().size(), 63u);
  std::uint8_t bytes[kWordRecBytes];
  // Shows the record's byte layout: the word's length byte at 4 with 23 letters after it, the
  // clue's at 4 + 24 = 28 with 63 after it, and the second argument in the last four bytes from 28
  // + 64 = 92, low byte first. The length bytes 200 and 255 must go through unclipped.
  EncodeWordRec(rec, 0x01020304, bytes);
  EXPECT_EQ(bytes[4], 200);
  EXPECT_EQ(bytes[28], 255);
  EXPECT_EQ(bytes[92], 0x04);
  EXPECT_EQ(bytes[95], 0x01);
  const WordRec back = DecodeWordRec(bytes);
  EXPECT_EQ(std::memcmp(back.Word, rec.Word, sizeof rec.Word), 0);
  EXPECT_EQ(std::memcmp(back.Clue, rec.Clue, sizeof rec.Clue), 0);

  // A shorter word clears what a longer one left behind.
  rec.SetWord("AB");
  EXPECT_EQ(rec.Word[3], 0);
}

TEST(PostWord, SortedListsKeepRowThenColumnOrder) {
  PuzzleState state;
  // Into the empty list, after the last, before the first, between two of one row,
  // into a new row between two rows, and a column above 127 (compared unsigned).
  EXPECT_EQ(PostWord(state, Word('A', 5, 3, "MID")), 3);
  EXPECT_EQ(PostWord(state, Word('A', 9, 1, "LAST")), 4);
  EXPECT_EQ(PostWord(state, Word('A', 2, 7, "FIRST")), 5);
  EXPECT_EQ(PostWord(state, Word('A', 5, 10, "RIGHT")), 5);
  EXPECT_EQ(PostWord(state, Word('A', 5, 6, "INNER")), 5);
  // As a signed byte 200 would be -56 and sort before column 2; the expected list has it after
  // NARROW.
  EXPECT_EQ(PostWord(state, Word('A', 7, 200, "WIDE")), 4);
  EXPECT_EQ(PostWord(state, Word('A', 7, 2, "NARROW")), 6);

  EXPECT_EQ(Lines(state.AcrossList), (Listing{"2,7 FIRST/", "5,3 MID/", "5,6 INNER/", "5,10 RIGHT/",
                                              "7,2 NARROW/", "7,200 WIDE/", "9,1 LAST/"}));
  EXPECT_EQ(state.AcrossList.Count(), 7u);
  EXPECT_EQ(state.AcrossList.First()->WordText(), "FIRST");
  ASSERT_NE(state.AcrossList.Find(5, 6), nullptr);
  EXPECT_EQ(state.AcrossList.Find(5, 6)->WordText(), "INNER");
  EXPECT_EQ(state.AcrossList.Find(6, 5), nullptr);
  EXPECT_TRUE(state.DownList.Empty());
  EXPECT_TRUE(state.MoveList.Empty());
}

TEST(SortedWordList, WalksSparseAndCrowdedStartCellsInOrder) {
  // Cells on both sides of every boundary of the list's bitmap: 64 and 4096 keys.
  const int cells[][2] = {{255, 255}, {0, 64}, {16, 0}, {0, 1},     {128, 64},
                          {15, 255},  {0, 63}, {1, 0},  {255, 254}, {0, 255}};
  PuzzleState state;
  // A start cell is the key row * 256 + column: (0, 63) and (0, 64) lie on either side of key 64,
  // (15, 255) and (16, 0) are 4095 and 4096.
  for (const auto& cell : cells) PostWord(state, Word('A', cell[0], cell[1], "W"));
  EXPECT_EQ(Lines(state.AcrossList),
            (Listing{"0,1 W/", "0,63 W/", "0,64 W/", "0,255 W/", "1,0 W/", "15,255 W/", "16,0 W/",
                     "128,64 W/", "255,254 W/", "255,255 W/"}));
  // These four take away the last words of whole groups of 64 keys: 1 and 63 empty the first
  // group, 64 the second, and 4096 was alone in its own. The walk must then skip the emptied
  // groups and start at key 255.
  PostWord(state, Rubout('A', 0, 63));
  PostWord(state, Rubout('A', 0, 64));
  PostWord(state, Rubout('A', 16, 0));
  PostWord(state, Rubout('A', 0, 1));
  EXPECT_EQ(Lines(state.AcrossList),
            (Listing{"0,255 W/", "1,0 W/", "15,255 W/", "128,64 W/", "255,254 W/", "255,255 W/"}));

  // A copy of the puzzle has lists of its own.
  PuzzleState copy = state;
  // The deletion moves the word to the copy's move list, which grows from 4 to 5 while the
  // original keeps both its lists.
  PostWord(copy, Rubout('A', 1, 0));
  EXPECT_EQ(copy.AcrossList.Count(), 5u);
  EXPECT_EQ(state.AcrossList.Count(), 6u);
  EXPECT_EQ(copy.MoveList.Count(), 5u);
  EXPECT_EQ(state.MoveList.Count(), 4u);
  // A list moved away from is left empty and fit for use.
  SortedWordList moved = std::move(copy.AcrossList);
  EXPECT_EQ(moved.Count(), 5u);
  EXPECT_TRUE(copy.AcrossList.Empty());
  EXPECT_EQ(copy.AcrossList.begin(), copy.AcrossList.end());
  PostWord(copy, Word('A', 2, 2, "AGAIN"));
  EXPECT_EQ(Lines(copy.AcrossList), (Listing{"2,2 AGAIN/"}));

  // Every cell taken, then all but the last given up again.
  SortedWordList full;
  WordRec rec = Word('D', 0, 0, "X");
  WordRec affected;
  // Runs through every row and column a byte can hold, 256 * 256 keys. The high byte of the key is
  // the row, and the cast keeps the low byte as the column.
  for (int key = 0; key < 65536; ++key) {
    rec.Row = static_cast<std::uint8_t>(key >> 8);
    rec.Col = static_cast<std::uint8_t>(key);
    StoreSorted(rec, full, affected);
  }
  EXPECT_EQ(full.Count(), 65536u);
  int expected = 0;
  // Counting along with the walk proves both the order and that no cell is skipped or seen twice;
  // the check after the loop catches a walk that stops early.
  for (const WordRec& r : full) EXPECT_EQ(r.Row << 8 | r.Col, expected++);
  EXPECT_EQ(expected, 65536);
  // The record still has the text X: Len alone turns it into a deletion. StoreSorted returns true
  // when it finds a word to take out, and the loop stops before key 65535 so that one remains.
  rec.Len = 0;
  for (int key = 0; key < 65535; ++key) {
    rec.Row = static_cast<std::uint8_t>(key >> 8);
    rec.Col = static_cast<std::uint8_t>(key);
    EXPECT_TRUE(StoreSorted(rec, full, affected));
  }
  EXPECT_EQ(Lines(full), (Listing{"255,255 X/"}));
  EXPECT_EQ(full.First(), full.Find(255, 255));
}

TEST(PostWord, SameStartCellReplacesWordLengthAndClueInPlace) {
  PuzzleState state;
  PostWord(state, Word('D', 1, 1, "ALPHA", "first"));
  PostWord(state, Word('D', 3, 4, "TENT", "shelter"));
  PostWord(state, Word('D', 8, 2, "OMEGA", "last"));

  // The editor hands in an empty clue, and the old clue goes with the old word.
  EXPECT_EQ(PostWord(state, Word('D', 3, 4, "TEN")), 3);
  EXPECT_EQ(Lines(state.DownList), (Listing{"1,1 ALPHA/first", "3,4 TEN/", "8,2 OMEGA/last"}));
  EXPECT_EQ(state.DownList.Find(3, 4)->Len, 3);
  // Replacing a word is not a deletion, so TENT does not turn up in the move list.
  EXPECT_TRUE(state.MoveList.Empty());

  // All 96 bytes come over, even what lies after the strings' lengths.
  WordRec odd = Word('D', 3, 4, "X", "y");
  odd.Word[10] = 0xAA;
  odd.Clue[60] = 0xBB;
  PostWord(state, odd);
  EXPECT_EQ(state.DownList.Find(3, 4)->Word[10], 0xAA);
  EXPECT_EQ(state.DownList.Find(3, 4)->Clue[60], 0xBB);
}

TEST(PostWord, RuboutMovesTheWordToTheFrontOfTheMoveListWithTheNextNumber) {
  PuzzleState state;
  PostWord(state, Word('A', 1, 1, "ONE", "clue one"));
  PostWord(state, Word('A', 2, 1, "TWO", "clue two"));
  PostWord(state, Word('D', 1, 5, "THREE", "clue three"));

  // A deletion returns the length of the word taken out, 3 for TWO, and not the request's own Len
  // of 0. Numbers are given in the order of deletion, and as new entries go to the front, the list
  // reads 3, 2, 1 with clues kept.
  EXPECT_EQ(PostWord(state, Rubout('A', 2, 1)), 3);
  EXPECT_EQ(PostWord(state, Rubout('D', 1, 5)), 5);
  EXPECT_EQ(PostWord(state, Rubout('A', 1, 1)), 3);

  EXPECT_TRUE(state.AcrossList.Empty());
  EXPECT_TRUE(state.DownList.Empty());
  EXPECT_EQ(Lines(state.MoveList), (Listing{"#3 ONE/clue one", "#2 THREE/clue three", "#1 TWO/clue two"}));
  for (const WordRec& moved : state.MoveList) {
    EXPECT_EQ(moved.Kind, 'M');
    EXPECT_EQ(moved.Row, 0);
  }
  EXPECT_EQ(state.MoveList.First()->Len, 3);
}

TEST(PostWord, RuboutThatFindsNothingChangesNothing) {
  PuzzleState state;
  PostWord(state, Word('A', 4, 4, "CROSS"));
  PostWord(state, Word('D', 6, 6, "DOWN"));
  // Nothing there at all; a word of the other direction there; a word passing
  // through the cell but starting elsewhere.
  EXPECT_EQ(PostWord(state, Rubout('A', 9, 9)), 0);
  EXPECT_EQ(PostWord(state, Rubout('D', 4, 4)), 0);
  // CROSS covers columns 4 to 8 of row 4, so it passes through this cell, but a deletion matches
  // on the start cell only.
  EXPECT_EQ(PostWord(state, Rubout('A', 4, 5)), 0);
  EXPECT_EQ(PostWord(state, Rubout('A', 6, 6)), 0);
  EXPECT_EQ(Lines(state.AcrossList), (Listing{"4,4 CROSS/"}));
  EXPECT_EQ(Lines(state.DownList), (Listing{"6,6 DOWN/"}));
  EXPECT_TRUE(state.MoveList.Empty());
}

TEST(PostWord, AcrossAndDownAtTheSameCellAreIndependent) {
  PuzzleState state;
  PostWord(state, Word('A', 3, 3, "ACROSS", "a"));
  PostWord(state, Word('D', 3, 3, "DOWN", "d"));
  PostWord(state, Word('D', 3, 3, "DOWNER", "d2"));
  EXPECT_EQ(Lines(state.AcrossList), (Listing{"3,3 ACROSS/a"}));
  EXPECT_EQ(Lines(state.DownList), (Listing{"3,3 DOWNER/d2"}));
  PostWord(state, Rubout('A', 3, 3));
  EXPECT_TRUE(state.AcrossList.Empty());
  EXPECT_EQ(Lines(state.DownList), (Listing{"3,3 DOWNER/d2"}));
}

TEST(PostWord, HeaderSortsFirstAndASecondHeaderReplacesIt) {
  PuzzleState state;
  PostWord(state, Word('A', 1, 1, "AT"));
  PostWord(state, Word('A', 0, 5, "ROWZERO"));
  WordRec header = Word('A', 0, 0, " ", "TITLE ONE");
  // Len is set apart from the text here, 21 over a single blank. PostWord must return and store it
  // as given rather than measure the word.
  header.Len = 21;
  EXPECT_EQ(PostWord(state, header), 21);
  header.Len = 15;
  header.SetClue("TITLE TWO");
  EXPECT_EQ(PostWord(state, header), 15);

  EXPECT_EQ(Lines(state.AcrossList), (Listing{"0,0  /TITLE TWO", "0,5 ROWZERO/", "1,1 AT/"}));
  EXPECT_EQ(state.AcrossList.First()->Len, 15);
}

TEST(PostWord, MoveListRecordsAreAppendedWithTheirOwnNumbers) {
  PuzzleState state;
  WordRec entry = Word('M', 0, 7, "SEVEN");
  PostWord(state, entry);
  entry = Word('M', 4, 255, "TOP");  // a stored Row stays as it was
  EXPECT_EQ(PostWord(state, entry), 3);
  // A number already in use is accepted: posted move records go to the end as they are, without
  // renumbering or replacing.
  PostWord(state, Word('M', 0, 7, "AGAIN"));
  EXPECT_EQ(Lines(state.MoveList), (Listing{"#7 SEVEN/", "#255 TOP/", "#7 AGAIN/"}));
  EXPECT_EQ(std::next(state.MoveList.begin())->Row, 4);
}

TEST(PostWord, MoveNumbersAreEightBitsSo255IsFollowedBy0) {
  PuzzleState state;
  // The next number is the front entry's plus one, kept in a byte: 255 + 1 gives 0, and the
  // deletion after that gives 1.
  PostWord(state, Word('M', 0, 255, "FRONT"));
  PostWord(state, Word('A', 2, 2, "NEXT"));
  PostWord(state, Word('A', 3, 3, "THEN"));
  PostWord(state, Rubout('A', 2, 2));
  PostWord(state, Rubout('A', 3, 3));
  EXPECT_EQ(Lines(state.MoveList), (Listing{"#1 THEN/", "#0 NEXT/", "#255 FRONT/"}));
}

TEST(PostWord, OtherKindsAreIgnored) {
  // Kinds are case-sensitive, so lower-case forms of the three valid letters are refused too. The
  // return value 0 is the same as for a deletion that finds nothing.
  for (char kind : {'a', 'd', 'm', 'Z', 'X', '\0', '\x80'}) {
    PuzzleState state;
    EXPECT_EQ(PostWord(state, Word(kind, 1, 1, "WORD")), 0) << int(kind);
    EXPECT_TRUE(state.AcrossList.Empty() && state.DownList.Empty() && state.MoveList.Empty()) << int(kind);
  }
}

TEST(MoveList, FindsAndRemovesTheFrontmostEntryOfANumber) {
  MoveWordList list;
  WordRec affected;
  // From the file: #5 OLD, #2 TWIN-A, #2 TWIN-B; then rubouts at the front.
  AddToMoveList('n', Word('M', 0, 5, "OLD"), list, affected);
  AddToMoveList('N', Word('M', 0, 2, "TWINA"), list, affected);
  AddToMoveList('N', Word('M', 0, 2, "TWINB"), list, affected);
  // 'R' puts the entry at the front and ignores the position it brings: 9, 9 becomes row 0 and
  // number 5 + 1 = 6, one more than the front entry. The entries added with 'N' kept their own
  // numbers and went to the end.
  AddToMoveList('R', Word('M', 9, 9, "NEW"), list, affected);
  EXPECT_EQ(affected.Col, 6);
  EXPECT_EQ(affected.Row, 0);
  EXPECT_EQ(Lines(list), (Listing{"#6 NEW/", "#5 OLD/", "#2 TWINA/", "#2 TWINB/"}));

  EXPECT_EQ(list.FindNumber(2)->WordText(), "TWINA");
  EXPECT_EQ(list.FindNumber(9), nullptr);
  EXPECT_FALSE(list.RemoveNumber(9).has_value());
  EXPECT_EQ(list.RemoveNumber(2)->WordText(), "TWINA");
  EXPECT_EQ(list.FindNumber(2)->WordText(), "TWINB");

  // Taking the front entry away: the next rubout numbers from the new front.
  EXPECT_EQ(list.RemoveNumber(6)->WordText(), "NEW");
  // Number 6 is given out again, because numbering looks only at the current front, #5, and keeps
  // no record of numbers used before. After Clear it starts at 1.
  AddToMoveList('R', Word('M', 0, 0, "NEWER"), list, affected);
  EXPECT_EQ(Lines(list), (Listing{"#6 NEWER/", "#5 OLD/", "#2 TWINB/"}));
  EXPECT_EQ(list.Count(), 3u);

  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.FindNumber(5), nullptr);
  AddToMoveList('R', Word('M', 0, 0, "ALONE"), list, affected);
  EXPECT_EQ(affected.Col, 1);
}

TEST(ResetPuzzle, EmptiesThePuzzleAndKeepsTheSettings) {
  PuzzleState state;
  state.Title = "SETTINGS STAY";
  state.FileName = "WEEK1.XWD";
  state.InfoPath = "/usr/share/lexi";
  state.Size = 15;
  state.DiagonalSym = true;
  state.LateralSym = true;
  state.BrightWords = false;
  state.Printer = 3;
  // With true the reset also measures the title: SETTINGS STAY has 13 characters. With false,
  // below, TitleLength stays 13 although the title has grown to 17.
  ResetPuzzle(state, true);
  EXPECT_EQ(state.TitleLength, 13);

  for (int round = 0; round < 2; ++round) {
    PostWord(state, Word('A', 1, 1, "GONE"));
    PostWord(state, Word('D', 1, 1, "GONE"));
    PostWord(state, Word('M', 0, 1, "GONE"));
    state.Modified = true;
    state.Title = "SETTINGS STAY TOO";  // typed later: TitleLength follows only at start-up
    ResetPuzzle(state, false);
    EXPECT_TRUE(state.AcrossList.Empty() && state.DownList.Empty() && state.MoveList.Empty());
    EXPECT_FALSE(state.Modified);
    EXPECT_EQ(state.Title, "SETTINGS STAY TOO");
    EXPECT_EQ(state.TitleLength, 13);
    EXPECT_EQ(state.FileName, "WEEK1.XWD");
    EXPECT_EQ(state.InfoPath, "/usr/share/lexi");
    EXPECT_EQ(state.Size, 15);
    EXPECT_TRUE(state.DiagonalSym);
    EXPECT_TRUE(state.LateralSym);
    EXPECT_FALSE(state.BrightWords);
    EXPECT_EQ(state.Printer, 3);
  }
}

TEST(ComputeLayout, MatchesTheLayoutTableForEverySize) {
  // The rows follow simple rules. homeY is (size + 1) / 2, the middle row, and homeX twice that,
  // as a cell is two columns wide. gridLeft is 20 - size but at least 1, gridRight is gridLeft + 2
  // * size - 1, and gridBottom is size + 2. panelLeft is gridRight + 3 but at least 41. Size 13
  // gives 7, 32 and 41; size 20 is held at the left edge and gives 1, 40 and 43.
  struct Row {
    int size, homeX, homeY, gridLeft, gridRight, gridBottom, panelLeft;
  } table[] = {
      {13, 14, 7, 7, 32, 15, 41},  {14, 14, 7, 6, 33, 16, 41},  {15, 16, 8, 5, 34, 17, 41},
      {16, 16, 8, 4, 35, 18, 41},  {17, 18, 9, 3, 36, 19, 41},  {18, 18, 9, 2, 37, 20, 41},
      {19, 20, 10, 1, 38, 21, 41}, {20, 20, 10, 1, 40, 22, 43}, {21, 22, 11, 1, 42, 23, 45},
      {22, 22, 11, 1, 44, 24, 47}, {23, 24, 12, 1, 46, 25, 49},
  };
  PuzzleState state;
  for (const Row& row : table) {
    state.Size = static_cast<std::int16_t>(row.size);
    ComputeLayout(state);
    EXPECT_EQ(state.HomeX, row.homeX) << row.size;
    EXPECT_EQ(state.HomeY, row.homeY) << row.size;
    EXPECT_EQ(state.LeftX, 2) << row.size;
    EXPECT_EQ(state.RightX, 2 * row.size) << row.size;
    EXPECT_EQ(state.TopY, 1) << row.size;
    EXPECT_EQ(state.BottomY, row.size) << row.size;
    EXPECT_EQ(state.GridArea.Left, row.gridLeft) << row.size;
    EXPECT_EQ(state.GridArea.Right, row.gridRight) << row.size;
    EXPECT_EQ(state.GridArea.Top, 2) << row.size;
    EXPECT_EQ(state.GridArea.Bottom, row.gridBottom) << row.size;
    EXPECT_EQ(state.PanelArea.Left, row.panelLeft) << row.size;
    EXPECT_EQ(state.PanelArea.Top, 2) << row.size;
    EXPECT_EQ(state.PanelArea.Right, 80) << row.size;
    EXPECT_EQ(state.PanelArea.Bottom, 25) << row.size;
  }
}

// ---- The stored block ----

void Put(std::string& block, std::size_t at, std::initializer_list<int> bytes) {
  // Overwrites in place without growing the block, so `at` plus the number of bytes must stay
  // within it. Values from 0 to 255 each become one byte.
  for (int byte : bytes) block[at++] = static_cast<char>(byte);
}

void PutText(std::string& block, std::size_t at, std::string_view text) {
  block[at] = static_cast<char>(text.size());
  block.replace(at + 1, text.size(), text);
}

PuzzleState SampleState() {
  // Neighbouring fields of one type get different values where a swap should show, such as the two
  // symmetry flags. The posted word is there to prove that the lists stay out of the block.
  PuzzleState state;
  state.Reserved = 0x5A;
  state.Title = "NIGHT OWL";
  state.FileName = "C:\\PUZ\\OWL.XWD";
  state.InfoPath = "~/lexi";
  state.TitleLength = 9;
  state.Size = 17;
  state.Modified = true;
  state.DiagonalSym = true;
  state.LateralSym = false;
  state.BrightWords = false;
  state.Printer = 3;
  state.HomeX = 18;
  state.LeftX = 2;
  state.RightX = 34;
  state.HomeY = 9;
  state.TopY = 1;
  state.BottomY = -2;  // shows the sign and byte order of 16-bit values
  PostWord(state, Word('A', 1, 1, "NOT", "IN THE BLOCK"));
  return state;
}

// The block of SampleState, put together byte by byte.
std::string SampleBlock() {
  // Offsets follow from the field sizes: one byte, a title of 1 + 40 from 1, and two strings of 1
  // + 63 from 42 and 106. From 170 come title length and size as 16-bit values, low byte first,
  // then five single bytes: modified, diagonal, lateral, brightness, printer. The six 16-bit
  // values from 211 are HomeX, LeftX, RightX, HomeY, TopY and BottomY, where -2 is FE FF. The rest
  // stays zero.
  std::string block(227, '\0');
  Put(block, 0, {0x5A});
  PutText(block, 1, "NIGHT OWL");
  PutText(block, 42, "C:\\PUZ\\OWL.XWD");
  PutText(block, 106, "~/lexi");
  Put(block, 170, {9, 0, 17, 0, 1, 1, 0, 0, 3});
  Put(block, 211, {18, 0, 2, 0, 34, 0, 9, 0, 1, 0, 0xFE, 0xFF});
  return block;
}

// The fields that carry over from one run to the next.
struct Carried {
  std::uint8_t reserved;
  std::string title, fileName, infoPath;
  int size;
  bool diagonal, lateral, bright;
  int printer;
  bool operator==(const Carried&) const = default;
};

Carried CarriedOf(const PuzzleState& s) {
  // The values fill Carried by position. Its three flags share a type, so changing the order in
  // one place but not the other would still compile and compare the wrong fields.
  return {s.Reserved,    s.Title,      s.FileName,    s.InfoPath, s.Size,
          s.DiagonalSym, s.LateralSym, s.BrightWords, s.Printer};
}

// GoogleTest finds this function by argument-dependent lookup and uses it to show the fields when
// a comparison fails.
void PrintTo(const Carried& c, std::ostream* os) {
  *os << "{" << int(c.reserved) << ", \"" << c.title << "\", \"" << c.fileName << "\", \"" << c.infoPath
      << "\", " << c.size << ", " << c.diagonal << c.lateral << c.bright << ", " << c.printer << "}";
}

TEST(StateBlock, EncodesEveryFieldAtItsOffset) {
  const std::string block = EncodeStateBlock(SampleState());
  ASSERT_EQ(block.size(), 227u);
  EXPECT_EQ(block, SampleBlock());
}

TEST(StateBlock, CutsOverlongStringsToTheirFields) {
  PuzzleState state;
  state.Title = std::string(50, 'T');
  state.FileName = std::string(70, 'F');
  const std::string block = EncodeStateBlock(state);
  ASSERT_EQ(block.size(), 227u);
  EXPECT_EQ(block[1], 40);
  EXPECT_EQ(block.substr(2, 40), std::string(40, 'T'));
  EXPECT_EQ(block[42], 63);
  EXPECT_EQ(block.substr(43, 63), std::string(63, 'F'));
  // The file name's 63 letters end at byte 105, so a zero here is the length of the empty info
  // path and shows that the cut name did not run over.
  EXPECT_EQ(block[106], 0);
}

TEST(StateBlock, DecodeTakesTheCarriedFieldsOnly) {
  PuzzleState decoded;
  DecodeStateBlock(SampleBlock(), decoded);
  EXPECT_EQ(CarriedOf(decoded), CarriedOf(SampleState()));
  // The rest is left for the reset and the layout that follow at start-up.
  EXPECT_FALSE(decoded.Modified);
  EXPECT_EQ(decoded.TitleLength, 0);
  EXPECT_EQ(decoded.HomeX, 0);
  EXPECT_EQ(decoded.BottomY, 0);
  // The first 170 bytes hold the reserved byte and the three strings, so this part must survive
  // decoding and encoding unchanged.
  EXPECT_EQ(EncodeStateBlock(decoded).substr(0, 170), SampleBlock().substr(0, 170));
}

TEST(StateBlock, AFieldOutOfRangeTakesItsFreshValue) {
  const Carried sample = CarriedOf(SampleState());
  struct Case {
    const char* what;
    std::size_t at;
    std::initializer_list<int> bytes;
    Carried expected;
  };
  // Changes one field in a copy of the sample, so each case also demands that the other carried
  // fields come through untouched.
  auto with = [&](auto change) {
    Carried c = sample;
    change(c);
    return c;
  };
  // Pairs of cases sit on either side of a limit: title length 40 and 41, size 12 and 13, 23 and
  // 24, printer 4 and 5. Length 40 is valid, so the title takes in the 31 zero bytes after its 9
  // letters. Bytes 17, 1 make 273, whose low byte alone would pass as a size, so the full 16 bits
  // must be tested. A flag counts only as 0 or 1.
  const Case cases[] = {
      {"title length 41", 1, {41}, with([](Carried& c) { c.title = "UNTITLED"; })},
      {"title length 255", 1, {255}, with([](Carried& c) { c.title = "UNTITLED"; })},
      {"title length 40", 1, {40}, with([](Carried& c) { c.title = "NIGHT OWL" + std::string(31, '\0'); })},
      {"file name length 64", 42, {64}, with([](Carried& c) { c.fileName = ""; })},
      {"info path length 200", 106, {200}, with([](Carried& c) { c.infoPath = ""; })},
      {"size 12", 172, {12, 0}, with([](Carried& c) { c.size = 21; })},
      {"size 24", 172, {24, 0}, with([](Carried& c) { c.size = 21; })},
      {"size -17", 172, {0xEF, 0xFF}, with([](Carried& c) { c.size = 21; })},
      {"size 256 + 17", 172, {17, 1}, with([](Carried& c) { c.size = 21; })},
      {"size 13", 172, {13, 0}, with([](Carried& c) { c.size = 13; })},
      {"size 23", 172, {23, 0}, with([](Carried& c) { c.size = 23; })},
      {"diagonal 2", 175, {2}, with([](Carried& c) { c.diagonal = false; })},
      {"lateral 255", 176, {255}, with([](Carried& c) { c.lateral = false; })},
      {"lateral 1", 176, {1}, with([](Carried& c) { c.lateral = true; })},
      {"brightness 2", 177, {2}, with([](Carried& c) { c.bright = true; })},
      {"printer 5", 178, {5}, with([](Carried& c) { c.printer = 0; })},
      {"printer 4", 178, {4}, with([](Carried& c) { c.printer = 4; })},
      {"modified 7 is not carried", 174, {7}, sample},
      {"pointers are not carried", 179, {1, 2, 3, 4, 5, 6, 7, 8}, sample},
  };
  for (const Case& c : cases) {
    std::string block = SampleBlock();
    Put(block, c.at, c.bytes);
    PuzzleState state;
    DecodeStateBlock(block, state);
    EXPECT_EQ(CarriedOf(state), c.expected) << c.what;
    EXPECT_FALSE(state.Modified) << c.what;
  }
}

TEST(StateBlock, ABlockOfTheWrongLengthIsIgnored) {
  const std::string good = SampleBlock();
  // The lengths include one byte short, one byte over and twice the size. Title and Size are set
  // beforehand to values unlike the block's, so a partial decode would show.
  for (std::size_t length : {0u, 1u, 172u, 226u, 228u, 454u}) {
    std::string block = good;
    block.resize(length, '\x01');
    PuzzleState state;
    state.Title = "BEFORE";
    state.Size = 13;
    const Carried before = CarriedOf(state);
    DecodeStateBlock(block, state);
    EXPECT_EQ(CarriedOf(state), before) << length;
  }
}

}  // namespace
}  // namespace lexigrid
