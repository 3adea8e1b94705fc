/*
 * Tests the puzzle check on puzzles built in memory and through the command that reads a file. The
 * first half turns a picture of cells, or a function giving each cell, into posted words, then
 * alters the puzzle by posting further records; a record at a taken start cell replaces the word
 * there. The rendered findings are compared with the expected lines in text and order together.
 * The second half writes puzzle files into a scratch directory, runs the command with captured
 * streams and compares exit status and error output.
 */
#include "crossword/puzzle/puzzle_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "crossword/commands/commands.h"
#include "tests/support/captured_streams.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid {
namespace {

using testing::CommandResult;
using testing::RunCaptured;

using Lines = std::vector<std::string>;
using testing::MakeWord;

// The default clue keeps the warning about a missing clue out of cases that are about something
// else. The word must not be empty: Len 0 asks PostWord to delete the word at that cell.
void Post(PuzzleState& s, char kind, int row, int col, std::string_view word,
          std::string_view clue = "A clue") {
  PostWord(s, MakeWord(kind, row, col, word, clue));
}

// A puzzle of `size` cells a side whose cell (row, column) holds cell(row, column),
// '#' for a black square: every run of two or more letters across or down is a
// word with a clue, and the header carries size and title, as a save leaves them.
PuzzleState FromCells(int size, const std::function<char(int, int)>& cell) {
  PuzzleState s;
  s.Size = static_cast<std::int16_t>(size);
  // The header is an across record at row 0, column 0 with the title in its clue. Its word is a
  // blank rather than empty, since an empty one would be taken as a deletion.
  PostWord(s, MakeWord('A', 0, 0, " ", "TITLE"));
  // Pass 0 collects the down words, pass 1 the across words. `line` is a column in the first and a
  // row in the second, which is why the arguments of cell() and Post change places.
  for (int across = 0; across < 2; ++across) {
    for (int line = 1; line <= size; ++line) {
      std::string run;
      // `end` is the cell after the last letter of the run, so ABCDE closed at 6 starts at 6 - 5 =
      // 1. A single letter is dropped, as it makes no word in this direction, but the run is
      // emptied either way.
      auto flush = [&](int end) {
        if (run.size() >= 2) {
          const int start = end - static_cast<int>(run.size());
          Post(s, across ? 'A' : 'D', across ? line : start, across ? start : line, run, "Clue for " + run);
        }
        run.clear();
      };
      for (int at = 1; at <= size; ++at) {
        const char ch = across ? cell(line, at) : cell(at, line);
        if (ch == '#') {
          flush(at);
        } else {
          run += ch;
        }
      }
      // A run that reaches the edge meets no black square to close it, so the cell beyond the edge
      // does that. Without this call ABCDE in a grid of 5 would be lost.
      flush(size + 1);
    }
  }
  return s;
}

PuzzleState FromPicture(const Lines& rows) {
  return FromCells(static_cast<int>(rows.size()), [&](int r, int c) { return rows[r - 1][c - 1]; });
}

// An empty puzzle of this size with a header, for words placed one by one.
PuzzleState Empty(int size) {
  return FromCells(size, [](int, int) { return '#'; });
}

Lines Check(const PuzzleState& s) {
  Lines lines;
  for (const CheckFinding& f : CheckPuzzle(s)) lines.push_back(FindingLine(f));
  return lines;
}

// A clean 5 x 5 grid, numbered 1 (row 1, column 1), 2 (1, 3), 3 (1, 5), 4 (3, 1)
// and 5 (5, 1).
const Lines kClean = {
    "ABCDE", "F#G#H", "IJKLM", "N#O#P", "QRSTU",
};

// The letter of cell (row, column) in the large fixtures: no two of their words
// are the same.
char Letter(int r, int c) {
  // Two examples: cell (1, 1) gives 1 + 4 = 5, an F; cell (23, 21) gives 21 + 1936 = 1957, which
  // leaves 7 modulo 26, an H.
  return static_cast<char>('A' + (c + (r + c) * (r + c)) % 26);
}

// A 23 x 23 grid of short words on diagonal bands (the black squares where the
// column less the row is a multiple of 3), tied together by rows 1, 12 and 23
// filled whole: 309 numbered cells, one white area, the same after a half turn.
PuzzleState ManyNumbers() {
  // A half turn takes (r, c) to (24 - r, 24 - c), which only changes the sign of c - r, so a
  // multiple of 3 stays one, and rows 1 and 23 change places. The remainder may be negative where
  // c is less than r; comparing it with 0 works for both signs.
  return FromCells(
      23, [](int r, int c) { return r == 1 || r == 12 || r == 23 || (c - r) % 3 != 0 ? Letter(r, c) : '#'; });
}

struct CheckCase {
  const char* name;
  std::function<PuzzleState()> puzzle;
  Lines lines;
};

// Neighbouring string literals without a comma join into one line; a comma starts the next
// finding. The numbers in the texts count start cells row by row, so a word at a new start cell
// shifts those after it: BC at row 1, column 2 becomes 2 across, and the word at column 3 goes
// from 2 to 3.
const std::vector<CheckCase> kCases = {
    {"clean", [] { return FromPicture(kClean); }, {}},
    {"the move list and the header play no part",
     [] {
       PuzzleState s = FromPicture(kClean);
       s.MoveList.PushBack(MakeWord('M', 0, 1, "ABCDE", ""));
       s.MoveList.PushBack(MakeWord('M', 0, 2, "Z", ""));
       return s;
     },
     {}},
    {"a header on another row is the header still",
     [] {
       PuzzleState s = FromPicture(kClean);
       PostWord(s, MakeWord('A', 0, 0, "", ""));  // takes the usual header away
       // With the record at 0, 0 gone, XY in column 0 is the first across record, and that makes
       // it the header. Compare ST further down, which stands in column 0 behind the usual header
       // and is reported as a word.
       Post(s, 'A', 1, 0, "XY");
       return s;
     },
     {}},

    // Errors.
    {"letters that disagree",
     [] {
       PuzzleState s = FromPicture(kClean);
       Post(s, 'D', 1, 1, "ZFINQ");
       return s;
     },
     {"error: row 1, column 1: 1 across ABCDE and 1 down ZFINQ disagree on this cell (A against Z)"}},
    {"words touching end to end",
     [] {
       PuzzleState s = FromPicture(kClean);
       Post(s, 'A', 1, 1, "AB");
       Post(s, 'A', 1, 3, "CDE");
       return s;
     },
     {"error: row 1, column 1: the across run ABCDE is not exactly one across word: 1 across AB and 2 across "
      "CDE touch end to end"}},
    {"down words touching end to end",
     [] {
       PuzzleState s = FromPicture(kClean);
       Post(s, 'D', 1, 1, "AF");
       Post(s, 'D', 3, 1, "INQ");
       return s;
     },
     {"error: row 1, column 1: the down run AFINQ is not exactly one down word: 1 down AF and 4 down INQ "
      "touch "
      "end to end"}},
    {"a word inside another",
     [] {
       PuzzleState s = FromPicture(kClean);
       Post(s, 'A', 1, 2, "BC");
       return s;
     },
     {"error: row 1, column 1: the across run ABCDE is not exactly one across word: 2 across BC lies inside "
      "1 "
      "across ABCDE"}},
    {"overlapping words",
     [] {
       PuzzleState s = FromPicture(kClean);
       Post(s, 'A', 1, 1, "ABC");
       Post(s, 'A', 1, 3, "CDE");
       return s;
     },
     {"error: row 1, column 1: the across run ABCDE is not exactly one across word: 1 across ABC and 2 "
      "across "
      "CDE overlap"}},
    {"words side by side",
     [] {
       // Columns 2 and 3 of 4 mirror each other, which keeps the symmetry warning away. Both rows
       // form an across run that no across word covers, hence one finding for each row.
       PuzzleState s = Empty(4);
       Post(s, 'D', 1, 2, "AB");
       Post(s, 'D', 1, 3, "CD");
       return s;
     },
     {"error: row 1, column 2: the across run AC is not exactly one across word: 1 down AB and 2 down CD lie "
      "side by side",
      "error: row 2, column 2: the across run BD is not exactly one across word: 1 down AB and 2 down CD lie "
      "side by side"}},
    {"a word running on into a crossing word",
     [] {
       PuzzleState s = Empty(4);
       Post(s, 'A', 1, 1, "ABC");
       Post(s, 'D', 1, 1, "AG");
       Post(s, 'D', 1, 4, "DE");
       return s;
     },
     {"error: row 1, column 1: the across run ABCD is not exactly one across word: 1 across ABC runs on into "
      "2 "
      "down DE"}},
    {"a crossing word running on into a word",
     [] {
       PuzzleState s = Empty(4);
       Post(s, 'A', 1, 2, "BCD");
       Post(s, 'D', 1, 1, "AG");
       Post(s, 'D', 1, 4, "DE");
       return s;
     },
     {"error: row 1, column 1: the across run ABCD is not exactly one across word: 1 down AG runs on into 2 "
      "across BCD"}},
    {"two words joined by a crossing word",
     [] {
       PuzzleState s = Empty(5);
       Post(s, 'A', 1, 1, "AB");
       Post(s, 'A', 1, 4, "DE");
       Post(s, 'D', 1, 3, "CX");
       return s;
     },
     {"error: row 1, column 1: the across run ABCDE is not exactly one across word: 1 across AB and 3 across "
      "DE "
      "are joined by 2 down CX"}},
    {"a word of one letter",
     [] {
       PuzzleState s = FromPicture(kClean);
       Post(s, 'A', 2, 3, "G");
       return s;
     },
     {"error: row 2, column 3: 4 across G is a word of one letter"}},
    {"words outside the grid",
     [] {
       PuzzleState s = FromPicture(kClean);
       // XYZ would need columns 4 to 6 of 5. Words that do not fit are named without a number and
       // give no further findings, although X would lie on a black square of the picture.
       Post(s, 'A', 4, 4, "XYZ");
       Post(s, 'D', 0, 2, "VW");
       Post(s, 'A', 2, 0, "ST");  // column 0, but not the first record: no header
       return s;
     },
     {"error: row 0, column 2: the down word VW (2 cells) does not fit in the 5 x 5 grid",
      "error: row 2, column 0: the across word ST (2 cells) does not fit in the 5 x 5 grid",
      "error: row 4, column 4: the across word XYZ (3 cells) does not fit in the 5 x 5 grid"}},
    {"a length beyond the word's letters",
     [] {
       PuzzleState s = FromPicture(kClean);
       WordRec rec = MakeWord('A', 1, 1, "ABC", "A clue");
       // Len is raised after the record is made, so it no longer agrees with the text. The last
       // two cells have no letter, and EHMPU, which crosses the fifth, is not reported as
       // disagreeing there.
       rec.Len = 5;
       PostWord(s, rec);
       return s;
     },
     {"error: row 1, column 1: 1 across ABC is 5 cells long but has 3 letters"}},

    // Warnings.
    {"words without a clue",
     [] {
       PuzzleState s = FromPicture(kClean);
       Post(s, 'A', 3, 1, "IJKLM", "");
       Post(s, 'D', 1, 3, "CGKOS", "   ");
       return s;
     },
     {"warning: row 1, column 3: 2 down CGKOS has no clue",
      "warning: row 3, column 1: 4 across IJKLM has no clue"}},
    {"an answer used twice",
     [] {
       return FromPicture({
           "ABCDE",
           "F#G#H",
           "IJKLM",
           "N#O#P",
           "ABCDE",
       });
     },
     {"warning: row 5, column 1: 5 across ABCDE repeats the answer of 1 across ABCDE"}},
    {"white cells in two pieces",
     [] {
       // The two blocks change places in a half turn, so one symmetry holds and the cut is the
       // single finding. It is reported at the first word of the later block, whose number follows
       // 1 to 3 in the block above.
       return FromPicture({
           "AB###",
           "CD###",
           "#####",
           "###EF",
           "###GH",
       });
     },
     {"warning: row 4, column 4: 4 across EF and the white cells joined to it (4 cells in all) are cut off "
      "from "
      "the rest of the grid"}},
    {"no symmetry, broken first at one cell",
     [] {
       PuzzleState s = Empty(5);
       Post(s, 'A', 1, 1, "ABC");
       return s;
     },
     {"warning: row 1, column 1: the black squares are neither laterally nor diagonally symmetric: this cell "
      "is "
      "white but its mirror image, row 1, column 5, is black, and so is its half-turn image, row 5, column "
      "5"}},
    {"no symmetry, broken first at two cells",
     [] {
       PuzzleState s = Empty(5);
       // Row 1 is its own mirror image, so the lateral rule first breaks in row 2, while the half
       // turn already fails at row 1, column 1. That is why the text names two cells.
       Post(s, 'A', 1, 1, "ABCDE");
       Post(s, 'D', 1, 1, "AF");
       return s;
     },
     {"warning: row 1, column 1: the black squares are neither laterally nor diagonally symmetric: this cell "
      "is "
      "white but its half-turn image, row 5, column 5, is black; row 2, column 1 is white but its mirror "
      "image, "
      "row 2, column 5, is black"}},
    {"more than 218 numbered cells",
     ManyNumbers,
     {"warning: row 17, column 1: the grid has 309 numbered cells, more than 218; 219 down NY is the first "
      "beyond"}},

    // Several findings: by row and column, at one cell the error first.
    {"findings in order",
     [] {
       PuzzleState s = FromPicture(kClean);
       Post(s, 'A', 2, 3, "G", "");
       Post(s, 'D', 1, 5, "EHMPU", "");
       Post(s, 'D', 1, 1, "ZFINQ");
       return s;
     },
     {"error: row 1, column 1: 1 across ABCDE and 1 down ZFINQ disagree on this cell (A against Z)",
      "warning: row 1, column 5: 3 down EHMPU has no clue",
      "error: row 2, column 3: 4 across G is a word of one letter",
      "warning: row 2, column 3: 4 across G has no clue"}},
};

TEST(PuzzleCheck, FindingsOfEachFixture) {
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Check(c.puzzle()), c.lines);
  }
}

