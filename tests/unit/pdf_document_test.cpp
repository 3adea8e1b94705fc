// The solver's PDF document as other programs see it: its text read back by
// pdftotext, its pages counted and measured by pdfinfo, its first page drawn
// by pdftoppm and looked at cell by cell.  And the command line of
// `lexigrid pdf`: usage errors, failures, standard output and the paper the
// locale asks for.

#include "crossword/commands/pdf_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "crossword/commands/commands.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_check.h"
#include "tests/support/captured_streams.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

using host::test_support::ScratchDir;

struct Word {
  char kind;
  int row, col;
  std::string word, clue;
};

struct Puzzle {
  int size;
  std::string title;  // CP437
  std::vector<Word> words;
};

std::string XwdOf(const Puzzle& p) {
  std::string bytes = XwdHeader(static_cast<std::uint8_t>(p.size), p.title);
  for (const Word& w : p.words)
    bytes += XwdRecord(w.kind, w.col, w.row, static_cast<int>(w.word.size()), w.word, w.clue);
  return bytes;
}

// Size 13.  CAT and COW share the first cell, TOP starts in CAT's last cell,
// WIPE has no clue, VAN starts inside RIVER, SONG and ZIG share the bottom
// right corner.  The title and one clue hold e acute (0x82) and sharp s (0xE1).
//   numbers: 1 (1,1)  2 (1,3)  3 (3,1)  4 (5,2)  5 (5,4)  6 (10,13)  7 (13,11)
Puzzle Fixture() {
  return Puzzle{13,
                "Caf\x82 Crossword",
                {
                    {'A', 1, 1, "CAT", "Pet that purrs"},
                    {'D', 1, 1, "COW", "Farm animal"},
                    {'D', 1, 3, "TOP", "Summit"},
                    {'A', 3, 1, "WIPE", ""},
                    {'A', 5, 2, "RIVER", "It runs to the sea"},
                    {'D', 5, 4, "VAN", "Delivery vehicle"},
                    {'D', 10, 13, "SONG",
                     "Tune in a stra\xe1"
                     "e caf\x82"},
                    {'A', 13, 11, "ZIG", "Zag's partner"},
                }};
}

// The fixture's clue lists as a reader of the document takes them in.
const std::vector<std::string> kFixtureClues = {
    "ACROSS", "1 Pet that purrs", "3",        "4 It runs to the sea", "7 Zag's partner",
    "DOWN",   "1 Farm animal",    "2 Summit", "5 Delivery vehicle",   "6 Tune in a straße café",
};

// Size 23 with 113 words of two letters, each apart from the others: across
// words in the rows and columns 1, 4, ..., 22, down words from the rows 2, 5,
// ..., 20 in the columns 3, 6, ..., 21.  Every clue has 63 characters and
// begins "Clue N " with the word's number: far more than one page holds.
Puzzle OverflowPuzzle() {
  Puzzle p{23, "LONG CLUES", {}};
  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col <= 23; ++col) {
      const char kind = row % 3 == 1 && col % 3 == 1               ? 'A'
                        : row % 3 == 2 && row < 23 && col % 3 == 0 ? 'D'
                                                                   : 0;
      if (kind != 0) p.words.push_back({kind, row, col, "AB", ""});
    }
  }
  // Start cells in reading order are numbered 1, 2, ...
  for (std::size_t i = 0; i < p.words.size(); ++i) {
    std::string clue = "Clue " + std::to_string(i + 1) + " of a puzzle whose clues run on and on to ";
    p.words[i].clue = clue + std::string(63 - clue.size(), 'x');
  }
  return p;
}

// The clue lists of a puzzle whose words all start in cells of their own,
// listed in reading order: the clue of the word numbered N, under its heading.
std::vector<std::string> ClueSequence(const Puzzle& p) {
  std::vector<std::string> pieces;
  for (char kind : {'A', 'D'}) {
    pieces.push_back(kind == 'A' ? "ACROSS" : "DOWN");
    for (std::size_t i = 0; i < p.words.size(); ++i)
      if (p.words[i].kind == kind) pieces.push_back(std::to_string(i + 1) + " " + p.words[i].clue);
  }
  return pieces;
}

