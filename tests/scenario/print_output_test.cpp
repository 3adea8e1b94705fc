// Print files and print jobs of the whole program, byte for byte: the puzzle
// blank and the completed blank for every printer type, Esc while a blank is
// printed, numbers of three digits and beyond 218, the numbered clue lists and
// the word lists on paper, and the printer device.
//
// The expected bytes are not captured from the program: a small builder below
// lays the outputs out from the layout rules of each output, and
// a few of its lines are spelled out by hand so that the builder is checked too.

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_layer.h"
#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

using host::test_support::ScratchDir;

// ---------------------------------------------------------------------------
// The puzzle as a test describes it.

struct Word {
  char kind;  // 'A' across, 'D' down, 'M' move-list entry
  int row;    // 0 for a move-list entry
  int col;    // the entry's number for a move-list entry
  std::string word;
  std::string clue;
};

struct Puzzle {
  int size;
  std::string title;
  std::vector<Word> words;
};

// The .Xwd file: the header, then the records in the order given.
std::string XwdOf(const Puzzle& p) {
  std::string bytes = XwdHeader(static_cast<std::uint8_t>(p.size), p.title);
  for (const Word& w : p.words)
    bytes += XwdRecord(w.kind, w.col, w.row, static_cast<int>(w.word.size()), w.word, w.clue);
  return bytes;
}

// The words of one kind: across and down sorted by row, then column, as the
// lists keep them; move-list entries in file order.
std::vector<Word> WordsOf(const Puzzle& p, char kind) {
  std::vector<Word> out;
  for (const Word& w : p.words)
    if (w.kind == kind) out.push_back(w);
  if (kind != 'M')
    std::stable_sort(out.begin(), out.end(), [](const Word& a, const Word& b) {
      return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
  return out;
}

// The size-13 fixture.  Row 1: CAT across and COW down share the start cell
// (1, 1), TOP starts down in CAT's last cell.  WIPE has no clue.  VAN starts
// down inside RIVER.  SONG and ZIG meet in the bottom right corner.  Two
// entries wait on the move list.
//   numbers: 1 (1,1)  2 (1,3)  3 (3,1)  4 (5,2)  5 (5,4)  6 (10,13)  7 (13,11)
Puzzle Fixture() {
  return Puzzle{13,
                "Tiny Test",
                {
                    {'A', 1, 1, "CAT", "Pet that purrs"},
                    {'D', 1, 1, "COW", "Farm animal"},
                    {'D', 1, 3, "TOP", "Summit"},
                    {'A', 3, 1, "WIPE", ""},
                    {'A', 5, 2, "RIVER", "It runs to the sea"},
                    {'D', 5, 4, "VAN", "Delivery vehicle"},
                    {'D', 10, 13, "SONG", "Tune"},
                    {'A', 13, 11, "ZIG", "Zag's partner"},
                    {'M', 0, 7, "ORBIT", "Path round a star"},
                    {'M', 0, 2, "EMU", "Big bird"},
                }};
}

// Size 23, 132 numbered cells: across words of two letters in every odd row,
// starting in columns 1, 3, ..., 21.  The k-th across word has number k and the
// clue "Clue k".
Puzzle HundredsPuzzle() {
  Puzzle p{23, "MANY NUMBERS", {}};
  int k = 0;
  for (int row = 1; row <= 23; row += 2)
    for (int col = 1; col <= 21; col += 2)
      p.words.push_back({'A', row, col, "AB", "Clue " + std::to_string(++k)});
  return p;
}

// Size 23, 264 numbered cells: across words of two letters in every row,
// starting in columns 1, 3, ..., 21, and down words of two letters in column 23
// from the odd rows 1 to 21.  Row 19 ends with number 219 (down), row 20 starts
// with 220, the last across word is 264.
Puzzle CrowdedPuzzle() {
  Puzzle p{23, "CROWDED", {}};
  for (int row = 1; row <= 23; ++row)
    for (int col = 1; col <= 21; col += 2)
      p.words.push_back({'A', row, col, "XY", "Across " + std::to_string(row) + "/" + std::to_string(col)});
  for (int row = 1; row <= 21; row += 2)
    p.words.push_back({'D', row, 23, "QZ", "Down " + std::to_string(row)});
  return p;
}

// ---------------------------------------------------------------------------
// The layout rules, written again independently of the program.

constexpr std::string_view kEnd = "\r\n";
constexpr char kFormFeed = '\x0C';

std::string Hex(std::initializer_list<unsigned> bytes) {
  std::string out;
  for (unsigned b : bytes) out += static_cast<char>(b);
  return out;
}

std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(std::max(n, 0)), ' ');
}

std::string RightAligned(const std::string& text, int width) {
  return Blanks(width - static_cast<int>(text.size())) + text;
}

// The two grid character sets, indexed 0 to 13.
using GridChars = std::array<unsigned char, 14>;
constexpr GridChars kBoxChars = {0xDB, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA,
                                 0xC7, 0xB6, 0xD1, 0xCF, 0xC4, 0xB3, 0xC5};
