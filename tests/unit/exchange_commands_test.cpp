/*
 * Runs the export and import commands inside the test process on small puzzles and checks the exit
 * status, the two output streams and the files left in a scratch folder. One farm puzzle is built
 * by hand as .xwd bytes, as a .puz fixture and as ipuz JSON, so a conversion is compared with data
 * it did not produce. RunCommand() captures the streams, and the helpers split the messages or
 * decode a written puzzle into comparable lines. Status 0 is success, 1 a refusal or a failed read
 * or write, and 2 wrong usage or an input that is no puzzle.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "crossword/commands/commands.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "tests/support/captured_streams.h"
#include "tests/support/exchange_fixtures.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid {
namespace {

using testing::CommandResult;
using testing::RunCaptured;

using host::test_support::ScratchDir;
using Json = nlohmann::json;
using testing::IpuzFixture;
using testing::PuzFixture;
using testing::XwdHeader;
using testing::XwdRecord;

using Result = CommandResult;

using Command = int (*)(const CommandArgs&, std::FILE*, std::FILE*);

// Runs the command; `around` (if given) is set up just before the call and
// undone just after it, before the streams are read.
Result RunCommand(Command command, const CommandArgs& args, void (*around)(bool before) = nullptr) {
  return RunCaptured([&](std::FILE* out, std::FILE* err) {
    // A plain function pointer carries no data, so `around` must keep in static storage whatever
    // it needs for undoing its change.
    if (around) around(true);
    const int status = command(args, out, err);
    if (around) around(false);
    return status;
  });
}

Result Export(const CommandArgs& args) {
  return RunCommand(ExportCommand, args);
}
Result Import(const CommandArgs& args) {
  return RunCommand(ImportCommand, args);
}

// Splits at line feeds. One at the very end adds no empty line, so "a\nb\n" gives two, while an
// empty line in the middle is kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // Without a closing line feed `end` is npos and the length is far too large; substr() then
    // stops at the end of the text.
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The lines of standard error less the puzzle check's warnings, which name a
// cell first.
std::vector<std::string> OwnLines(const std::string& err) {
  // rfind() with position 0 can match at the start alone, which makes it a prefix test. Warnings
  // that name a file first pass through.
  std::vector<std::string> lines;
  for (const std::string& line : Lines(err))
    if (line.rfind("warning: row ", 0) != 0) lines.push_back(line);
  return lines;
}

bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

// The folder holds exactly these names: no temporary file is left behind.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // The directory iterator promises no order, and the callers compare with a sorted list.
  std::sort(names.begin(), names.end());
  return names;
}

// A 13 x 13 puzzle: 1 across CAT and 1 down COW share their first cell, 2 down
// TOE starts inside CAT, 3 across EAR follows, so across and down numbers
// interleave.  Title and a clue carry CP437 letters.
std::string FarmXwd() {
  // XwdRecord takes the kind, the column, the row and the length in that order, so TOE at 3, 1
  // lies in column 3 of row 1. Words() prints the row first and shows the same word as "D 1,3".
  return XwdHeader(13, "FARM \x8E") + XwdRecord('A', 1, 1, 3, "CAT", "Pet") +
         XwdRecord('A', 3, 3, 3, "EAR", "Hearing organ") + XwdRecord('D', 1, 1, 3, "COW", "Milker") +
         XwdRecord('D', 3, 1, 3, "TOE", "Foot digit, caf\x82 style");
}

// The grid has to be at least 5 wide and 3 high for the letters; other sizes than 13 serve the
// tests of refused dimensions. A .puz grid uses '.' for a block, an ipuz grid '#'.
std::vector<std::string> FarmRows(char block, int width = 13, int height = 13) {
  std::vector<std::string> rows(static_cast<std::size_t>(height),
                                std::string(static_cast<std::size_t>(width), block));
  rows[0].replace(0, 3, "CAT");
  rows[1][0] = 'O';
  rows[1][2] = 'O';
  rows[2].replace(0, 1, "W");
  // The E is shared with TOE, which runs down from the T of CAT.
  rows[2].replace(2, 3, "EAR");
  return rows;
}

PuzFixture FarmPuz() {
  PuzFixture f;
  f.rows = FarmRows('.');
  // One letter in three encodings: 0x8E in CP437 for the .xwd file, 0xC4 in ISO-8859-1 here, and
  // U+00C4 in the JSON. The accented letter of the third clue is 0x82, 0xE9 and U+00E9 likewise.
  f.title = "FARM \xC4";
  // A .puz file keeps its clues in one list by number, across before down: 1 across, 1 down, 2
  // down, 3 across.
  f.clues = {"Pet", "Milker", "Foot digit, caf\xE9 style", "Hearing organ"};
  return f;
}

Json FarmIpuz() {
  // Here the clues are split by direction and carry their numbers, unlike the single list of the
  // .puz form.
  return IpuzFixture(FarmRows('#'), {{1, "Pet"}, {3, "Hearing organ"}},
                     {{1, "Milker"}, {2, "Foot digit, caf\u00e9 style"}}, "FARM \u00c4");
}

// The words of a .Xwd file, one line each: kind, row, column, word / clue.
std::vector<std::string> Words(const std::string& xwd, std::string* title = nullptr, int* size = nullptr) {
  PuzzleState state;
  // A failed load is reported but does not stop the function, which then lists whatever the state
  // holds.
  EXPECT_TRUE(PuzzleFromBytes(xwd, state).Loaded());
  if (title) *title = state.Title;
  if (size) *size = state.Size;
  std::vector<std::string> words;
  // Across words come before down words, and list entries whose column is 0 are skipped. Tests
  // rely on this order when they index the result.
  for (const SortedWordList* list : {&state.AcrossList, &state.DownList})
    for (const WordRec& w : *list)
      if (w.Col != 0)
        words.push_back(std::string(1, static_cast<char>(w.Kind)) + " " + std::to_string(w.Row) + "," +
                        std::to_string(w.Col) + " " + w.WordText() + " / " + w.ClueText());
  return words;
}

const std::vector<std::string> kFarmWords = {"A 1,1 CAT / Pet", "A 3,3 EAR / Hearing organ",
                                             "D 1,1 COW / Milker", "D 1,3 TOE / Foot digit, caf\x82 style"};

class ExchangeCommandsTest : public ::testing::Test {
 protected:
  // The framework makes a new fixture object for every test. Listings of the current folder also
  // contain an entry "home" besides the test's own files.
  ScratchDir dir;
};

TEST_F(ExchangeCommandsTest, ExportsAPuzFileByTheRules) {
  ScratchDir::WriteBytes("farm.xwd", FarmXwd());
  // Shows both ways to give a value, as the next argument and after an equals sign. The values are
  // UTF-8 and have to arrive in the .puz file as single ISO-8859-1 bytes.
  const Result r = Export({"--author", "Ann \u00d6", "--copyright=\u00a9 2026", "farm.xwd", "farm.puz"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The puzzle check may warn about cells of this sparse grid, so those lines are left out of the
  // comparison.
  EXPECT_EQ(OwnLines(r.err), std::vector<std::string>{});
  EXPECT_EQ(r.out, "");
  PuzFixture expected = FarmPuz();
  expected.author = "Ann \xD6";
  expected.copyright = "\xA9 2026";
  // Compares the complete file, so a change in any header field, checksum or string ends the
  // match.
  EXPECT_EQ(ScratchDir::ReadBytes("farm.puz"), expected.Bytes());
}

TEST_F(ExchangeCommandsTest, ExportsAnIpuzFile) {
  ScratchDir::WriteBytes("farm.xwd", FarmXwd());
  // Options may follow the file names, and the extension is recognised in capitals too.
  const Result r = Export({"farm.xwd", "FARM.IPUZ", "--author", "Ann"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json file = Json::parse(ScratchDir::ReadBytes("FARM.IPUZ"));
  Json expected = FarmIpuz();
  // Compared member by member, because the author comes from the command line and not from the
  // fixture.
  EXPECT_EQ(file["puzzle"], expected["puzzle"]);
  EXPECT_EQ(file["solution"], expected["solution"]);
  EXPECT_EQ(file["clues"], expected["clues"]);
  EXPECT_EQ(file["dimensions"], expected["dimensions"]);
  EXPECT_EQ(file["kind"], expected["kind"]);
  EXPECT_EQ(file["version"], expected["version"]);
  EXPECT_EQ(file["title"], "FARM \u00c4");
  EXPECT_EQ(file["author"], "Ann");
  // Without the option the member is still written, as an empty string.
  EXPECT_EQ(file["copyright"], "");
}

TEST_F(ExchangeCommandsTest, FormatOptionAndStandardOutput) {
  ScratchDir::WriteBytes("farm.xwd", FarmXwd());
  // The name farm.json does not tell the format, so the option has to.
  Result r = Export({"--format", "ipuz", "farm.xwd", "farm.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Json::parse(ScratchDir::ReadBytes("farm.json"))["kind"][0], "http://ipuz.org/crossword#1");
  r = Export({"--format=puz", "farm.xwd", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  // With "-" as the target the stream holds exactly the file's bytes; any message mixed in would
  // damage it.
  EXPECT_EQ(r.out, FarmPuz().Bytes());
  // No file named "-" may have been created.
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"farm.json", "farm.xwd", "home"}));
}

TEST_F(ExchangeCommandsTest, RefusesAPuzzleWithCheckErrors) {
  // CAT across and BOX down disagree where they cross.
  ScratchDir::WriteBytes("bad.xwd", XwdHeader(13, "BAD") + XwdRecord('A', 1, 2, 3, "CAT", "Pet") +
                                        XwdRecord('D', 2, 1, 3, "BOX", "Crate"));
  // The check has to refuse the puzzle whichever format is asked for.
  for (const char* target : {"bad.puz", "bad.ipuz"}) {
    const Result r = Export({"bad.xwd", target});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_FALSE(lines.empty());
    bool anError = false;
    for (const std::string& line : lines) {
      EXPECT_TRUE(line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0) << line;
      // Warnings may stand among the lines, but at least one has to be an error, or the refusal
      // would go unexplained.
      anError = anError || line.rfind("error: ", 0) == 0;
    }
    EXPECT_TRUE(anError) << r.err;
    EXPECT_FALSE(Exists(target));
  }
}

TEST_F(ExchangeCommandsTest, RefusesAWordWithABlank) {
  // ICE CR typed as a word: its blank would be a space in the .puz solution.
  ScratchDir::WriteBytes("ice.xwd", XwdHeader(13, "ICE") + XwdRecord('A', 1, 1, 6, "ICE CR", "Dessert"));
  for (const char* target : {"ice.puz", "ice.ipuz"}) {
    // The word starts in column 1 and its fourth character is the blank, hence column 4 in the
    // message.
    const Result r = Export({"ice.xwd", target});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find("error: row 1, column 4: 1 across ICE CR holds a blank, which prints as an empty white "
                   "square\n"),
        std::string::npos)
        << r.err;
    EXPECT_FALSE(Exists(target));
  }
}

TEST_F(ExchangeCommandsTest, RefusesWhatTheFormatCannotHold) {
  // Two across words end to end read as one six-letter word anywhere else.
  ScratchDir::WriteBytes("joined.xwd", XwdHeader(13, "J") + XwdRecord('A', 1, 1, 3, "CAT", "Pet") +
                                           XwdRecord('A', 4, 1, 3, "DOG", "Pet too"));
  // CAT ends in column 3 and DOG starts in column 4, with no block between them to end the first
  // word.
  Result r = Export({"joined.xwd", "joined.puz"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
  EXPECT_FALSE(Exists("joined.puz"));

  // A clue character without an ISO-8859-1 form goes to ipuz but not to .puz.
  ScratchDir::WriteBytes("box.xwd", XwdHeader(13, "B") + XwdRecord('A', 1, 1, 3, "CAT", "\xC4\xC4 line"));
  // The byte 0xC4 is a box-drawing line in the puzzle's CP437, not the letter it stands for in
  // ISO-8859-1, so copying it unchanged would alter the clue.
  r = Export({"box.xwd", "box.puz"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(OwnLines(r.err), (std::vector<std::string>{
                                 "error: cannot export box.xwd: the clue of 1 across has a character with no "
                                 "ISO-8859-1 form, which a .puz file cannot hold: \u2500 (U+2500)"}));
  EXPECT_FALSE(Exists("box.puz"));
  r = Export({"box.xwd", "box.ipuz"});
  EXPECT_EQ(r.status, 0) << r.err;
  // A clue is a pair of number and text, so index 1 is the text of the first across clue.
  EXPECT_EQ(Json::parse(ScratchDir::ReadBytes("box.ipuz"))["clues"]["Across"][0][1], "\u2500\u2500 line");
}

TEST_F(ExchangeCommandsTest, ReplacesAnOutputOnlyWithForce) {
  ScratchDir::WriteBytes("farm.xwd", FarmXwd());
  ScratchDir::WriteBytes("in.puz", FarmPuz().Bytes());
  const struct {
    Result (*run)(const CommandArgs&);
    const char* source;
    const char* target;
  } cases[] = {
      {Export, "farm.xwd", "old.puz"}, {Export, "farm.xwd", "old.ipuz"}, {Import, "in.puz", "old.xwd"}};
  for (const auto& c : cases) {
    ScratchDir::WriteBytes(c.target, "old");
    // The run without --force comes first, while the target still holds "old"; a refusal must
    // leave that content in place.
    Result r = c.run({c.source, c.target});
    EXPECT_EQ(r.status, 1) << c.target;
    EXPECT_EQ(OwnLines(r.err), (std::vector<std::string>{std::string("error: ") + c.target +
                                                         " exists; give --force to replace it"}));
    EXPECT_EQ(ScratchDir::ReadBytes(c.target), "old");
    r = c.run({"--force", c.source, c.target});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ScratchDir::ReadBytes(c.target), "old");
  }
}

// The process's file size limit set to 100 bytes, so that a write fails part
// way (with the signal that would end the process ignored), and put back.
void SmallFileSizeLimit(bool before) {
  // Static, because the values saved by the call before the command are needed by the call after
  // it. A second call with true before the first is undone would overwrite them.
  static rlimit old{};
  static struct sigaction previous = {};
  if (before) {
    getrlimit(RLIMIT_FSIZE, &old);
    // Copying the old limit keeps its hard part, so the process may raise the soft part again
    // without privileges.
    rlimit low = old;
    low.rlim_cur = 100;
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    // The signal is ignored before the limit is lowered, and below the limit goes back up before
    // the handler does. At no moment does a low limit meet the default action, which ends the
    // process.
    sigaction(SIGXFSZ, &ignore, &previous);
    setrlimit(RLIMIT_FSIZE, &low);
  } else {
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);
  }
}

TEST_F(ExchangeCommandsTest, AFailedWriteLeavesNoPartialFile) {
  ScratchDir::WriteBytes("farm.xwd", FarmXwd());
  ScratchDir::WriteBytes("in.puz", FarmPuz().Bytes());
  // A folder of its own lets the test list the output files without the sources.
  std::filesystem::create_directory("out");
  ScratchDir::WriteBytes("out/kept.puz", "old");
  const struct {
    Command command;
    CommandArgs args;
    const char* target;
  } cases[] = {
      {ExportCommand, {"farm.xwd", "out/new.puz"}, "out/new.puz"},
      {ExportCommand, {"farm.xwd", "out/new.ipuz"}, "out/new.ipuz"},
      {ExportCommand, {"--force", "farm.xwd", "out/kept.puz"}, "out/kept.puz"},
      {ImportCommand, {"in.puz", "out/new.xwd"}, "out/new.xwd"},
  };
  for (const auto& c : cases) {
    // Any of these outputs is longer than 100 bytes, as the grid alone has 169 cells, so the write
    // starts and then fails.
    const Result r = RunCommand(c.command, c.args, SmallFileSizeLimit);
    EXPECT_EQ(r.status, 1) << c.target;
    const std::vector<std::string> lines = OwnLines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind(std::string("error: cannot write ") + c.target + ": ", 0), 0u) << r.err;
    EXPECT_EQ(Entries("out"), std::vector<std::string>{"kept.puz"}) << c.target;
    // Even with --force the old file has to survive, so it may not be emptied or removed before
    // its replacement is complete. The other cases must not touch it either.
    EXPECT_EQ(ScratchDir::ReadBytes("out/kept.puz"), "old");
  }
}

TEST_F(ExchangeCommandsTest, UsageErrors) {
  ScratchDir::WriteBytes("farm.xwd", FarmXwd());
  // No in.puz is written in this test. The import cases therefore also show that the arguments are
  // checked before a file is opened, as a missing file would give status 1.
  const struct {
    Result (*run)(const CommandArgs&);
    CommandArgs args;
    const char* problem;
  } cases[] = {
      {Export, {}, "export takes a puzzle file and an output file"},
      {Export, {"farm.xwd"}, "export takes a puzzle file and an output file"},
      {Export, {"farm.xwd", "a.puz", "b.puz"}, "export takes a puzzle file and an output file"},
      {Export, {"farm.xwd", "farm.txt"}, "cannot tell the format of farm.txt"},
      {Export, {"--format", "pdf", "farm.xwd", "farm.puz"}, "unknown format pdf (puz or ipuz)"},
      {Export, {"farm.xwd", "farm.puz", "--author"}, "--author needs a value"},
      {Export, {"--title", "X", "farm.xwd", "farm.puz"}, "unknown option \"--title\""},
      {Export, {"-x", "farm.xwd", "farm.puz"}, "unknown option \"-x\""},
      {Export, {"--author", "\xFF", "farm.xwd", "farm.puz"}, "the author is not UTF-8 text"},
      {Import, {"in.puz"}, "import takes a .puz or ipuz file and a puzzle file"},
      {Import, {"--author", "A", "in.puz", "out.xwd"}, "unknown option \"--author\""},
  };
  for (const auto& c : cases) {
    const Result r = c.run(c.args);
    EXPECT_EQ(r.status, 2) << c.problem;
    const std::vector<std::string> lines = Lines(r.err);
    // One line names the problem, the other shows the usage.
    ASSERT_EQ(lines.size(), 2u) << r.err;
    // Compares the start of the line alone, so a message may go on after the listed text.
    EXPECT_EQ(lines[0].rfind(std::string("error: ") + c.problem, 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Usage: lexigrid ", 0), 0u) << lines[1];
  }
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"farm.xwd", "home"}));
}

TEST_F(ExchangeCommandsTest, AFileNamedAfterDashDashIsAFile) {
  ScratchDir::WriteBytes("--farm.xwd", FarmXwd());
  // What follows "--" is a file name even if it begins with dashes, and its extension still
  // chooses the format.
  const Result r = Export({"--", "--farm.xwd", "--farm.puz"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Exists("--farm.puz"));
}

TEST_F(ExchangeCommandsTest, ReportsFilesThatCannotBeRead) {
  ScratchDir::WriteBytes("empty.xwd", "");
  Result r = Export({"missing.xwd", "out.puz"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error: cannot read missing.xwd: No such file or directory\n");
  r = Export({"empty.xwd", "out.puz"});
  // The file could be read but is no puzzle, which gives 2, whereas a missing file gives 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "error: not a Lexigrid puzzle: empty.xwd: it holds no whole record of 96 bytes\n");
  r = Import({"missing.puz", "out.xwd"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error: cannot read missing.puz: No such file or directory\n");
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"empty.xwd", "home"}));
}

TEST_F(ExchangeCommandsTest, ImportsPuzAndIpuzFiles) {
  ScratchDir::WriteBytes("farm.puz", FarmPuz().Bytes());
  ScratchDir::WriteBytes("farm.ipuz", FarmIpuz().dump());
  // The format is told by the contents, whatever the name.
  ScratchDir::WriteBytes("farm-puz.dat", FarmPuz().Bytes());
  for (const char* source : {"farm.puz", "farm.ipuz", "farm-puz.dat"}) {
    // All three sources write the same target, so from the second pass on it exists and --force is
    // needed.
    const Result r = Import({source, "farm.xwd", "--force"});
    ASSERT_EQ(r.status, 0) << source << ": " << r.err;
    EXPECT_EQ(r.err, "") << source;
    const std::string xwd = ScratchDir::ReadBytes("farm.xwd");
    // The header record first, with size and title, as the menu's save writes it.
    EXPECT_EQ(xwd.substr(0, 92), XwdHeader(13, "FARM \x8E").substr(0, 92)) << source;
    std::string title;
    int size = 0;
    EXPECT_EQ(Words(xwd, &title, &size), kFarmWords) << source;
    EXPECT_EQ(title, "FARM \x8E");
    EXPECT_EQ(size, 13);
    // One header and four words, at 96 bytes a record.
    EXPECT_EQ(xwd.size(), 5u * 96u);
  }
}

TEST_F(ExchangeCommandsTest, ImportWarnsOfWhatItChanges) {
  PuzFixture f = FarmPuz();
  f.title = std::string(45, 'T');
  f.clues[1] = std::string(70, 'm');
  // One byte for each of the 13 x 13 cells, row by row. Index 2 is row 1, column 3, where the grid
  // has the T of CAT; its value 1 selects entry 0 of the table, TEA.
  std::string rebus(169, '\0');
  rebus[2] = 1;
  std::string extras(169, '\0');
  // Index 13 is the first cell of the second row. The cast is needed because 0x80 lies outside a
  // signed char.
  extras[13] = static_cast<char>(0x80);
  f.sections = testing::PuzSection("GRBS", rebus) + testing::PuzSection("RTBL", " 0:TEA;") +
               testing::PuzSection("GEXT", extras);
  ScratchDir::WriteBytes("warn.puz", f.Bytes());
  const Result r = Import({"warn.puz", "warn.xwd"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The list is compared whole, so the order of the warnings counts and no further one may appear.
  // The title loses 45 - 40 = 5 characters, the clue 70 - 63 = 7.
  EXPECT_EQ(Lines(r.err),
            (std::vector<std::string>{
                "warning: warn.puz: the rebus \"TEA\" at row 1, column 3 keeps only its first letter, \"T\"",
                "warning: warn.puz: the circle at row 2, column 1 is left out",
                "warning: warn.puz: the title is cut to 40 characters: \"TTTTT\" is left out",
                "warning: warn.puz: the clue of 1 down is cut to 63 characters: \"mmmmmmm\" is left out"}));
  std::string title;
  const std::vector<std::string> words = Words(ScratchDir::ReadBytes("warn.xwd"), &title);
  EXPECT_EQ(title, std::string(40, 'T'));
  EXPECT_EQ(words[2], "D 1,1 COW / " + std::string(63, 'm'));
  EXPECT_EQ(words[3], kFarmWords[3]);
}

TEST_F(ExchangeCommandsTest, ImportTellsWhatAPuzzleHasNoPlaceFor) {
  // An author, a copyright and notes, which a puzzle file cannot hold; a title
  // whose cut part holds a quote; a clue in Windows-1252 with a bullet (0x95),
  // curly quotes (0x93, 0x94) and a florin (0x83), which the PC has.
  PuzFixture f = FarmPuz();
  // The part cut off is a letter and a quote; the message has to escape that quote inside its own
  // quotes.
  f.title = std::string(40, 'T') + "d\"";
  f.author = "Jane Doe";
  f.copyright = "\xA9 2026 The Daily";
  // The line feed must appear as "\n" in the warning, or the message would break into two lines.
  f.notes = "Theme: farm.\nSecond line";
  f.clues[0] = "Na\x95ve \x93pet\x94 \x83";
  ScratchDir::WriteBytes("published.puz", f.Bytes());
  const Result r = Import({"published.puz", "published.xwd"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      Lines(r.err),
      (std::vector<std::string>{
          "warning: published.puz: the title is cut to 40 characters: \"d\\\"\" is left out",
          "warning: published.puz: the author \"Jane Doe\" is left out: a Lexigrid puzzle has no place for "
          "it",
          "warning: published.puz: the copyright \"\u00a9 2026 The Daily\" is left out: a Lexigrid puzzle "
          "has "
          "no place for it",
          "warning: published.puz: the notes \"Theme: farm.\\nSecond line\" is left out: a Lexigrid puzzle "
          "has no place for it",
          "warning: published.puz: the clue of 1 across has characters without a CP437 form, written as "
          "\"?\": \u2022, \u201c, \u201d"}));
  const std::vector<std::string> words = Words(ScratchDir::ReadBytes("published.xwd"));
  // Each character without a CP437 form becomes one question mark, so the clue keeps its length;
  // the florin has a form there, 0x9F.
  EXPECT_EQ(words[0], "A 1,1 CAT / Na?ve ?pet? \x9F");
}

TEST_F(ExchangeCommandsTest, ImportNamesAClueCountTheFileCannotHold) {
  // The header claims 15,616 clues (0x3D00) for a grid of four words.
  std::string bytes = FarmPuz().Bytes();
  // The count is stored low byte first, so 0x00 and then 0x3D read as 0x3D00. The bytes are
  // changed after the file was built, and it is still the count that has to be reported.
  bytes[0x2E] = '\x00';
  bytes[0x2F] = '\x3D';
  ScratchDir::WriteBytes("claims.puz", bytes);
  const Result r = Import({"claims.puz", "claims.xwd"});
  EXPECT_EQ(r.status, 1);
  // Four clues and the notes follow the copyright.
  EXPECT_EQ(
      r.err,
      "error: cannot import claims.puz: its header claims 15616 clues, but its grid has 4 words and the file "
      "ends after 5 texts where the clues begin\n");
  // A count that cannot be right must stop the import before a file is made.
  EXPECT_FALSE(Exists("claims.xwd"));
}

TEST_F(ExchangeCommandsTest, ImportRefusesAndWritesNothing) {
  // Applies the change before the file's bytes are built, whereas `damaged` below is altered
  // afterwards. The lambdas in the table capture nothing, which lets them convert to this function
  // pointer.
  auto puz = [](void (*change)(PuzFixture&)) {
    PuzFixture f = FarmPuz();
    change(f);
    return f.Bytes();
  };
  auto ipuz = [](void (*change)(Json&)) {
    Json f = FarmIpuz();
    change(f);
    return f.dump();
  };
  std::string damaged = FarmPuz().Bytes();
  // The header takes 0x34 = 52 bytes and the solution 169, so this is byte 224, the fourth cell of
  // the player's grid.
  damaged[0x34 + 169 + 3] = 'X';  // a player's cell, under the checksums
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"not square", puz([](PuzFixture& f) { f.rows.pop_back(); }), "13 cells wide and 12 high"},
      {"too small", puz([](PuzFixture& f) { f.rows = FarmRows('.', 12, 12); }), "12 x 12 cells"},
      {"too large", puz([](PuzFixture& f) { f.rows = FarmRows('.', 24, 24); }), "24 x 24 cells"},
      {"ipuz not square",
       IpuzFixture(FarmRows('#', 14, 13), {{1, "Pet"}, {3, "Ear"}}, {{1, "Milker"}, {2, "Toe"}}).dump(),
       "14 cells wide and 13 high"},
      {"ipuz too large",
       IpuzFixture(FarmRows('#', 25, 25), {{1, "Pet"}, {3, "Ear"}}, {{1, "Milker"}, {2, "Toe"}}).dump(),
       "25 x 25 cells"},
      {"scrambled", puz([](PuzFixture& f) { f.scrambled = 4; }), "scrambled"},
      {"checksum", damaged, "checksum is wrong"},
      {"a clue too few", puz([](PuzFixture& f) { f.clues.pop_back(); }), "it has 3 clues for the 4 words"},
      {"an ipuz clue too many", ipuz([](Json& f) {
         // The farm puzzle has two down words, numbered 1 and 2, so this clue is the third and
         // belongs to no word.
         f["clues"]["Down"].push_back({4, "More"});
       }),
       "it has 3 down clues for the 2 down words"},
      {"another ipuz kind", ipuz([](Json& f) { f["kind"] = {"http://ipuz.org/wordsearch#1"}; }),
       "another kind of puzzle"},
      {"text", "Across\n1 Pet\n", "it is neither an Across Lite .puz file nor an ipuz crossword"},
      {"a .Xwd file", FarmXwd(), "it is neither an Across Lite .puz file nor an ipuz crossword"},
      {"empty", "", "it is neither"},
  };
  for (const auto& c : cases) {
    // Every case goes under the same neutral name, so the format has to be told by the bytes.
    ScratchDir::WriteBytes("in.bin", c.bytes);
    const Result r = Import({"in.bin", "out.xwd"});
    EXPECT_EQ(r.status, 1) << c.what;
    const std::vector<std::string> lines = Lines(r.err);
    // A refusal gives exactly one line, without warnings about changes that were never made.
    ASSERT_EQ(lines.size(), 1u) << c.what << ": " << r.err;
    EXPECT_EQ(lines[0].rfind("error: cannot import in.bin: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.error), std::string::npos) << c.what << ": " << lines[0];
    EXPECT_FALSE(Exists("out.xwd")) << c.what;
  }
}

TEST_F(ExchangeCommandsTest, ExportThenImportGivesBackTheWordsAndClues) {
  // Across and down numbers interleave; a clue has a CP437 letter, another the
  // full 63 characters.
  std::string xwd = XwdHeader(15, "ROUND TRIP") +
                    XwdRecord('A', 1, 1, 3, "CAT",
                              "Pet \x81"
                              "ber") +
                    XwdRecord('A', 5, 1, 3, "DOG", "Other pet") + XwdRecord('A', 3, 3, 5, "EARLY", "Soon") +
                    XwdRecord('D', 1, 1, 3, "COW", "Milker") + XwdRecord('D', 3, 1, 3, "TOE", "Digit") +
                    XwdRecord('D', 7, 1, 3, "GAY", std::string(63, 'g'));
  // The words number CAT 1, TOE 2, DOG 3, GAY 4 and EARLY 5, so the across words are 1, 3, 5 and
  // the down words 1, 2, 4. The .puz form mixes them by number and the import has to sort them
  // apart again.
  ScratchDir::WriteBytes("trip.xwd", xwd);
  for (const char* middle : {"trip.puz", "trip.ipuz"}) {
    Result r = Export({"trip.xwd", middle});
    ASSERT_EQ(r.status, 0) << middle << ": " << r.err;
    // The second pass finds back.xwd from the first, so it needs --force.
    r = Import({"--force", middle, "back.xwd"});
    ASSERT_EQ(r.status, 0) << middle << ": " << r.err;
    // Nothing may be reported as changed: a clue of 63 characters just fits, and the CP437 letter
    // has a form in both formats.
    EXPECT_EQ(r.err, "");
    std::string title;
    int size = 0;
    // Compares decoded words and clues rather than raw bytes, so the two files may differ in other
    // parts of their records.
    EXPECT_EQ(Words(ScratchDir::ReadBytes("back.xwd"), &title, &size), Words(xwd)) << middle;
    EXPECT_EQ(title, "ROUND TRIP");
    EXPECT_EQ(size, 15);
  }
}

}  // namespace
}  // namespace lexigrid