TEST(PuzzleCheck, ErrorsAndWarningsAreTold) {
  PuzzleState s = FromPicture(kClean);
  // One record draws both an error and a warning here, so both values of `error` are seen. The
  // text itself carries no severity word; FindingLine puts it in front.
  Post(s, 'A', 2, 3, "G", "");
  const std::vector<CheckFinding> findings = CheckPuzzle(s);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_TRUE(findings[0].error);
  EXPECT_EQ(findings[0].text, "row 2, column 3: 4 across G is a word of one letter");
  EXPECT_FALSE(findings[1].error);
}

// The numbers the check names are the printed ones even past 255, where a byte
// of numbering would wrap.
TEST(PuzzleCheck, NumbersPastAByte) {
  PuzzleState s = ManyNumbers();
  // The grid already has a down word at this cell, Y over H. Replacing it keeps all start cells
  // and numbers and adds one disagreement. In a byte, 308 would read 52 and 309 would read 53.
  Post(s, 'D', 22, 21, "YQ");
  EXPECT_EQ(Check(s), (Lines{"warning: row 17, column 1: the grid has 309 numbered cells, more than 218; 219 "
                             "down NY is the first beyond",
                             "error: row 23, column 21: 309 across FDDFJPXHTHXPJFDDFJPXHTH and 308 down YQ "
                             "disagree on this cell (H against Q)"}));
}