constexpr GridChars kDraftChars = {'#', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// The printer table: page widths and command strings.
struct PrinterRules {
  int pageWidth;
  std::string setup, reset;
  GridChars chars;
};

PrinterRules RulesOf(int printer) {
  const std::string proprinterReset = Hex({0x12, 0x1B, 0x41, 0x0C, 0x1B, 0x32});
  switch (printer) {
    case 1:
      return {132, Hex({0x0F, 0x1B, 0x41, 0x06, 0x1B, 0x32}), proprinterReset, kBoxChars};
    case 2:
      return {96, Hex({0x1B, 0x3A, 0x1B, 0x30}), proprinterReset, kBoxChars};
    case 3:
      return {132,
              Hex({0x1B, 0x45, 0x1B, 0x28, 0x73, 0x31, 0x36, 0x2E, 0x36, 0x37, 0x48, 0x1B, 0x26, 0x6C, 0x73,
                   0x31, 0x32, 0x44}),
              Hex({0x1B, 0x45}), kBoxChars};
    case 4:
      return {96, Hex({0x1B, 0x45, 0x1B, 0x28, 0x73, 0x31, 0x32, 0x48, 0x1B, 0x26, 0x6C, 0x73, 0x38, 0x44}),
              Hex({0x1B, 0x45}), kBoxChars};
    default:
      return {132, "", "", kDraftChars};
  }
}

bool InGrid(const Word& w, int size) {
  if (w.word.empty() || w.row < 1 || w.col < 1) return false;
  const int len = static_cast<int>(w.word.size());
  return (w.kind == 'A' ? w.col + len - 1 : w.col) <= size &&
         (w.kind == 'D' ? w.row + len - 1 : w.row) <= size;
}

// PrepareGrids: marks, then the numbers in reading order.
constexpr int kBlack = 0, kLetter = -1, kStart = -2;
struct Grids {
  std::array<std::array<int, 24>, 24> number{};   // [row][col], kBlack, kLetter or the clue number
  std::array<std::array<char, 24>, 24> letter{};  // the solution's letter
};

Grids NumberGrids(const Puzzle& p) {
  Grids g;
  for (const Word& w : WordsOf(p, 'A')) {
    if (!InGrid(w, p.size)) continue;
    for (std::size_t i = 0; i < w.word.size(); ++i) {
      const std::size_t c = static_cast<std::size_t>(w.col) + i;
      g.letter[static_cast<std::size_t>(w.row)][c] = w.word[i];
      g.number[static_cast<std::size_t>(w.row)][c] = i == 0 ? kStart : kLetter;
    }
  }
  for (const Word& w : WordsOf(p, 'D')) {
    if (!InGrid(w, p.size)) continue;
    for (std::size_t i = 0; i < w.word.size(); ++i) {
      const std::size_t r = static_cast<std::size_t>(w.row) + i;
      int& mark = g.number[r][static_cast<std::size_t>(w.col)];
      g.letter[r][static_cast<std::size_t>(w.col)] = w.word[i];
      mark = i == 0 || mark == kStart ? kStart : kLetter;
    }
  }
  int n = 1;
  for (auto& row : g.number)
    for (int& cell : row)
      if (cell == kStart) cell = n++;
  return g;
}

// The printed blank (kind 'B') or completed blank ('A'); `rows` is how many
// rows are printed before an Esc stops it (-1: all of them).
std::string ExpectedBlank(const Puzzle& p, int printer, char kind, int rows = -1) {
  const PrinterRules rules = RulesOf(printer);
  const GridChars& ch = rules.chars;
  const Grids g = NumberGrids(p);
  const std::string margin = Blanks((rules.pageWidth - 4 * p.size) / 2);
  auto one = [&](int index) {
    return std::string(1, static_cast<char>(ch[static_cast<std::size_t>(index)]));
  };
  auto three = [&](int index) { return one(index) + one(index) + one(index); };
  auto edge = [&](int first, int segment, int junction, int last) {
    std::string line = margin + one(first) + three(segment);
    for (int col = 2; col <= p.size; ++col) line += one(junction) + three(segment);
    return line + one(last) + std::string(kEnd);
  };
  auto cells = [&](int row, bool numbers) {
    std::string line = margin + one(6);
    for (int col = 1; col <= p.size; ++col) {
      const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(col);
      const int n = g.number[r][c];
      std::string cell;
      if (n == kBlack) {
        cell = three(0);
      } else if (numbers) {
        cell = n > 0 ? (std::to_string(n) + "   ").substr(0, 3) : "   ";
      } else {
        cell = kind == 'A' ? std::string{' ', g.letter[r][c], ' '} : "   ";
      }
      line += cell + one(col < p.size ? 12 : 6);
    }
    return line + std::string(kEnd);
  };

  std::string out = rules.setup + std::string(kEnd);
  out += RightAligned(p.title, (static_cast<int>(p.title.size()) + rules.pageWidth) / 2) + std::string(kEnd);
  out += kEnd;
  out += edge(1, 5, 9, 2);
  const int printed = rows < 0 ? p.size : rows;
  for (int row = 1; row <= printed; ++row) {
    out += cells(row, true) + cells(row, false);
    out += row < p.size ? edge(7, 11, 13, 8) : edge(3, 5, 10, 4);
  }
  out += kFormFeed;
  out += rules.reset;
  return out;
}

// The numbered clue lists on paper.
std::string ExpectedClues(const Puzzle& p) {
  const Grids g = NumberGrids(p);
  std::string out = std::string(kEnd) + std::string(kEnd);
  out += RightAligned(p.title, static_cast<int>(p.title.size()) / 2 + 40) + std::string(kEnd) +
         std::string(kEnd);
  out += "ACROSS" + std::string(kEnd);
  int count = 4;
  auto section = [&](char kind) {
    for (const Word& w : WordsOf(p, kind)) {
      if (!InGrid(w, p.size)) continue;
      const int n = g.number[static_cast<std::size_t>(w.row)][static_cast<std::size_t>(w.col)];
      out += RightAligned(std::to_string(n), 4) + ": " + w.clue + std::string(kEnd);
      if (++count > 59) {
        out += kFormFeed;
        out += kEnd;
        count = 1;
      }
    }
  };
  section('A');
  out += std::string(kEnd) + "DOWN" + std::string(kEnd);
  section('D');
  out += kFormFeed;
  return out;
}

// The word lists on paper.
std::string ExpectedWordList(const Puzzle& p) {
  const std::string head = "WORD LIST (numbers = column|row): ";
  std::string out(kEnd);
  out +=
      Blanks((80 - static_cast<int>(head.size() + p.title.size())) / 2) + head + p.title + std::string(kEnd);
  int count = 3;
  auto line = [&](int col, int row, const Word& w) {
    out += RightAligned(std::to_string(col), 2) + " " + RightAligned(std::to_string(row), 2) + " " + w.word +
           ": " + w.clue + std::string(kEnd);
    if (++count > 59) {
      out += kFormFeed;
      out += kEnd;
      count = 1;
    }
  };
  out += "ACROSS" + std::string(kEnd);
  count += 2;
  for (const Word& w : WordsOf(p, 'A')) line(w.col, w.row, w);
  out += std::string(kEnd) + "DOWN" + std::string(kEnd);
  count += 2;
  for (const Word& w : WordsOf(p, 'D')) line(w.col, w.row, w);
  out += "MOVE" + std::string(kEnd);
  count += 2;
  for (const Word& w : WordsOf(p, 'M')) line(w.col, 0, w);
  out += kFormFeed;
  return out;
}

// ---------------------------------------------------------------------------
// Comparing bytes with a readable report.

std::string Escaped(std::string_view bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kDigits[b >> 4];
      out += kDigits[b & 15];
    }
  }
  return out;
}