// Whether cell (row, col) is one a word covers.
std::set<std::pair<int, int>> WhiteCells(const Puzzle& p) {
  std::set<std::pair<int, int>> cells;
  for (const Word& w : p.words)
    for (int i = 0; i < static_cast<int>(w.word.size()); ++i)
      cells.insert(w.kind == 'A' ? std::pair{w.row, w.col + i} : std::pair{w.row + i, w.col});
  return cells;
}

using Result = CommandResult;

Result Pdf(const CommandArgs& args) {
  return RunCaptured([&](std::FILE* out, std::FILE* err) { return PdfCommand(args, out, err); });
}

// What a command prints on its standard output; the test fails when it fails.
std::string Tool(const std::string& command) {
  std::string text;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return text;
  }
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << command;
  return text;
}

// pdftotext's reading of pages `first` to `last` (0: to the end), every run of
// blanks, line ends and form feeds made one blank.
std::string PdfText(const std::string& pdf, int first = 1, int last = 0) {
  std::string command = "pdftotext -enc UTF-8 -f " + std::to_string(first);
  if (last > 0) command += " -l " + std::to_string(last);
  const std::string raw = Tool(command + " '" + pdf + "' -");
  std::string text;
  for (char c : raw) {
    const bool blank = c == ' ' || c == '\n' || c == '\f' || c == '\r' || c == '\t';
    if (!blank) {
      text += c;
    } else if (!text.empty() && text.back() != ' ') {
      text += ' ';
    }
  }
  return text;
}

// The value of one line of pdfinfo ("Pages", "Page size").
std::string PdfInfo(const std::string& pdf, const std::string& field) {
  const std::string info = "\n" + Tool("pdfinfo '" + pdf + "'");
  const std::size_t at = info.find("\n" + field + ":");
  if (at == std::string::npos) return "";
  std::size_t from = info.find_first_not_of(' ', at + field.size() + 2);
  return info.substr(from, info.find('\n', from) - from);
}

// Where each of `pieces` is found in `text`, each after the one before; npos
// for the first missing one and every one after it.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& pieces) {
  std::size_t at = 0;
  for (const std::string& piece : pieces) {
    // A piece stands whole: a clue number is not the end of a bigger one.
    std::size_t found = at;
    for (;;) {
      found = text.find(piece, found);
      if (found == std::string::npos) break;
      const bool startsWord = found == 0 || text[found - 1] == ' ';
      const std::size_t end = found + piece.size();
      const bool endsWord = end == text.size() || text[end] == ' ';
      if (startsWord && endsWord) break;
      ++found;
    }
    if (found == std::string::npos)
      return ::testing::AssertionFailure()
             << "\"" << piece << "\" not found after offset " << at << " in: " << text.substr(at, 400);
    at = found + piece.size();
  }
  return ::testing::AssertionSuccess();
}

// A page drawn in grey levels, one byte a pixel, 0 black.
struct Image {
  int width = 0, height = 0;
  std::string pixels;
  int At(int x, int y) const {
    return static_cast<unsigned char>(
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
  }
  // The mean of the 3 x 3 pixels around (x, y).
  int Around(double x, double y) const {
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) sum += At(static_cast<int>(x) + dx, static_cast<int>(y) + dy);
    return sum / 9;
  }
};

Image RenderPage(const std::string& pdf, int page, int dpi) {
  const std::string prefix = "page" + std::to_string(page);
  Tool("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
       std::to_string(page) + " -singlefile '" + pdf + "' " + prefix);
  const std::string bytes = ScratchDir::ReadBytes(prefix + ".pgm");
  Image image;
  int maxValue = 0, used = 0;
  if (std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &image.width, &image.height, &maxValue, &used) != 3 ||
      maxValue != 255) {
    ADD_FAILURE() << "not a PGM image of 8 bits";
    return image;
  }
  image.pixels = bytes.substr(static_cast<std::size_t>(used) + 1);
  EXPECT_EQ(image.pixels.size(),
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  return image;
}

// The grid's frame as the picture shows it: the topmost row with a dark run
// across more than a third of the page is its top border, and the run's ends
// are its sides.
struct Frame {
  double left = 0, top = 0, side = 0;
};