// 218 numbered cells are fine, 219 are one too many.  Diagonal bands of short
// words (six of them, 216 numbered cells) and two or three lone words in the
// bottom row.
TEST(PuzzleCheck, NumberedCellsUpTo218) {
  auto puzzle = [](int loneWords) {
    return FromCells(23, [loneWords](int r, int c) {
      // Lone word i takes columns 1 + 3i and 2 + 3i: 1-2, 4-5 and 7-8. The bands meet row 23 from
      // column 15 on, so the lone words stay clear of them and add one number each: 216 + 3 = 219.
      for (int i = 0; i < loneWords; ++i)
        if (r == 23 && (c == 1 + 3 * i || c == 2 + 3 * i)) return Letter(r, c);
      // Divides c - r - 1 by 3 rounding down. C++ rounds towards zero, so 300 is added first to
      // keep the dividend positive: row 23, column 15 gives (-9 + 300) / 3 - 100 = -3, the lowest
      // band kept.
      const int band = (c - r - 1 + 300) / 3 - 100;
      return (c - r) % 3 != 0 && band >= -3 && band <= 2 ? Letter(r, c) : '#';
    });
  };
  // The lone words are not joined to the bands, so other warnings can come with these fixtures;
  // the test looks at the count warning alone.
  auto countLines = [](const Lines& lines) {
    Lines found;
    for (const std::string& line : lines)
      if (line.find("numbered cells") != std::string::npos) found.push_back(line);
    return found;
  };
  EXPECT_EQ(countLines(Check(puzzle(2))), Lines{});
  EXPECT_EQ(
      countLines(Check(puzzle(3))),
      Lines{
          "warning: row 23, column 21: the grid has 219 numbered cells, more than 218; 219 across HT is the "
          "first beyond"});
}