// The line of `bytes` that holds offset `at`.
std::string_view LineAt(std::string_view bytes, std::size_t at) {
  std::size_t from = at == 0 ? 0 : bytes.rfind('\n', at - 1);
  from = from == std::string_view::npos || at == 0 ? 0 : from + 1;
  std::size_t to = bytes.find('\n', at);
  return bytes.substr(from, to == std::string_view::npos ? std::string_view::npos : to + 1 - from);
}

::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const auto line =
      std::count(expected.begin(),
                 expected.begin() + static_cast<std::ptrdiff_t>(std::min(at, expected.size())), '\n') +
      1;
  return ::testing::AssertionFailure()
         << actual.size() << " bytes where " << expected.size() << " were expected; first difference at byte "
         << at << ", line " << line
         << "\n  expected: " << Escaped(LineAt(expected, std::min(at, expected.size())))
         << "\n  actual:   " << Escaped(LineAt(actual, std::min(at, actual.size())));
}

// The lines of printed bytes, each without its CR LF.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find(kEnd, from)) != std::string::npos; from = at + 2)
    out.push_back(bytes.substr(from, at - from));
  out.push_back(bytes.substr(from));
  return out;
}

// ---------------------------------------------------------------------------
// The builder itself, checked against lines spelled out by hand.

