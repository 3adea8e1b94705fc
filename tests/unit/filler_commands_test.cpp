// lexigrid words, fill and grid, run in-process: every option, usage error and
// exit status, on small lists whose answers can be counted by hand.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "crossword/commands/command_support.h"
#include "crossword/commands/commands.h"
#include "tests/support/captured_streams.h"
#include "tests/support/scratch_dir.h"

namespace lexigrid {
namespace {

using host::test_support::ScratchDir;
using testing::CommandResult;
using testing::RunCaptured;

// Runs the three commands as plain function calls and compares exit status, standard output and
// error text with exact expectations. Words, Fill and Grid each hand their command to RunCaptured,
// which supplies the streams and returns a CommandResult with status, out and err. The fixture
// writes a small list and shape before each test, and the tests then name those files by the same
// relative paths in the command arguments. The expectations rest on the fixture's eight words and
// their scores, so a change to list.txt alters the answers in nearly every test.
CommandResult Words(const CommandArgs& args) {
  return RunCaptured([&](std::FILE* out, std::FILE* err) { return WordsCommand(args, out, err); });
}
// The input reaches the command through a temporary file, because FillCommand reads a stdio
// stream. Tests that name a shape file leave it empty.
CommandResult Fill(const CommandArgs& args, const std::string& input = "") {
  return RunCaptured([&](std::FILE* out, std::FILE* err) {
    std::FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    // Without the rewind the command would start reading at the end of what was just written. C
    // also requires a repositioning call between writing and reading the same stream.
    std::rewind(in);
    // The status is kept so that the stream can be closed before returning.
    const int status = FillCommand(args, in, out, err);
    std::fclose(in);
    return status;
  });
}
CommandResult Grid(const CommandArgs& args) {
  return RunCaptured([&](std::FILE* out, std::FILE* err) { return GridCommand(args, out, err); });
}

// A 13 x 13 of blocks with one open 2 x 2 corner: the smallest puzzle file a
// fill can make, with the list's two fills (rows AB CD, or rows AC BD).
std::string Corner(const char* first = "..") {
  // `first` has to be two characters: with the 11 blocks it makes a row of 13. The two open rows
  // and the 11 full rows below make 13 rows.
  std::string shape = std::string(first) + std::string(11, '#') + "\n.." + std::string(11, '#') + "\n";
  for (int r = 0; r < 11; ++r) shape += std::string(13, '#') + "\n";
  return shape;
}

class FillerCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // AC, BD and SANG carry no score and so count as 50. AB, CD, AC and BD are the only two-letter
    // words, which is what limits a 2 x 2 to two fills.
    ScratchDir::WriteBytes("list.txt", "AB;60\nCD;60\nAC\nBD\nSING;70\nSONG;70\nSANG\nSTRING;20\n");
    ScratchDir::WriteBytes("corner.txt", Corner());
  }
  // As a member it is constructed before SetUp runs, so the folder is there when the first files
  // are written.
  ScratchDir dir;
};