Frame FindGrid(const Image& image) {
  for (int y = 0; y < image.height; ++y) {
    int runStart = 0, run = 0;
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) < 128) {
        if (run++ == 0) runStart = x;
        if (run > image.width / 3) {
          int end = x;
          while (end + 1 < image.width && image.At(end + 1, y) < 128) ++end;
          return Frame{static_cast<double>(runStart), static_cast<double>(y),
                       static_cast<double>(end - runStart + 1)};
        }
      } else {
        run = 0;
      }
    }
  }
  ADD_FAILURE() << "no grid border found on the page";
  return {};
}

// Checks the centre of every cell: dark for a black square, light for a cell
// of a word (unless `letters`, where a letter stands in the centre).
void ExpectBlackSquares(const Image& image, const Puzzle& p, bool letters) {
  const Frame grid = FindGrid(image);
  const double cell = grid.side / p.size;
  ASSERT_GT(cell, 8) << "the grid is too small to look at";
  const std::set<std::pair<int, int>> white = WhiteCells(p);
  for (int row = 1; row <= p.size; ++row) {
    for (int col = 1; col <= p.size; ++col) {
      const int grey = image.Around(grid.left + (col - 0.5) * cell, grid.top + (row - 0.5) * cell);
      if (!white.contains({row, col})) {
        EXPECT_LT(grey, 64) << "cell (" << row << ", " << col << ") is not black";
      } else if (!letters) {
        EXPECT_GT(grey, 192) << "cell (" << row << ", " << col << ") is not white";
      }
    }
  }
}