TEST(PrintOutputBuilder, LinesSpelledOutByHand) {
  const Puzzle p = Fixture();

  // IBM small, size 13: 40 blanks ((132 - 52) / 2), the double top-left corner,
  // then 13 segments of three double lines joined by 12 junctions, the corner.
  const std::string topBorder = std::string(40, ' ') +
                                "\xC9\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xD1\xCD\xCD\xCD"
                                "\xBB";
  ASSERT_EQ(topBorder.size(), 40u + 53u);
  const std::vector<std::string> ibmSmall = Lines(ExpectedBlank(p, 1, 'B'));
  // Setup codes, the title line, the empty line, the border.
  EXPECT_EQ(ibmSmall[0], "\x0F\x1B\x41\x06\x1B\x32");
  EXPECT_EQ(ibmSmall[1], std::string(61, ' ') + "Tiny Test");  // (9 + 132) / 2 = 70 wide
  EXPECT_EQ(ibmSmall[2], "");
  EXPECT_EQ(ibmSmall[3], topBorder);
  // Row 1's number line: 1 over C, A unnumbered, 2 over T, ten black squares.
  EXPECT_EQ(ibmSmall[4],
            std::string(40, ' ') +
                "\xBA"
                "1  \xB3   \xB3"
                "2  \xB3"
                "\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3"
                "\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xBA");
  // Its letter line on the puzzle blank: the cells of the words stay empty.
  EXPECT_EQ(ibmSmall[5],
            std::string(40, ' ') +
                "\xBA   \xB3   \xB3   \xB3"
                "\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3"
                "\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xB3\xDB\xDB\xDB\xBA");
  // The first row rule: single lines and crossings between double ends.
  std::string rule = std::string(40, ' ') + "\xC7\xC4\xC4\xC4";
  for (int i = 0; i < 12; ++i) rule += "\xC5\xC4\xC4\xC4";
  EXPECT_EQ(ibmSmall[6], rule + "\xB6");
  // Three lines per row after the four lines of the head, then the form feed
  // and the reset codes after the last line end.
  ASSERT_EQ(ibmSmall.size(), 4u + 3u * 13u + 1u);
  std::string bottom = std::string(40, ' ') + "\xC8\xCD\xCD\xCD";
  for (int i = 0; i < 12; ++i) bottom += "\xCF\xCD\xCD\xCD";
  EXPECT_EQ(ibmSmall[42], bottom + "\xBC");
  EXPECT_EQ(ibmSmall[43], "\x0C\x12\x1B\x41\x0C\x1B\x32");

  // Draft, completed blank: row 13 shows "Z I G" after ten "###" cells, blank
  // dividers, a title after 61 blanks and no command bytes at all.
  const std::vector<std::string> draft = Lines(ExpectedBlank(p, 0, 'A'));
  EXPECT_EQ(draft[0], "");
  EXPECT_EQ(draft[1], std::string(61, ' ') + "Tiny Test");
  EXPECT_EQ(draft[3], std::string(40 + 53, ' '));
  EXPECT_EQ(draft[4 + 3 * 12 + 1],
            std::string(40, ' ') + " ### ### ### ### ### ### ### ### ### ###  Z   I   G  ");
  EXPECT_EQ(draft[4 + 3 * 12],
            std::string(40, ' ') + " ### ### ### ### ### ### ### ### ### ### 7" + std::string(11, ' '));
  EXPECT_EQ(draft.back(), "\x0C");

  // IBM large: 22 blanks, title in (9 + 96) / 2 = 52 columns; HPL small begins
  // with ESC E, ESC ( s 16.67 H, ESC & l s 12 D.
  const std::vector<std::string> ibmLarge = Lines(ExpectedBlank(p, 2, 'A'));
  EXPECT_EQ(ibmLarge[0],
            "\x1B:\x1B"
            "0");
  EXPECT_EQ(ibmLarge[1], std::string(43, ' ') + "Tiny Test");
  EXPECT_EQ(ibmLarge[5].substr(0, 22 + 13), std::string(22, ' ') +
                                                "\xBA"
                                                " C \xB3 A \xB3 T \xB3");
  EXPECT_EQ(Lines(ExpectedBlank(p, 3, 'B'))[0],
            "\x1B"
            "E\x1B(s16.67H\x1B&ls12D");
  EXPECT_EQ(Lines(ExpectedBlank(p, 4, 'B'))[0],
            "\x1B"
            "E\x1B(s12H\x1B&ls8D");
  EXPECT_EQ(Lines(ExpectedBlank(p, 4, 'B')).back(),
            "\x0C\x1B"
            "E");

  // Known margins: size 23 gives 20 and 2 blanks.
  const Puzzle big = HundredsPuzzle();
  EXPECT_EQ(Lines(ExpectedBlank(big, 1, 'B'))[3].find('\xC9'), 20u);
  EXPECT_EQ(Lines(ExpectedBlank(big, 2, 'B'))[3].find('\xC9'), 2u);
  // A 40-character title on a 96-column page stands after 28 blanks.
  const Puzzle longTitle{13, std::string(40, 'T'), {}};
  EXPECT_EQ(Lines(ExpectedBlank(longTitle, 4, 'B'))[1], std::string(28, ' ') + std::string(40, 'T'));

  // The clue lists of the fixture, line by line.
  const std::vector<std::string> clues = Lines(ExpectedClues(p));
  const std::vector<std::string> expectedClues = {"",
                                                  "",
                                                  std::string(35, ' ') + "Tiny Test",  // 9 / 2 + 40 = 44 wide
                                                  "",
                                                  "ACROSS",
                                                  "   1: Pet that purrs",
                                                  "   3: ",
                                                  "   4: It runs to the sea",
                                                  "   7: Zag's partner",
                                                  "",
                                                  "DOWN",
                                                  "   1: Farm animal",
                                                  "   2: Summit",
                                                  "   5: Delivery vehicle",
                                                  "   6: Tune",
                                                  "\x0C"};
  EXPECT_EQ(clues, expectedClues);

  // The word lists of the fixture, line by line: (80 - 34 - 9) / 2 = 18 blanks.
  const std::vector<std::string> words = Lines(ExpectedWordList(p));
  const std::vector<std::string> expectedWords = {
      "",
      std::string(18, ' ') + "WORD LIST (numbers = column|row): Tiny Test",
      "ACROSS",
      " 1  1 CAT: Pet that purrs",
      " 1  3 WIPE: ",
      " 2  5 RIVER: It runs to the sea",
      "11 13 ZIG: Zag's partner",
      "",
      "DOWN",
      " 1  1 COW: Farm animal",
      " 3  1 TOP: Summit",
      " 4  5 VAN: Delivery vehicle",
      "13 10 SONG: Tune",
      "MOVE",
      " 7  0 ORBIT: Path round a star",
      " 2  0 EMU: Big bird",
      "\x0C"};
  EXPECT_EQ(words, expectedWords);
}

// ---------------------------------------------------------------------------
// Runs of the program.

class PrintOutputTest : public LexigridRun {
 protected:
  // The next start reloads `p` quietly, with `printerType` stored as the choice;
  // the script begins at the main menu.
  void StartWith(const Puzzle& p, int printerType = 0) {
    ScratchDir::WriteBytes("PUZ.XWD", XwdOf(p));
    PuzzleState stored;
    stored.FileName = "PUZ.XWD";
    stored.Printer = static_cast<std::uint8_t>(printerType);
    settings.stored = EncodeStateBlock(stored);
    terminal = host::ScriptedTerminal();
    PastBanner();
  }
  // At the output menu: choice 1, 2 or 3 into the print file `name`.
  void ToFile(char choice, const std::string& name) { terminal.Key(choice).Key('f').Type(name).Key('\r'); }
  // At the main menu: the word lists, copied to the print file `name`; `pauses`
  // keys for the pauses of the listing on the screen (spare ones are ignored
  // by the question that follows).
  void WordListToFile(const std::string& name, int pauses = 0) {
    terminal.Key('w');
    for (int i = 0; i < pauses; ++i) terminal.Key(' ');
    terminal.Key('y').Key('f').Type(name).Key('\r');
  }
  static std::string File(const std::string& name) { return ScratchDir::ReadBytes(name); }

  // The first wait at or after `from` with a row that starts with `text`, and
  // that row (1-based); -1 when none.
  std::pair<int, int> FindRow(const std::string& text, int from = 0) const {
    const auto& waits = terminal.Waits();
    for (std::size_t i = static_cast<std::size_t>(from); i < waits.size(); ++i)
      for (int row = 1; row <= 25; ++row)
        if (Row(waits[i], row).starts_with(text)) return {static_cast<int>(i), row};
    return {-1, -1};
  }
};