TEST_F(FillerCommands, WordsBestScoreFirstLimitAndMinimum) {
  CommandResult r = Words({"--list", "list.txt", "S*NG"});
  EXPECT_EQ(r.status, 0);
  // Score decides first and the alphabet breaks ties: SING and SONG both have 70, then SANG with
  // its default 50, then STRING with 20.
  EXPECT_EQ(r.out, "SING;70\nSONG;70\nSANG;50\nSTRING;20\n");
  EXPECT_EQ(r.err, "");
  // The first pattern matches SING, SONG and SANG, the second SING and STRING. SING counts once,
  // hence 4 matches, of which the limit shows 2. The notice goes to the error stream, so the
  // output stays a clean list.
  r = Words({"--list=list.txt", "--limit", "2", "s?ng", "*ING"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "SING;70\nSONG;70\n");
  EXPECT_EQ(r.err, "2 of 4 matches shown; --limit 0 shows them all\n");
  // A limit of 0 means no limit. The minimum is inclusive: words at 50 stay and only STRING;20
  // drops out, leaving seven of the eight.
  r = Words({"--list", "list.txt", "--limit=0", "--min-score", "50", "*"});
  EXPECT_EQ(r.out, "SING;70\nSONG;70\nAB;60\nCD;60\nAC;50\nBD;50\nSANG;50\n");
  // Finding nothing is a success with empty output, not an error.
  r = Words({"--list", "list.txt", "Q*"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  // The output is itself a list.
  ScratchDir::WriteBytes("again.txt", Words({"--list", "list.txt", "*NG"}).out);
  EXPECT_EQ(Words({"--list", "again.txt", "*"}).out, "SING;70\nSONG;70\nSANG;50\nSTRING;20\n");
}

TEST_F(FillerCommands, TheListInTheDataFolderIsTheDefault) {
  std::filesystem::create_directories(dir.Home() + "/.local/share/lexigrid");
  ScratchDir::WriteBytes(dir.Home() + "/.local/share/lexigrid/words.txt", "QUIZ;90\nQUIT\n");
  // No --list is given, so the words can only come from the file under the home folder. QUIT has
  // no score there and is printed with 50.
  CommandResult r = Words({"QU??"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "QUIZ;90\nQUIT;50\n");
}

TEST_F(FillerCommands, UsageErrorsAndListsThatCannotServe) {
  // Status 2 marks a mistake in the arguments and 1 a list that cannot be read or used. The bad
  // patterns and options are given without a list, so their message must not depend on finding
  // one.
  struct Case {
    CommandArgs args;
    int status;
    std::string err;  // the first line
    bool usage;       // followed by the usage line
  } cases[] = {
      {{}, 2, "error: words takes one pattern or more", true},
      {{"--list", "list.txt"}, 2, "error: words takes one pattern or more", true},
      {{"S-NG"},
       2,
       "error: \"S-NG\": a pattern holds letters, ? or . for one letter and * for any letters, not '-'",
       true},
      {{std::string(24, '?')},
       2,
       "error: \"" + std::string(24, '?') + "\": a pattern is at most 23 letters long",
       true},
      {{"--limit", "x", "S*"}, 2, "error: --limit takes a whole number of 0 or more, not \"x\"", true},
      {{"--limit=-1", "S*"}, 2, "error: --limit takes a whole number of 0 or more, not \"-1\"", true},
      {{"S*", "--limit"}, 2, "error: --limit needs a value", true},
      {{"--min-score", "high", "S*"}, 2, "error: --min-score takes a whole number, not \"high\"", true},
      {{"--list"}, 2, "error: --list needs a value", true},
      {{"--colour", "S*"}, 2, "error: unknown option \"--colour\"", true},
      {{"--list", "missing.txt", "S*"},
       1,
       "error: cannot read the word list missing.txt: No such file or directory",
       false},
      {{"--list", "empty.txt", "S*"}, 1, "error: the word list empty.txt holds no usable word", false},
  };
  // The file can be read but yields nothing: a single letter, a word with a digit, a possessive
  // and a blank line are all skipped.
  ScratchDir::WriteBytes("empty.txt", "a\n4th\ndog's\n\n");
  for (const Case& c : cases) {
    CommandResult r = Words(c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    // The whole error text is compared, so an extra line, or a usage line after a list error,
    // fails the case.
    std::string expected =
        std::string(c.err) + "\n" + (c.usage ? std::string(kWordsCommand.usage) + "\n" : "");
    EXPECT_EQ(r.err, expected);
  }
  CommandResult r = Fill({"--list", "empty.txt", "corner.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error: the word list empty.txt holds no usable word\n");
}

TEST_F(FillerCommands, FillToTheShapesOwnForm) {
  // Both fills are accepted because the list allows either one and the seed picks between them.
  CommandResult r = Fill({"--list", "list.txt", "-"}, "..\n..\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out == "AB\nCD\n" || r.out == "AC\nBD\n") << r.out;
  EXPECT_EQ(r.err, "");
  // A fixed letter stays, and says which fill.
  r = Fill({"--list", "list.txt", "-o", "-", "-"}, ".b\n..\n");
  // The fixed B at row 1, column 2 rules out AC over BD, which has C there. It was given in lower
  // case and comes out as a capital.
  EXPECT_EQ(r.out, "AB\nCD\n");
  // The same seed, the same fill.
  for (const char* seed : {"1", "7", "123456789"})
    EXPECT_EQ(Fill({"--list", "list.txt", "--seed", seed, "corner.txt"}).out,
              Fill({"--list", "list.txt", "--seed=" + std::string(seed), "corner.txt"}).out);
  // An ipuz shape comes back as that file with its solution filled in.
  ScratchDir::WriteBytes(
      "shape.ipuz",
      R"({"version":"http://ipuz.org/v2","kind":["http://ipuz.org/crossword#1"],"title":"Mine",)"
      R"("dimensions":{"width":2,"height":2},"puzzle":[[1,2],[3,0]],"solution":[["A",null],[null,null]]})");
  // The open cells are 0 and not null, since a null in the solution reads as a block. A and D are
  // fixed and leave two cells to fill.
  ScratchDir::WriteBytes(
      "shape.ipuz",
      R"({"version":"http://ipuz.org/v2","kind":["http://ipuz.org/crossword#1"],"title":"Mine",)"
      R"("dimensions":{"width":2,"height":2},"puzzle":[[1,2],[3,0]],"solution":[["A",0],[0,"D"]]})");
  r = Fill({"--list", "list.txt", "shape.ipuz"});
  // This stops the test on a failed fill, before the parser is given text that is not JSON.
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["title"], "Mine");
  // Top right followed by bottom left reads BC for AB over CD, and CB for AC over BD.
  EXPECT_EQ(doc["solution"][0][1].get<std::string>() + doc["solution"][1][0].get<std::string>() == "BC" ||
                doc["solution"][0][1].get<std::string>() + doc["solution"][1][0].get<std::string>() == "CB",
            true)
      << r.out;
}

TEST_F(FillerCommands, FillToAPuzzleFileAndBackAsAShape) {
  CommandResult r = Fill({"--list", "list.txt", "--title", "Corner", "-o", "corner.xwd", "corner.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  PuzzleState state;
  ASSERT_EQ(ReadPuzzleFile("corner.xwd", state, stderr), 0);
  EXPECT_EQ(state.Title, "Corner");
  EXPECT_EQ(state.Size, 13);
  // The puzzle file as a shape is the fill itself.
  CommandResult shape = Grid({"corner.xwd"});
  EXPECT_EQ(shape.status, 0) << shape.err;
  // Both fills run without --seed, so this equality also needs the default seed to be the same
  // each time.
  const std::string alone = Fill({"--list", "list.txt", "corner.txt"}).out;
  EXPECT_EQ(shape.out, alone);
  EXPECT_TRUE(alone.rfind("AB#", 0) == 0 || alone.rfind("AC#", 0) == 0) << alone;

  // Replaced only with --force; the untitled puzzle.
  r = Fill({"--list", "list.txt", "-o", "corner.xwd", "corner.txt"});
  // The refusal has status 1, and the file keeps its first contents until --force is given.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error: corner.xwd exists; give --force to replace it\n");
  r = Fill({"--list", "list.txt", "-o", "corner.xwd", "--force", "corner.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  PuzzleState again;
  ASSERT_EQ(ReadPuzzleFile("corner.xwd", again, stderr), 0);
  // The first write was titled Corner, so this title also proves that the file was really
  // replaced.
  EXPECT_EQ(again.Title, "UNTITLED");

  // Other crossword programs' files.
  r = Fill({"--list", "list.txt", "-o", "corner.puz", "corner.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The magic text starts at offset 2 and includes its closing zero byte. The explicit length of
  // 12 keeps that zero, where a plain C string would end before it.
  EXPECT_EQ(ScratchDir::ReadBytes("corner.puz").substr(2, 12), std::string("ACROSS&DOWN\0", 12));
  r = Fill({"--list", "list.txt", "--title", "Corner", "-o", "corner.ipuz", "corner.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json doc = nlohmann::json::parse(ScratchDir::ReadBytes("corner.ipuz"));
  EXPECT_EQ(doc["title"], "Corner");
  EXPECT_EQ(doc["dimensions"]["width"], 13);
}

TEST_F(FillerCommands, FillRefusals) {
  // The x is a letter and therefore a valid fixed cell, so the first fault is the dash in column
  // 3.
  ScratchDir::WriteBytes("bad.txt", "..#\n.x-\n");
  ScratchDir::WriteBytes("small.txt", "..\n..\n");
  ScratchDir::WriteBytes("none.txt", "Q.\n..\n");
  ScratchDir::WriteBytes("search.txt", "...\n...\n");
  // No fill exists even with repeats. Under AAB or ACB the second row must start BB, under ABC it
  // must be B?B, and under BAC it must be ?BB; the list has no such word.
  ScratchDir::WriteBytes("search-list.txt", "AB\nBA\nBB\nBC\nCB\nAAB\nABC\nACB\nBAC\n");
  struct Case {
    CommandArgs args;
    int status;
    std::string err;  // the first line
    bool usage;
  } cases[] = {
      {{"--list", "list.txt"}, 2, "error: fill takes one shape file (\"-\": standard input)", true},
      {{"--list", "list.txt", "a.txt", "b.txt"},
       2,
       "error: fill takes one shape file (\"-\": standard input)",
       true},
      {{"--seed", "-1", "corner.txt"},
       2,
       "error: --seed takes a whole number of 0 or more, not \"-1\"",
       true},
      {{"--seed", "x", "corner.txt"}, 2, "error: --seed takes a whole number of 0 or more, not \"x\"", true},
      {{"--time-limit", "0", "corner.txt"},
       2,
       "error: --time-limit takes a number of seconds above 0, not \"0\"",
       true},
      {{"--time-limit", "soon", "corner.txt"},
       2,
       "error: --time-limit takes a number of seconds above 0, not \"soon\"",
       true},
      {{"corner.txt", "-o"}, 2, "error: -o needs a value", true},
      {{"corner.txt", "--title"}, 2, "error: --title needs a value", true},
      {{"--fast", "corner.txt"}, 2, "error: unknown option \"--fast\"", true},
      {{"--force=yes", "corner.txt"}, 2, "error: unknown option \"--force\"", true},
      {{"--list", "list.txt", "bad.txt"},
       2,
       "error: bad.txt: row 2, column 3: '-' is none of # (a block), . or ? (an empty cell) and a letter",
       false},
      {{"--list", "list.txt", "-o", "small.xwd", "small.txt"},
       2,
       "error: a puzzle file is square, 13 to 23 cells a side; small.txt is 2 x 2",
       false},
      {{"--list", "list.txt", "missing.txt"},
       1,
       "error: cannot read missing.txt: No such file or directory",
       false},
      {{"--list", "list.txt", "none.txt"},
       1,
       "error: no fill: row 1 across (columns 1 to 2) `Q.`: no word of the list fits",
       false},
      {{"--list", "search-list.txt", "search.txt"},
       1,
       "error: no fill exists for this shape and list",
       false},
      {{"--list", "search-list.txt", "--time-limit", "0.000001", "search.txt"},
       1,
       "error: no fill found in 1e-06 s; a larger list, fewer fixed letters or more blocks may help",
       false},
  };
  for (const Case& c : cases) {
    CommandResult r = Fill(c.args);
    // A bad shape, or one too small for a puzzle file, also gives 2, but without the usage line.
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    EXPECT_EQ(r.err, c.err + "\n" + (c.usage ? std::string(kFillCommand.usage) + "\n" : "")) << c.err;
  }
  // The 2 x 2 is refused for its size, and the refusal must leave no output file behind.
  EXPECT_FALSE(std::filesystem::exists("small.xwd"));
}

TEST_F(FillerCommands, GridUsageAndFiles) {
  ScratchDir::WriteBytes("junk.xwd", "not a puzzle at all");
  struct Case {
    CommandArgs args;
    int status;
    std::string err;
  } cases[] = {
      {{}, 2, "error: grid takes one puzzle file\n" + std::string(kGridCommand.usage) + "\n"},
      {{"a.xwd", "b.xwd"}, 2, "error: grid takes one puzzle file\n" + std::string(kGridCommand.usage) + "\n"},
      {{"--all", "a.xwd"}, 2, "error: unknown option \"--all\"\n" + std::string(kGridCommand.usage) + "\n"},
      {{"missing.xwd"}, 1, "error: cannot read missing.xwd: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    CommandResult r = Grid(c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  // A file that can be read but is no puzzle gives 2, where a missing one gives 1.
  CommandResult r = Grid({"junk.xwd"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(r.err.rfind("error: not a Lexigrid puzzle: junk.xwd", 0), 0u) << r.err;
}

}  // namespace
}  // namespace lexigrid