TEST(PuzzleCheck, FullGridIsClean) {
  // Without black squares the numbers run along row 1 and down column 1: 23 + 22 = 45, well under
  // the limit. Letters step by 7 across and by 3 down, and each row and each column begins with
  // its own letter, so no answer repeats.
  EXPECT_EQ(Check(FromCells(23, [](int r, int c) { return static_cast<char>('A' + (3 * r + 7 * c) % 26); })),
            Lines{});
}

// Damaged records of any kind never upset the check: lengths to 255, positions
// to 255, words whose length byte exceeds their field.
TEST(PuzzleCheck, DamagedRecordsAreReportedNotFollowed) {
  PuzzleState s = FromPicture(kClean);
  for (int i = 0; i < 40; ++i) {
    // The multipliers scatter the values over the byte range yet give the same records on each
    // run. For i = 1 this is an across word at row 37, column 91 with Len 53 and a length byte of
    // 29, in a field for 23 letters.
    WordRec rec = MakeWord(i % 2 ? 'A' : 'D', (i * 37) % 256, (i * 91) % 256, "QWERTY", "");
    rec.Len = static_cast<std::uint8_t>((i * 53) % 256);
    rec.Word[0] = static_cast<std::uint8_t>((i * 29) % 256);
    PostWord(s, rec);
  }
  const Lines lines = Check(s);
  EXPECT_FALSE(lines.empty());
  for (const std::string& line : lines)
    EXPECT_TRUE(line.starts_with("error: row ") || line.starts_with("warning: row ")) << line;
}