// Every printer type: the puzzle blank, the completed blank and the clue
// lists of the fixture, the printer chosen with M in the same run.
class PrintOutputGolden : public PrintOutputTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrintOutputGolden, BlanksAndCluesOfTheFixture) {
  const int type = GetParam();
  const Puzzle p = Fixture();
  StartWith(p);
  terminal.Key('m').Key(static_cast<std::uint8_t>('0' + type)).Key('p');
  ToFile('1', "BLANK.PRN");
  ToFile('2', "SOLVED.PRN");
  ToFile('3', "CLUES.PRN");
  terminal.Key('0').Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(exitStatus, 0);
  EXPECT_EQ(session->state.Printer, type);

  EXPECT_TRUE(SameBytes(File("BLANK.PRN"), ExpectedBlank(p, type, 'B'))) << "puzzle blank";
  EXPECT_TRUE(SameBytes(File("SOLVED.PRN"), ExpectedBlank(p, type, 'A'))) << "completed blank";
  // The clue lists are plain text, the same for every printer type.
  EXPECT_TRUE(SameBytes(File("CLUES.PRN"), ExpectedClues(p))) << "clue lists";
  EXPECT_TRUE(printer.jobs.empty());
}

INSTANTIATE_TEST_SUITE_P(PrintOutput, PrintOutputGolden, ::testing::Range(0, 5));

// ---------------------------------------------------------------------------
// Esc while a blank is printed.

// Esc already waiting when the first row is due: the command bytes, the title,
// the top border, the form feed and the reset codes, nothing of the rows.
TEST_F(PrintOutputTest, EscWaitingBeforeTheFirstRow) {
  const Puzzle p = Fixture();
  StartWith(p, 3);
  terminal.Key('p');
  ToFile('1', "ESC.PRN");
  terminal.TypeAhead("\x1b");  // waiting once the file name is taken
  terminal.Key('0').Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(terminal.KeysLeft(), 0u);

  const std::string top = Lines(ExpectedBlank(p, 3, 'B'))[3];
  const std::string expected =
      "\x1B"
      "E\x1B(s16.67H\x1B&ls12D\r\n" +
      std::string(61, ' ') + "Tiny Test\r\n\r\n" + top + "\r\n\x0C\x1B" + "E";
  EXPECT_TRUE(SameBytes(File("ESC.PRN"), expected));
  EXPECT_TRUE(SameBytes(File("ESC.PRN"), ExpectedBlank(p, 3, 'B', 0)));
}

// Keys other than Esc that are waiting are read and dropped, one at each test;
// the Esc stops the blank after the row it follows.  An Esc still waiting after
// the last row has no test left to stop anything.
TEST_F(PrintOutputTest, EscAfterSomeRows) {
  const Puzzle p = Fixture();
  for (int dropped : {1, 2, 7, 12, 13}) {
    std::remove("ESC.PRN");  // a fresh file each time: an old one would get the overwrite question
    StartWith(p, 2);
    terminal.Key('p');
    ToFile('2', "ESC.PRN");
    terminal.TypeAhead(std::string(static_cast<std::size_t>(dropped), 'a') + "\x1b");
    terminal.Key('0').Key('x');
    ASSERT_TRUE(Run()) << dropped;
    EXPECT_EQ(terminal.KeysLeft(), 0u) << dropped;
    const std::string file = File("ESC.PRN");
    // The first test comes before row 1: `dropped` rows are printed.
    const int rows = std::min(dropped, 13);
    EXPECT_TRUE(SameBytes(file, ExpectedBlank(p, 2, 'A', rows))) << dropped << " keys before the Esc";
    const std::vector<std::string> lines = Lines(file);
    EXPECT_EQ(lines.size(), 4u + 3u * static_cast<std::size_t>(rows) + 1u) << dropped;
    EXPECT_EQ(lines.back(), "\x0C\x12\x1B\x41\x0C\x1B\x32") << dropped;
    if (rows < 13) {
      // The last line before the form feed is the rule below the last row.
      EXPECT_EQ(lines[lines.size() - 2].substr(22, 4), "\xC7\xC4\xC4\xC4") << dropped;
    } else {
      EXPECT_EQ(lines[lines.size() - 2].substr(22, 4), "\xC8\xCD\xCD\xCD") << dropped;
    }
  }
}

// An Esc the script does not mark as typed ahead is not waiting while the blank
// prints: the blank is whole and the output menu reads the Esc (and ignores it).
TEST_F(PrintOutputTest, EscNotTypedAheadDoesNotStopTheBlank) {
  const Puzzle p = Fixture();
  StartWith(p, 1);
  terminal.Key('p');
  ToFile('1', "WHOLE.PRN");
  terminal.Key(27).Key('0').Key('x');
  ASSERT_TRUE(Run());
  EXPECT_TRUE(SameBytes(File("WHOLE.PRN"), ExpectedBlank(p, 1, 'B')));
}

// ---------------------------------------------------------------------------
// Many numbers.

