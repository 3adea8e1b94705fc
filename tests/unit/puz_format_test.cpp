/*
 * Checks the .puz writer and reader against one small puzzle held in two forms: file bytes
 * assembled by a fixture and the exchange structure the program works with. Writer tests change
 * the structure and look at the bytes; reader tests change the fixture or its finished bytes and
 * look at the structure or the reported error. The two forms must describe the same puzzle, since
 * the writer's output is compared with the fixture's bytes as a whole. A final round trip joins
 * writer and reader.
 */
#include "crossword/commands/puz_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/exchange_fixtures.h"

namespace lexigrid {
namespace {

using testing::FixtureSum;
using testing::PuzFixture;
using testing::PuzSection;
using testing::ShortAt;

// Three words around a shared start cell: 1 across CAT and 1 down COW start at
// the top left, 2 down TOE starts inside CAT, 3 across EAR comes after it, so
// across and down numbers interleave.
std::vector<std::string> SmallRows() {
  // The stops are blocks. A letter with no neighbour in a direction makes no word there, so the A
  // of CAT has no down clue and row 2 has no across clue.
  return {"CAT..", "O.O..", "W.EAR"};
}

// The clues stand in file order, 1 across, 1 down, 2 down, 3 across; the format stores no numbers
// with them, so the order alone ties a clue to its word.
PuzFixture SmallFixture() {
  PuzFixture f;
  f.rows = SmallRows();
  f.title = "Small";
  f.author = "A. Setter";
  f.copyright = "(c) nobody";
  f.clues = {"Pet", "Milker", "Foot digit", "Hearing organ"};
  return f;
}

ExchangePuzzle SmallPuzzle() {
  ExchangePuzzle p;
  p.width = 5;
  p.height = 3;
  // Cells go in row by row, and a block is an empty string here, not the full stop of the file.
  for (const std::string& row : SmallRows())
    for (char c : row) p.cells.push_back(c == '.' ? std::string() : std::string(1, c));
  p.title = "Small";
  p.author = "A. Setter";
  p.copyright = "(c) nobody";
  const char* texts[] = {"Pet", "Milker", "Foot digit", "Hearing organ"};
  const std::vector<GridRun> runs = FindRuns(5, 3, p.WhiteCells());
  // Pairs runs and texts by position, so the grid must have exactly as many runs as there are
  // texts, and in the same order.
  for (std::size_t i = 0; i < runs.size(); ++i) p.clues.push_back({runs[i], texts[i]});
  return p;
}

// The checks in here do not stop the test, so after a failed write the caller goes on with
// whatever the bytes hold.
std::string Written(const ExchangePuzzle& p) {
  std::string bytes;
  ExchangeReport report;
  EXPECT_TRUE(WritePuz(p, bytes, report));
  EXPECT_TRUE(report.errors.empty());
  return bytes;
}

// The texts after the boards, split at their NUL bytes.
std::vector<std::string> Texts(const std::string& file, int cells) {
  std::vector<std::string> texts;
  // The header takes 0x34 bytes, then come the solution and the player's board with one byte per
  // cell: for 15 cells the texts begin at 52 + 30 = 82.
  std::size_t at = 0x34 + 2 * static_cast<std::size_t>(cells);
  while (at < file.size()) {
    const std::size_t end = file.find('\0', at);
    texts.push_back(file.substr(at, end - at));
    at = end + 1;
  }
  return texts;
}

TEST(PuzWriteTest, LaysOutHeaderBoardsAndTextsWithTheirChecksums) {
  const std::string file = Written(SmallPuzzle());
  // The length is given because the NUL belongs to the mark, and a string made from the bare
  // literal would stop before it.
  EXPECT_EQ(file.substr(2, 12), std::string("ACROSS&DOWN\0", 12));
  EXPECT_EQ(file.substr(0x18, 4), std::string("1.3\0", 4));
  EXPECT_EQ(file[0x2C], 5);
  EXPECT_EQ(file[0x2D], 3);
  EXPECT_EQ(ShortAt(file, 0x2E), 4);
  EXPECT_EQ(ShortAt(file, 0x32), 0) << "not scrambled";
  EXPECT_EQ(file.substr(0x34, 15), "CAT..O.O..W.EAR");
  // The player's board of an unsolved puzzle: a dash for each empty cell, blocks as in the
  // solution.
  EXPECT_EQ(file.substr(0x34 + 15, 15), "---..-.-..-.---");
  // Numbered by reading order, across before down at a shared number: 1A 1D 2D 3A.
  EXPECT_EQ(Texts(file, 15), (std::vector<std::string>{"Small", "A. Setter", "(c) nobody", "Pet", "Milker",
                                                       "Foot digit", "Hearing organ", ""}));

  // The four checksums, as the format's description computes them.
  const std::string solution = file.substr(0x34, 15), grid = file.substr(0x34 + 15, 15);
  // Covers the 8 header bytes from the width on, so a change to the grid size or the clue count
  // shows in it.
  const std::uint16_t cib = FixtureSum(file.substr(0x2C, 8));
  std::uint16_t texts = 0;
  for (std::string_view s :
       {std::string_view("Small\0", 6), std::string_view("A. Setter\0", 10),
        std::string_view("(c) nobody\0", 11), std::string_view("Pet"), std::string_view("Milker"),
        std::string_view("Foot digit"), std::string_view("Hearing organ")})
    texts = FixtureSum(s, texts);
  // One running sum: the header's value is the start for the solution, that result the start for
  // the player's board, and then the texts follow.
  std::uint16_t overall = FixtureSum(grid, FixtureSum(solution, cib));
  for (std::string_view s :
       {std::string_view("Small\0", 6), std::string_view("A. Setter\0", 10),
        std::string_view("(c) nobody\0", 11), std::string_view("Pet"), std::string_view("Milker"),
        std::string_view("Foot digit"), std::string_view("Hearing organ")})
    overall = FixtureSum(s, overall);
  EXPECT_EQ(ShortAt(file, 0), overall);
  EXPECT_EQ(ShortAt(file, 0x0E), cib);
  const std::uint16_t parts[4] = {cib, FixtureSum(solution), FixtureSum(grid), texts};
  for (int i = 0; i < 4; ++i) {
    // The four sums are split into bytes and masked with the letters of ICHEATED: low bytes with
    // I, C, H, E at 0x10, high bytes with A, T, E, D at 0x14. The cast keeps bytes above 0x7F from
    // comparing as negative numbers.
    EXPECT_EQ(static_cast<unsigned char>(file[0x10 + i]), ("ICHEATED"[i] ^ (parts[i] & 0xFF))) << i;
    EXPECT_EQ(static_cast<unsigned char>(file[0x14 + i]), ("ICHEATED"[i + 4] ^ (parts[i] >> 8))) << i;
  }
  // And the whole file is what a file built from the rules holds.
  EXPECT_EQ(file, SmallFixture().Bytes());
}

TEST(PuzWriteTest, TextsBecomeIso88591) {
  ExchangePuzzle p = SmallPuzzle();
  // Characters up to U+00FF become the one byte of the same value, so é is written as E9; the ÿ
  // below is the last that fits.
  p.title = "Caf\u00e9 \u00bd";
  p.clues[0].text = "\u00c4rger \u00ff";
  p.cells[0] = "\u00c9";
  const std::string file = Written(p);
  EXPECT_EQ(file[0x34], '\xC9');
  const std::vector<std::string> texts = Texts(file, 15);
  EXPECT_EQ(texts[0], "Caf\xE9 \xBD");
  EXPECT_EQ(texts[3], "\xC4rger \xFF");
}

TEST(PuzWriteTest, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* what;
    void (*change)(ExchangePuzzle&);
    const char* error;
  };
  const Case cases[] = {
      {"title", [](ExchangePuzzle& p) { p.title = "Smile \u263a"; }, "the title has a character"},
      {"author", [](ExchangePuzzle& p) { p.author = "\u0141ukasz"; }, "the author has a character"},
      {"copyright", [](ExchangePuzzle& p) { p.copyright = "\u00a9 \u20ac"; },
       "the copyright has a character"},
      {"clue", [](ExchangePuzzle& p) { p.clues[2].text = "\u2502 bar"; },
       "the clue of 2 down has a character"},
      {"letter", [](ExchangePuzzle& p) { p.cells[1] = "\u03b1"; }, "the letter at row 1, column 2"},
      {"block mark", [](ExchangePuzzle& p) { p.cells[1] = "."; }, "takes for a block"},
  };
  for (const Case& c : cases) {
    ExchangePuzzle p = SmallPuzzle();
    c.change(p);
    // A refused write must leave the caller's bytes as they were, which a value set beforehand
    // shows.
    std::string bytes = "untouched";
    ExchangeReport report;
    EXPECT_FALSE(WritePuz(p, bytes, report)) << c.what;
    ASSERT_EQ(report.errors.size(), 1u) << c.what;
    EXPECT_NE(report.errors[0].find(c.error), std::string::npos) << report.errors[0];
    EXPECT_EQ(bytes, "untouched") << c.what;
  }
}

TEST(PuzReadTest, MatchesTheCluesToTheRunsInFileOrder) {
  ExchangePuzzle p;
  ExchangeReport report;
  // The message is evaluated only when the assertion fails, so the empty error list is not indexed
  // on success.
  ASSERT_TRUE(ReadPuz(SmallFixture().Bytes(), p, report)) << report.errors[0];
  EXPECT_TRUE(report.warnings.empty());
  EXPECT_EQ(p.width, 5);
  EXPECT_EQ(p.height, 3);
  // Cell takes row, then column, both from 1: the last letter of EAR, and below it a block, which
  // reads as empty.
  EXPECT_EQ(p.Cell(3, 5), "R");
  EXPECT_EQ(p.Cell(2, 2), "");
  EXPECT_EQ(p.title, "Small");
  EXPECT_EQ(p.author, "A. Setter");
  EXPECT_EQ(p.copyright, "(c) nobody");
  ASSERT_EQ(p.clues.size(), 4u);
  const struct {
    bool across;
    int number, row, col, length;
    const char* text;
  } expected[] = {{true, 1, 1, 1, 3, "Pet"},
                  {false, 1, 1, 1, 3, "Milker"},
                  {false, 2, 1, 3, 3, "Foot digit"},
                  {true, 3, 3, 3, 3, "Hearing organ"}};
  for (std::size_t i = 0; i < 4; ++i) {
    const ExchangeClue& c = p.clues[i];
    EXPECT_EQ(c.run.across, expected[i].across) << i;
    EXPECT_EQ(c.run.number, expected[i].number) << i;
    EXPECT_EQ(c.run.row, expected[i].row) << i;
    EXPECT_EQ(c.run.col, expected[i].col) << i;
    EXPECT_EQ(c.run.length, expected[i].length) << i;
    EXPECT_EQ(c.text, expected[i].text) << i;
  }
}

TEST(PuzReadTest, TextsAreIso88591UnlessTheVersionIsTwo) {
  PuzFixture f = SmallFixture();
  f.title = "Caf\xE9";
  f.clues[0] = "\xC4rger";
  ExchangePuzzle p;
  ExchangeReport report;
  ASSERT_TRUE(ReadPuz(f.Bytes(), p, report));
  EXPECT_EQ(p.title, "Caf\u00e9");
  EXPECT_EQ(p.clues[0].text, "\u00c4rger");

  f.version = "2.0";
  // Now two bytes, C3 A9. Read as ISO 8859-1 they would give two characters instead of one.
  f.title = "Caf\u00e9";
  ASSERT_TRUE(ReadPuz(f.Bytes(), p, report));
  EXPECT_EQ(p.title, "Caf\u00e9");
}

TEST(PuzReadTest, TakesBytesBeforeTheHeaderAndOldChecksumsWithoutNotes) {
  PuzFixture f = SmallFixture();
  ExchangePuzzle p;
  ExchangeReport report;
  // Four bytes in front move the whole header, so its offsets have to count from where the mark is
  // found and not from the start of the data.
  EXPECT_TRUE(ReadPuz("junk" + f.Bytes(), p, report));
  f.version = "1.2";
  f.notes = "A note";
  // For version 1.2 a file is accepted whether its checksums leave the notes out or, as below,
  // include them.
  f.notesInSums = false;
  EXPECT_TRUE(ReadPuz(f.Bytes(), p, report));
  f.notesInSums = true;
  EXPECT_TRUE(ReadPuz(f.Bytes(), p, report));
  EXPECT_TRUE(report.errors.empty());
}

TEST(PuzReadTest, RebusCellsHoldTheWholeRebusAndCirclesAreMarked) {
  PuzFixture f = SmallFixture();
  // Both tables have one byte per cell, row by row. A rebus byte is the key plus 1, since 0 means
  // no rebus: 2 leads to key 1 and 11 to key 10.
  std::string rebus(15, '\0'), extras(15, '\0');
  rebus[2] = 2;    // T of CAT: key 1
  rebus[14] = 11;  // R of EAR: key 10
  extras[4 * 0 + 1] = static_cast<char>(0x80);
  // The circle is bit 0x80 and counts whatever other bits are set; index 10 is row 3, column 1.
  extras[10] = static_cast<char>(0x80 | 0x40);
  extras[12] = 0x20;  // marked incorrect, no circle
  // The first key is padded with a blank, and the timer section between the others must not stop
  // the reader from reaching the circles.
  f.sections = PuzSection("GRBS", rebus) + PuzSection("RTBL", " 1:TEA;10:ROSE;") +
               PuzSection("LTIM", "42,1") + PuzSection("GEXT", extras);
  ExchangePuzzle p;
  ExchangeReport report;
  ASSERT_TRUE(ReadPuz(f.Bytes(), p, report)) << report.errors[0];
  EXPECT_EQ(p.Cell(1, 3), "TEA");
  EXPECT_EQ(p.Cell(3, 5), "ROSE");
  EXPECT_EQ(p.Cell(1, 1), "C");
  ASSERT_EQ(p.circled.size(), 15u);
  std::vector<bool> circles(15, false);
  circles[1] = circles[10] = true;
  EXPECT_EQ(p.circled, circles);
}

TEST(PuzReadTest, RefusesDamagedScrambledAndMismatchedFiles) {
  const std::string good = SmallFixture().Bytes();
  // Changes one bit of the finished file and leaves the checksums as they are, so the damage has
  // to be found by them. The puzzles changed through the fixture get fitting checksums from
  // Bytes() and fail for their own reason.
  auto flip = [&good](std::size_t at) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 0x01);
    return bad;
  };
  PuzFixture scrambled = SmallFixture();
  scrambled.scrambled = 4;
  PuzFixture fewClues = SmallFixture();
  fewClues.clues.pop_back();
  PuzFixture moreClues = SmallFixture();
  moreClues.clues.push_back("Extra");
  PuzFixture badSection = SmallFixture();
  badSection.sections = PuzSection("GEXT", std::string(15, '\0'));
  // A section begins with four letters of name and two bytes of length, so byte 6 is the first of
  // its checksum.
  badSection.sections[6] ^= 1;
  PuzFixture shortSection = SmallFixture();
  shortSection.sections = PuzSection("GEXT", std::string(14, '\0'));
  const std::size_t textsAt = 0x34 + 30;
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"overall checksum", flip(0), "its overall checksum is wrong"},
      {"header checksum", flip(0x0E), "header (CIB) checksum is wrong"},
      {"masked low", flip(0x12), "masked low checksum is wrong"},
      {"masked high", flip(0x17), "masked high checksum is wrong"},
      {"a solution letter", flip(0x34), "overall checksum is wrong"},
      {"a player's cell", flip(0x34 + 15), "overall checksum is wrong"},
      {"a clue letter", flip(textsAt + 28), "overall checksum is wrong"},
      {"the width", flip(0x2C), "checksum is wrong"},
      {"scrambled", scrambled.Bytes(), "scrambled"},
      {"too few clues", fewClues.Bytes(), "it has 3 clues for the 4 words"},
      {"too many clues", moreClues.Bytes(), "it has 5 clues for the 4 words"},
      {"section checksum", badSection.Bytes(), "the checksum of its GEXT section is wrong"},
      {"section of the wrong size", shortSection.Bytes(), "its GEXT section does not fit the grid"},
      {"header cut", good.substr(0, 0x30), "cut short"},
      {"boards cut", good.substr(0, 0x34 + 20), "cut short"},
      {"texts cut", good.substr(0, textsAt + 12), "cut short"},
      {"no mark", "CAT..O.O..W.EAR", "not a .puz file"},
  };
  for (const auto& c : cases) {
    ExchangePuzzle p;
    ExchangeReport report;
    EXPECT_FALSE(ReadPuz(c.bytes, p, report)) << c.what;
    // Damage to a solution letter upsets several checksums, yet one error is expected: the reader
    // reports the first problem and stops.
    ASSERT_EQ(report.errors.size(), 1u) << c.what;
    EXPECT_NE(report.errors[0].find(c.error), std::string::npos) << c.what << ": " << report.errors[0];
  }
}

// A mistake made alike in writer and reader would pass here; the comparisons with the fixture's
// bytes are what would show it.
TEST(PuzReadTest, ReadsBackWhatItWrites) {
  ExchangePuzzle written = SmallPuzzle();
  written.title = "\u00c9t\u00e9";
  written.clues[3].text = "Ear \u00bd";
  ExchangePuzzle read;
  ExchangeReport report;
  ASSERT_TRUE(ReadPuz(Written(written), read, report));
  EXPECT_EQ(read.cells, written.cells);
  EXPECT_EQ(read.title, written.title);
  // Stops on a different count, because the loop below indexes both lists.
  ASSERT_EQ(read.clues.size(), written.clues.size());
  for (std::size_t i = 0; i < read.clues.size(); ++i) EXPECT_EQ(read.clues[i].text, written.clues[i].text);
}

}  // namespace
}  // namespace lexigrid