// lexigrid check on files: the exit status and what goes where.
class CheckCommandTest : public ::testing::Test {
 protected:
  using Result = CommandResult;

  static Result Run(const CommandArgs& args) {
    return RunCaptured([&](std::FILE* out, std::FILE* err) { return CheckCommand(args, out, err); });
  }

  // The fixture file is 13 x 13 (the smallest size a header gives): odd rows
  // across and odd columns down filled whole, black squares where even rows and
  // columns cross.  Numbers 1 to 7 along row 1, then 8 to 13 down column 1.
  static std::string RowWord(int r) {
    std::string word;
    for (int c = 1; c <= 13; ++c) word += Letter(r, c);
    return word;
  }
  static std::string ColumnWord(int c) {
    std::string word;
    for (int r = 1; r <= 13; ++r) word += Letter(r, c);
    return word;
  }
  // The file, with `extra` records after its words (a later record for a start
  // cell replaces the earlier one).
  static std::string File(const std::string& extra = "") {
    std::string bytes = testing::XwdHeader(13, "CHECKED");
    // XwdRecord takes the column before the row, the reverse of MakeWord: ('A', 1, r) starts in
    // column 1 of row r.
    for (int r = 1; r <= 13; r += 2) bytes += testing::XwdRecord('A', 1, r, 13, RowWord(r), "Across clue");
    for (int c = 1; c <= 13; c += 2) bytes += testing::XwdRecord('D', c, 1, 13, ColumnWord(c), "Down clue");
    return bytes + extra;
  }

  host::test_support::ScratchDir dir;
};