TEST_F(PrintOutputTest, NumbersFrom100PrintInFull) {
  const Puzzle p = HundredsPuzzle();
  StartWith(p, 1);
  terminal.Key('p');
  ToFile('1', "BLANK.PRN");
  ToFile('2', "SOLVED.PRN");
  ToFile('3', "CLUES.PRN");
  terminal.Key('0').Key('x');
  ASSERT_TRUE(Run());
  EXPECT_TRUE(SameBytes(File("BLANK.PRN"), ExpectedBlank(p, 1, 'B')));
  EXPECT_TRUE(SameBytes(File("SOLVED.PRN"), ExpectedBlank(p, 1, 'A')));
  EXPECT_TRUE(SameBytes(File("CLUES.PRN"), ExpectedClues(p)));

  // Row 19 numbers 100 to 110 in every other cell, all three digits; column
  // 23 is black.  Row 17 begins with 89, as two digits and a blank.
  const std::vector<std::string> lines = Lines(File("BLANK.PRN"));
  ASSERT_EQ(lines.size(), 4u + 3u * 23u + 1u);
  EXPECT_EQ(lines[4 + 3 * 18], std::string(20, ' ') +
                                   "\xBA"
                                   "100\xB3   \xB3"
                                   "101\xB3   \xB3"
                                   "102\xB3   \xB3"
                                   "103\xB3   \xB3"
                                   "104\xB3   \xB3"
                                   "105\xB3   \xB3"
                                   "106\xB3   \xB3"
                                   "107\xB3   \xB3"
                                   "108\xB3   \xB3"
                                   "109\xB3   \xB3"
                                   "110\xB3   \xB3"
                                   "\xDB\xDB\xDB\xBA");
  EXPECT_EQ(lines[4 + 3 * 16].substr(20, 9),
            "\xBA"
            "89 \xB3   \xB3");
  EXPECT_NE(File("CLUES.PRN").find("\r\n 100: Clue 100\r\n 101: Clue 101\r\n"), std::string::npos);
}