class PdfDocumentTest : public ::testing::Test {
 protected:
  // Writes the puzzle and makes its document with `options`; the document's name.
  std::string Make(const Puzzle& p, const CommandArgs& options = {}) {
    ScratchDir::WriteBytes("puzzle.xwd", XwdOf(p));
    CommandArgs args = {"puzzle.xwd", "puzzle.pdf"};
    args.insert(args.end(), options.begin(), options.end());
    const Result r = Pdf(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    return dir.Path() + "/puzzle.pdf";
  }

  ScratchDir dir;
};

TEST_F(PdfDocumentTest, TextHoldsTheTitleAndEveryClueUnderItsNumberInOrder) {
  const std::string pdf = Make(Fixture());
  std::vector<std::string> pieces = {"Café Crossword"};
  pieces.insert(pieces.end(), kFixtureClues.begin(), kFixtureClues.end());
  EXPECT_TRUE(InOrder(PdfText(pdf), pieces));
  EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
  EXPECT_EQ(PdfInfo(pdf, "Title"), "Café Crossword");
}

TEST_F(PdfDocumentTest, CluesThatOverflowRunOnToFurtherPages) {
  const Puzzle p = OverflowPuzzle();
  const std::string pdf = Make(p);
  const int pages = std::stoi(PdfInfo(pdf, "Pages"));
  ASSERT_GE(pages, 3) << "113 clues of two lines each need three pages";

  std::vector<std::string> pieces = {"LONG CLUES"};
  const std::vector<std::string> clues = ClueSequence(p);
  pieces.insert(pieces.end(), clues.begin(), clues.end());
  EXPECT_TRUE(InOrder(PdfText(pdf), pieces));
  // The first page holds the first clues and not the last, the last page the
  // last clue, and every page between is full of clues.
  EXPECT_TRUE(InOrder(PdfText(pdf, 1, 1), {"ACROSS", "1 Clue 1 of"}));
  EXPECT_FALSE(InOrder(PdfText(pdf, 1, 1), {clues.back()}));
  EXPECT_TRUE(InOrder(PdfText(pdf, pages, pages), {clues.back()}));
  for (int page = 2; page < pages; ++page)
    EXPECT_NE(PdfText(pdf, page, page).find("Clue"), std::string::npos);

  // The completed blank comes after all of them, on a page of its own.
  const std::string solved = Make(p, {"--solution"});
  EXPECT_EQ(PdfInfo(solved, "Pages"), std::to_string(pages + 1));
  const std::string last = PdfText(solved, pages + 1, pages + 1);
  EXPECT_TRUE(InOrder(last, {"LONG CLUES", "Solution"}));
  EXPECT_EQ(last.find("Clue"), std::string::npos);
}

TEST_F(PdfDocumentTest, AWordWiderThanTheColumnIsBrokenWithoutLosingALetter) {
  const std::string word(63, 'W');
  const std::string pdf = Make(Puzzle{13, "WIDE", {{'A', 1, 1, "AB", word}, {'A', 1, 4, "CD", "After it"}}});
  std::string letters;
  for (char c : PdfText(pdf))
    if (c != ' ') letters += c;
  EXPECT_NE(letters.find("ACROSS1" + word + "2AfteritDOWN"), std::string::npos) << letters;
}

TEST_F(PdfDocumentTest, BlackSquaresFallWhereTheGridHasThem) {
  const Puzzle p = Fixture();
  const std::string pdf = Make(p, {"--solution"});
  ASSERT_EQ(PdfInfo(pdf, "Pages"), "2");
  ExpectBlackSquares(RenderPage(pdf, 1, 72), p, false);
  ExpectBlackSquares(RenderPage(pdf, 2, 72), p, true);
  // The completed blank has the solution's letters in the cells.
  EXPECT_TRUE(InOrder(PdfText(pdf, 2, 2), {"Solution"}));
  for (const char* letter : {"C", "A", "T", "Z", "I", "G"})
    EXPECT_NE(PdfText(pdf, 2, 2).find(letter), std::string::npos) << letter;

  // The same on a grid of 23 cells a side, smaller cells drawn at a finer dpi.
  const Puzzle big = OverflowPuzzle();
  ExpectBlackSquares(RenderPage(Make(big), 1, 100), big, false);
}

TEST_F(PdfDocumentTest, PaperSizes) {
  EXPECT_EQ(PdfInfo(Make(Fixture(), {"--paper", "a4"}), "Page size"), "595.276 x 841.89 pts (A4)");
  EXPECT_EQ(PdfInfo(Make(Fixture(), {"--paper=letter"}), "Page size"), "612 x 792 pts (letter)");
  // Every page of a longer document, the solution's too.
  const std::string pdf = Make(OverflowPuzzle(), {"--paper", "letter", "--solution"});
  const std::string pages = Tool("pdfinfo -f 1 -l 99 '" + pdf + "'");
  std::size_t count = 0;
  for (std::size_t at = 0; (at = pages.find("612 x 792 pts (letter)", at)) != std::string::npos; ++at)
    ++count;
  EXPECT_EQ(std::to_string(count), PdfInfo(pdf, "Pages"));
}

TEST(PdfPaper, TheLocalesSizeChoosesLetterOnlyForLetter) {
  struct Case {
    unsigned width, height;
    Paper paper;
  };
  for (const Case& c : {Case{216, 279, Paper::kLetter}, Case{210, 297, Paper::kA4},
                        Case{216, 356, Paper::kA4}, Case{279, 216, Paper::kA4}, Case{0, 0, Paper::kA4}})
    EXPECT_EQ(PaperOfSize(c.width, c.height), c.paper) << c.width << " x " << c.height;
}

class PdfCommandTest : public ::testing::Test {
 protected:
  PdfCommandTest() { ScratchDir::WriteBytes("puzzle.xwd", XwdOf(Fixture())); }
  ScratchDir dir;
};

TEST_F(PdfCommandTest, UsageErrors) {
  const std::vector<CommandArgs> cases = {
      {},
      {"puzzle.xwd"},
      {"puzzle.xwd", "a.pdf", "b.pdf"},
      {"puzzle.xwd", "a.pdf", "--paper"},
      {"puzzle.xwd", "a.pdf", "--paper", "a5"},
      {"puzzle.xwd", "a.pdf", "--paper", "a4", "--paper", "letter"},
      {"puzzle.xwd", "a.pdf", "--solutions"},
      {"-x", "puzzle.xwd", "a.pdf"},
  };
  for (const CommandArgs& args : cases) {
    std::string shown;
    for (const std::string& a : args) shown += " " + a;
    const Result r = Pdf(args);
    EXPECT_EQ(r.status, 2) << shown;
    // One line naming the problem, then the usage line.
    ASSERT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << shown << ": " << r.err;
    EXPECT_TRUE(r.err.starts_with("error: ")) << r.err;
    EXPECT_NE(r.err.find("\nUsage: lexigrid pdf PUZZLE.XWD OUT.pdf"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists("a.pdf")) << shown;
  }
  EXPECT_NE(Pdf({"puzzle.xwd"}).err.find("output"), std::string::npos) << "the problem names what is missing";
}

TEST_F(PdfCommandTest, FailuresAreOneLineAndLeaveAnOldDocumentAlone) {
  ScratchDir::WriteBytes("old.pdf", "an older document");
  ScratchDir::WriteBytes("empty.xwd", "");
  struct Case {
    CommandArgs args;
    std::string problem;
    int status = 1;
  };
  const std::vector<Case> cases = {
      {{"missing.xwd", "old.pdf"}, "error: cannot read missing.xwd: No such file or directory\n"},
      {{"empty.xwd", "old.pdf"},
       "error: not a Lexigrid puzzle: empty.xwd: it holds no whole record of 96 bytes\n",
       2},
      {{".", "old.pdf"}, "error: cannot read .: Is a directory\n"},
      {{"puzzle.xwd", "no/such/folder/out.pdf"},
       "error: cannot write no/such/folder/out.pdf: No such file or directory\n"},
      {{"puzzle.xwd", "."}, "error: cannot write .: Is a directory\n"},
  };
  for (const Case& c : cases) {
    const Result r = Pdf(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.err, c.problem);
  }
  EXPECT_EQ(ScratchDir::ReadBytes("old.pdf"), "an older document");
  // Nothing but the files the test made: no temporary file is left behind.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"empty.xwd", "home", "old.pdf", "puzzle.xwd"}));

  // A good run replaces the old document.
  EXPECT_EQ(Pdf({"puzzle.xwd", "old.pdf"}).status, 0);
  EXPECT_TRUE(ScratchDir::ReadBytes("old.pdf").starts_with("%PDF-"));
}

TEST_F(PdfCommandTest, ThePuzzlesCheckErrorsWarnAndTheDocumentIsMade) {
  // The across words touch end to end, a run that is no word (an error of the
  // check); the third has no clue (a warning).
  const Puzzle flawed{
      13, "Flawed", {{'A', 1, 1, "AB", "First"}, {'A', 1, 3, "CD", "Second"}, {'A', 5, 1, "EF", ""}}};
  ScratchDir::WriteBytes("flawed.xwd", XwdOf(flawed));
  PuzzleState state;
  ASSERT_TRUE(PuzzleFromBytes(XwdOf(flawed), state).Loaded());
  std::string errors;
  int warnings = 0;
  for (const CheckFinding& f : CheckPuzzle(state)) {
    if (f.error) errors += "warning: " + f.text + "\n";
    warnings += f.error ? 0 : 1;
  }
  ASSERT_FALSE(errors.empty());
  ASSERT_GT(warnings, 0);

  const Result r = Pdf({"flawed.xwd", "flawed.pdf"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, errors) << "each error once, as a warning, and none of the warnings";
  EXPECT_TRUE(InOrder(PdfText("flawed.pdf"), {"Flawed", "ACROSS", "1 First", "2 Second", "3", "DOWN"}));
}

TEST_F(PdfCommandTest, StandardOutputTakesTheDocumentForADash) {
  const Result r = Pdf({"puzzle.xwd", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("%PDF-"));
  EXPECT_NE(r.out.find("%%EOF"), std::string::npos);
  ScratchDir::WriteBytes("from-stdout.pdf", r.out);
  EXPECT_TRUE(InOrder(PdfText("from-stdout.pdf"), kFixtureClues));
}

TEST_F(PdfCommandTest, WithoutAPaperTheLocaleChooses) {
  // The C locale's paper is A4; LC_ALL wins over LC_PAPER as the C library has it.
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  ::setenv("LC_ALL", "C", 1);
  const Result r = Pdf({"puzzle.xwd", "out.pdf"});
  EXPECT_EQ(LocalePaper(), Paper::kA4);
  if (old) {
    ::setenv("LC_ALL", saved.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PdfInfo("out.pdf", "Page size"), "595.276 x 841.89 pts (A4)");
}

}  // namespace
}  // namespace lexigrid::testing