TEST_F(CheckCommandTest, ExitStatusAndLines) {
  std::string changed = ColumnWord(1);
  // The new letter differs from whatever the fixture has there, so the crossing must disagree.
  // Here F becomes Q.
  changed[0] = changed[0] == 'Q' ? 'R' : 'Q';
  // Row 3 has letters of its own in the even columns, where no down word
  // crosses it.
  std::string blank = RowWord(3), symbols = RowWord(3);
  blank[1] = blank[5] = ' ';
  symbols[1] = '-';
  symbols[3] = '1';
  symbols[5] = '-';
  symbols[7] = '\x82';  // an accented letter is a letter
  // Status 0 covers a puzzle without findings or with warnings alone, 1 a puzzle with an error,
  // and 2 a file that is no puzzle.
  struct FileCase {
    const char* name;
    std::string bytes;
    int status;
    std::string err;
  };
  // A record takes 96 bytes. The 95 trailing bytes fall short of one and are dropped although they
  // begin with a valid kind. The password text is 132 bytes long, so it does hold one whole
  // record, which starts with r, 0x72. In the symbol case the dash stands twice in the word but is
  // listed once, and the finding gives the column of the first.
  const std::vector<FileCase> cases = {
      {"clean", File(), 0, ""},
      {"a trailing piece of a record is no part of the puzzle", File() + std::string(95, 'D'), 0, ""},
      {"warnings only", File(testing::XwdRecord('A', 1, 3, 13, RowWord(3), "")), 0,
       "warning: row 3, column 1: 8 across " + RowWord(3) + " has no clue\n"},
      {"an error", File(testing::XwdRecord('D', 1, 1, 13, changed, "Down clue")), 1,
       "error: row 1, column 1: 1 across " + RowWord(1) + " and 1 down " + changed +
           " disagree on this cell (" + RowWord(1).substr(0, 1) + " against " + changed.substr(0, 1) + ")\n"},
      {"a blank in a word", File(testing::XwdRecord('A', 1, 3, 13, blank, "Across clue")), 1,
       "error: row 3, column 2: 8 across " + blank +
           " holds a blank, which prints as an empty white square\n"},
      {"a digit and a symbol in a word", File(testing::XwdRecord('A', 1, 3, 13, symbols, "Across clue")), 0,
       "warning: row 3, column 2: 8 across " + host::Cp437ToUtf8Glyphs(symbols) +
           " holds what is no letter: \"-\", \"1\"\n"},
      {"a damaged record", File(testing::XwdRecord('A', 1, 5, 13, RowWord(5).substr(0, 3), "Across clue")), 1,
       "error: row 5, column 1: 9 across " + RowWord(5).substr(0, 3) +
           " is 13 cells long but has 3 letters\n"},
      {"no whole record", std::string(95, 'A'), 2,
       "error: not a Lexigrid puzzle: puzzle.xwd: it holds no whole record of 96 bytes\n"},
      {"an empty file", "", 2,
       "error: not a Lexigrid puzzle: puzzle.xwd: it holds no whole record of 96 bytes\n"},
      {"a password file", std::string("root:x:0:0:root:/root:/bin/bash\n") + std::string(100, 'x'), 2,
       "error: not a Lexigrid puzzle: puzzle.xwd: record 1 has the kind byte 0x72, not A, D or M\n"},
      {"a record of another kind after good ones", File() + testing::XwdRecord('Z', 1, 1, 3, "ABC", ""), 2,
       "error: not a Lexigrid puzzle: puzzle.xwd: record " + std::to_string(File().size() / 96 + 1) +
           " has the kind byte 0x5A, not A, D or M\n"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    host::test_support::ScratchDir::WriteBytes("puzzle.xwd", c.bytes);
    const Result result = Run({"puzzle.xwd"});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(CheckCommandTest, UnreadableFilesAndUsage) {
  // With a valid puzzle in place, the usage cases fail because of their arguments and not the
  // file. The last case checks the same file once the double dash has ended the options.
  host::test_support::ScratchDir::WriteBytes("puzzle.xwd", File());
  std::filesystem::create_directory("folder.xwd");
  struct ArgsCase {
    CommandArgs args;
    int status;
    std::string err;
  };
  const std::string usage = "Usage: lexigrid check PUZZLE.XWD\n";
  const std::vector<ArgsCase> cases = {
      {{"missing.xwd"}, 2, "error: cannot read missing.xwd: No such file or directory\n"},
      {{"folder.xwd"}, 2, "error: cannot read folder.xwd: Is a directory\n"},
      {{}, 2, "error: no puzzle file named\n" + usage},
      {{"puzzle.xwd", "other.xwd"}, 2, "error: more than one puzzle file: \"other.xwd\"\n" + usage},
      {{"--quick", "puzzle.xwd"}, 2, "error: unknown option \"--quick\"\n" + usage},
      {{"-q", "puzzle.xwd"}, 2, "error: unknown option \"-q\"\n" + usage},
      {{"--", "puzzle.xwd"}, 0, ""},
  };
  for (const ArgsCase& c : cases) {
    // front() on an empty vector is undefined, so the case without arguments needs a name of its
    // own.
    SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.front());
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace lexigrid