TEST_F(PrintOutputTest, MoreThan218NumberedCellsStayExact) {
  const Puzzle p = CrowdedPuzzle();
  StartWith(p, 3);
  terminal.Key('p');
  ToFile('1', "BLANK.PRN");
  ToFile('3', "CLUES.PRN");
  terminal.Key('0').Key('x');
  ASSERT_TRUE(Run());
  EXPECT_TRUE(SameBytes(File("BLANK.PRN"), ExpectedBlank(p, 3, 'B')));
  EXPECT_TRUE(SameBytes(File("CLUES.PRN"), ExpectedClues(p)));

  const std::vector<std::string> lines = Lines(File("BLANK.PRN"));
  ASSERT_EQ(lines.size(), 4u + 3u * 23u + 1u);
  // Row 19 ends with 219 (the down word in column 23); row 20 starts with 220.
  const std::string& row19 = lines[4 + 3 * 18];
  EXPECT_EQ(row19.substr(row19.size() - 12),
            "218\xB3   \xB3"
            "219\xBA");
  EXPECT_EQ(lines[4 + 3 * 19].substr(20, 5),
            "\xBA"
            "220\xB3");
  // Row 23: the last number, 264, then a letter cell and a black square.
  const std::string& row23 = lines[4 + 3 * 22];
  EXPECT_EQ(row23.substr(row23.size() - 12), "264\xB3   \xB3\xDB\xDB\xDB\xBA");

  // Every number from 1 to 264 heads exactly one clue line.
  std::vector<int> numbers;
  for (const std::string& line : Lines(File("CLUES.PRN")))
    if (line.size() >= 6 && line.substr(4, 2) == ": ") numbers.push_back(std::stoi(line.substr(0, 4)));
  std::sort(numbers.begin(), numbers.end());
  ASSERT_EQ(numbers.size(), 264u);
  for (int i = 0; i < 264; ++i) EXPECT_EQ(numbers[static_cast<std::size_t>(i)], i + 1);
  const std::string clues = File("CLUES.PRN");
  EXPECT_NE(clues.find("\r\n 219: Down 19\r\n"), std::string::npos);
  EXPECT_NE(clues.find("\r\n 220: Across 20/1\r\n"), std::string::npos);
  EXPECT_NE(clues.find("\r\n 264: Across 23/21\r\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Clue lists.

// 56 clue lines on the first page, then 59 on each page after a form feed and
// a line end; the clue numbers right-aligned in four columns.
TEST_F(PrintOutputTest, CluePagesBreakAfterThe56thClueThenEvery59) {
  const Puzzle p = HundredsPuzzle();
  StartWith(p, 4);  // the printer type does not matter to the clue lists
  terminal.Key('p');
  ToFile('3', "CLUES.PRN");
  terminal.Key('0').Key('x');
  ASSERT_TRUE(Run());
  const std::string clues = File("CLUES.PRN");
  EXPECT_TRUE(SameBytes(clues, ExpectedClues(p)));

  EXPECT_TRUE(clues.starts_with("\r\n\r\n" + std::string(34, ' ') +
                                "MANY NUMBERS\r\n\r\nACROSS\r\n   1: Clue 1\r\n   2: Clue 2\r\n"));
  EXPECT_NE(clues.find("\r\n  56: Clue 56\r\n\x0C\r\n  57: Clue 57\r\n"), std::string::npos);
  EXPECT_NE(clues.find("\r\n 115: Clue 115\r\n\x0C\r\n 116: Clue 116\r\n"), std::string::npos);
  EXPECT_NE(clues.find("\r\n 123: Clue 123\r\n"), std::string::npos);
  EXPECT_TRUE(clues.ends_with("\r\n 132: Clue 132\r\n\r\nDOWN\r\n\x0C"));
  EXPECT_EQ(std::count(clues.begin(), clues.end(), '\x0C'), 3);
}

// ---------------------------------------------------------------------------
// Word lists on paper.

TEST_F(PrintOutputTest, WordListOfTheFixture) {
  const Puzzle p = Fixture();
  StartWith(p, 3);  // nor to the word lists
  WordListToFile("WORDS.PRN");
  terminal.Key('x');
  ASSERT_TRUE(Run());
  const std::string words = File("WORDS.PRN");
  EXPECT_TRUE(SameBytes(words, ExpectedWordList(p)));
  EXPECT_TRUE(
      words.starts_with("\r\n" + std::string(18, ' ') + "WORD LIST (numbers = column|row): Tiny Test\r\n"));
  EXPECT_NE(words.find("\r\nMOVE\r\n 7  0 ORBIT: Path round a star\r\n 2  0 EMU: Big bird\r\n\x0C"),
            std::string::npos);
  EXPECT_TRUE(words.ends_with("Big bird\r\n\x0C"));
  EXPECT_TRUE(printer.jobs.empty());
}

struct TitleCase {
  std::string title;
  int indent;
};

void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << "title \"" << c.title << "\", indent " << c.indent;
}

class PrintOutputWordListTitle : public PrintOutputTest, public ::testing::WithParamInterface<TitleCase> {};

// The header's indent follows the title: 23 blanks for none, 3 for 40
// characters, 19 for UNTITLED.
TEST_P(PrintOutputWordListTitle, HeaderIndent) {
  Puzzle p = Fixture();
  p.title = GetParam().title;
  StartWith(p);
  WordListToFile("WORDS.PRN");
  terminal.Key('x');
  ASSERT_TRUE(Run());
  ASSERT_EQ(session->state.Title, p.title);
  const std::string words = File("WORDS.PRN");
  EXPECT_TRUE(SameBytes(words, ExpectedWordList(p)));
  EXPECT_EQ(Lines(words)[1], std::string(static_cast<std::size_t>(GetParam().indent), ' ') +
                                 "WORD LIST (numbers = column|row): " + p.title);
}

INSTANTIATE_TEST_SUITE_P(PrintOutput, PrintOutputWordListTitle,
                         ::testing::Values(TitleCase{"", 23}, TitleCase{std::string(40, 'W'), 3},
                                           TitleCase{"UNTITLED", 19}));

// 55 word lines on the first page (after the empty line, the header and the
// across heading), then 59 after each form feed and line end; an across list
// without a down list runs on into "DOWN" and "MOVE" after one empty line.
TEST_F(PrintOutputTest, WordListPagesAt59) {
  const Puzzle p = HundredsPuzzle();
  StartWith(p);
  WordListToFile("WORDS.PRN", 10);  // the screen pauses six times
  terminal.Key('x');
  ASSERT_TRUE(Run());
  const std::string words = File("WORDS.PRN");
  EXPECT_TRUE(SameBytes(words, ExpectedWordList(p)));
  EXPECT_NE(words.find("\r\n21  9 AB: Clue 55\r\n\x0C\r\n 1 11 AB: Clue 56\r\n"), std::string::npos);
  EXPECT_NE(words.find("\r\n 7 21 AB: Clue 114\r\n\x0C\r\n 9 21 AB: Clue 115\r\n"), std::string::npos);
  EXPECT_TRUE(words.ends_with("\r\n21 23 AB: Clue 132\r\n\r\nDOWN\r\nMOVE\r\n\x0C"));
  EXPECT_EQ(std::count(words.begin(), words.end(), '\x0C'), 3);
}

// ---------------------------------------------------------------------------
// A damaged file: words that reach outside the grid.

TEST_F(PrintOutputTest, WordsOutsideTheGridAreLeftOutOfBlanksAndClues) {
  const Puzzle good = Fixture();
  Puzzle damaged = good;
  damaged.words.push_back({'A', 6, 11, "LONGER", "Too long"});        // columns 11 to 16 of 13
  damaged.words.push_back({'D', 11, 2, "DEEPER", "Off the bottom"});  // rows 11 to 16
  StartWith(damaged, 1);
  terminal.Key('p');
  ToFile('1', "BLANK.PRN");
  ToFile('2', "SOLVED.PRN");
  ToFile('3', "CLUES.PRN");
  terminal.Key('0');
  WordListToFile("WORDS.PRN");
  terminal.Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(session->state.AcrossList.Count(), 6u);  // the header, four words and LONGER
  EXPECT_TRUE(SameBytes(File("BLANK.PRN"), ExpectedBlank(good, 1, 'B')));
  EXPECT_TRUE(SameBytes(File("SOLVED.PRN"), ExpectedBlank(good, 1, 'A')));
  EXPECT_TRUE(SameBytes(File("CLUES.PRN"), ExpectedClues(good)));
  // The word lists still list them.
  const std::string words = File("WORDS.PRN");
  EXPECT_TRUE(SameBytes(words, ExpectedWordList(damaged)));
  EXPECT_NE(words.find("\r\n11  6 LONGER: Too long\r\n11 13 ZIG: "), std::string::npos);
  EXPECT_NE(words.find("\r\n 2 11 DEEPER: Off the bottom\r\nMOVE\r\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The printer device.

class PrintOutputJobs : public PrintOutputTest, public ::testing::WithParamInterface<int> {};

// 'P' at the destination hands the printer the bytes a print file gets: raw
// jobs for the blanks of printer types 1 to 4, text jobs for draft blanks,
// clue lists and word lists.
TEST_P(PrintOutputJobs, PrinterJobsCarryTheFileBytes) {
  const int type = GetParam();
  const Puzzle p = Fixture();
  StartWith(p, type);
  terminal.Key('p');
  terminal.Key('1').Key('p');
  ToFile('1', "BLANK.PRN");
  terminal.Key('2').Key('p');
  ToFile('2', "SOLVED.PRN");
  terminal.Key('3').Key('p');
  ToFile('3', "CLUES.PRN");
  terminal.Key('0');
  terminal.Key('w').Key('y').Key('p');
  WordListToFile("WORDS.PRN");
  terminal.Key('x');
  ASSERT_TRUE(Run());

  const host::PrintKind blankKind = type == 0 ? host::PrintKind::kText : host::PrintKind::kRaw;
  struct Expected {
    const char* file;
    std::string bytes;
    host::PrintKind kind;
  } expected[] = {
      {"BLANK.PRN", ExpectedBlank(p, type, 'B'), blankKind},
      {"SOLVED.PRN", ExpectedBlank(p, type, 'A'), blankKind},
      {"CLUES.PRN", ExpectedClues(p), host::PrintKind::kText},
      {"WORDS.PRN", ExpectedWordList(p), host::PrintKind::kText},
  };
  ASSERT_EQ(printer.jobs.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(SameBytes(printer.jobs[i].bytes, expected[i].bytes)) << expected[i].file;
    EXPECT_EQ(printer.jobs[i].bytes, File(expected[i].file)) << expected[i].file;
    EXPECT_EQ(printer.jobs[i].kind, expected[i].kind) << expected[i].file;
  }
}

INSTANTIATE_TEST_SUITE_P(PrintOutput, PrintOutputJobs, ::testing::Range(0, 5));

// A printer that fails: one line with the reason and the prompt, then back to
// the menu the output came from, with the puzzle intact and the program going on.
TEST_F(PrintOutputTest, AFailingPrinterTellsTheSpoolersComplaint) {
  const Puzzle p = Fixture();
  StartWith(p, 1);
  printer.failWith = host::kDosDeviceError;
  printer.failureReason = "lp: Error - no default destination available";
  terminal.Key('p').Key('3').Key('p').Key(' ').Key('0').Key('x');
  ASSERT_TRUE(Run());
  const std::string reason = "  Cannot print: lp: Error - no default destination available.";
  bool told = false;
  for (const host::ScreenBuffer& wait : terminal.Waits())
    for (int row = 1; row <= 25; ++row)
      told = told || Row(wait, row) == reason + std::string(80 - reason.size(), ' ');
  EXPECT_TRUE(told);
}

TEST_F(PrintOutputTest, FailingPrinterTellsAndReturns) {
  const Puzzle p = Fixture();
  StartWith(p, 1);
  printer.failWith = host::kDosDeviceError;
  terminal.Key('p');
  terminal.Key('1').Key('p').Key(' ');  // the puzzle blank
  terminal.Key('3').Key('p').Key(' ');  // the clue lists
  ToFile('2', "SOLVED.PRN");            // a print file still works
  terminal.Key('0');
  terminal.Key('w').Key('y').Key('p').Key(' ');  // the word lists
  terminal.Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(exitStatus, 0);
  EXPECT_TRUE(printer.jobs.empty());

  // The waits of the prompt: the reason on one line, the prompt below it.
  const std::string reason = "  Cannot print: Device write fault.";
  const std::string prompt = "  Press any key to proceed...";
  std::vector<int> told;
  const auto& waits = terminal.Waits();
  for (std::size_t i = 0; i < waits.size(); ++i)
    for (int row = 1; row < 25; ++row)
      if (Row(waits[i], row) == reason + std::string(80 - reason.size(), ' ') &&
          Row(waits[i], row + 1) == prompt + std::string(80 - prompt.size(), ' ')) {
        told.push_back(static_cast<int>(i));
        EXPECT_EQ(waits[i].cursorRow + 1, row + 1);
        EXPECT_EQ(waits[i].cursorColumn + 1, static_cast<int>(prompt.size()) + 1);
      }
  ASSERT_EQ(told.size(), 3u);
  // The blank and the clue lists say so below their "Outputting file" line
  // and go back to the output menu; the word lists go back to the main menu.
  for (int i : {told[0], told[1]}) {
    EXPECT_EQ(Row(Wait(i), 2), "Outputting file, stand by ..." + std::string(51, ' ')) << i;
    EXPECT_EQ(Row(Wait(i), 3), reason + std::string(80 - reason.size(), ' ')) << i;
    EXPECT_NE(Row(Wait(i + 1), 8).find("1 Output the puzzle blank."), std::string::npos)
        << i << "\n"
        << host::DumpScreen(Wait(i + 1));
  }
  EXPECT_NE(Row(Wait(told[2] + 1), 2).find("Lexigrid Main Menu"), std::string::npos)
      << host::DumpScreen(Wait(told[2] + 1));

  // The puzzle is as it was, and the print file went out whole.
  EXPECT_TRUE(SameBytes(File("SOLVED.PRN"), ExpectedBlank(p, 1, 'A')));
  EXPECT_FALSE(session->state.Modified);
  EXPECT_EQ(session->state.Title, p.title);
  EXPECT_EQ(session->state.Size, 13);
  std::vector<std::string> across, down, moves;
  for (const WordRec& w : session->state.AcrossList) across.push_back(w.WordText() + ":" + w.ClueText());
  for (const WordRec& w : session->state.DownList) down.push_back(w.WordText() + ":" + w.ClueText());
  for (const WordRec& w : session->state.MoveList) moves.push_back(w.WordText() + ":" + w.ClueText());
  EXPECT_EQ(across, (std::vector<std::string>{" :Tiny Test", "CAT:Pet that purrs",
                                              "WIPE:", "RIVER:It runs to the sea", "ZIG:Zag's partner"}));
  EXPECT_EQ(down,
            (std::vector<std::string>{"COW:Farm animal", "TOP:Summit", "VAN:Delivery vehicle", "SONG:Tune"}));
  EXPECT_EQ(moves, (std::vector<std::string>{"ORBIT:Path round a star", "EMU:Big bird"}));
}

}  // namespace
}  // namespace lexigrid::testing
