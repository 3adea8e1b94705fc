// Lexigrid's command line: help, version, the commands' table, usage errors, the
// puzzle to open and the name it is kept under, and the start-up that opens it.

#include "crossword/main/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/posix_file_system.h"
#include "crossword/main/main_menu.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "tests/support/captured_streams.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid {
namespace {

using testing::CommandResult;
using testing::RunCaptured;

using host::test_support::ScratchDir;
using Args = std::vector<std::string>;

// What a call wrote to its two streams.
struct Captured {
  std::string out, err;
};

// Adapts a call that returns nothing to RunCaptured, which wants an int back. The 0 carries no
// meaning and the captured status is dropped, so a test that cares about status must read it from
// what its own call stored.
template <typename Call>
Captured Capture(Call call) {
  const CommandResult result = RunCaptured([&](std::FILE* out, std::FILE* err) {
    call(out, err);
    return 0;
  });
  return Captured{result.out, result.err};
}

struct Outcome {
  CommandLine line;
  Captured text;
};

// The lambda writes outcome.line through a reference while the streams are captured, and the
// captured text is stored once it returns. One call thus gives a test both the parsed result and
// the exact output.
Outcome Dispatch(const Args& args) {
  Outcome outcome;
  outcome.text =
      Capture([&](std::FILE* out, std::FILE* err) { outcome.line = RunCommandLine(args, out, err); });
  return outcome;
}

std::string Usage() {
  return std::string(kUsageLine) + "\n";
}

// The n-th line (from 0) of a text, without its end.
std::string LineOf(const std::string& text, int n) {
  std::size_t at = 0;
  // Each round finds a line end and steps past it. For "ab\ncd\n" and n = 1, find gives 2 and at
  // becomes 3, the start of "cd". Running out of line ends leaves npos, which stops the loop.
  for (int i = 0; i < n && at != std::string::npos; ++i) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  // A line past the end and an empty line both come back as "", so a test that compares with ""
  // accepts either. With "ab\n" and n = 1, at is 3, equal to the size, and the answer is "".
  if (at == std::string::npos || at >= text.size()) return "";
  // When the last line has no line end, find gives npos and the huge count left after subtracting
  // is cut by substr to the rest of the text.
  return text.substr(at, text.find('\n', at) - at);
}

class CommandLineTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each gets its own scratch folder before its
  // body runs. The tests write and name files by relative paths and expect to find them in this
  // folder.
  ScratchDir dir;
};

TEST_F(CommandLineTest, UsageErrorsAndAnswers) {
  ScratchDir::WriteBytes("PUZZLE", testing::XwdHeader(15, "NO DOT"));
  struct Case {
    Args args;
    int status;
    std::string err;
  };
  // The rows also fix which complaint wins. A bad option is reported even after a good file name,
  // and a first word with no dot is taken for a command even when a file follows. An empty second
  // argument still counts as a second file. Errors inside check quote its own usage line, while
  // the unreadable file in the last row gives status 2 with no usage line.
  const std::vector<Case> cases = {
      {{"--version"}, 0, ""},
      {{"--version", "now"}, 2, "error: unexpected argument \"now\"\n" + Usage()},
      {{"--help", "chek"}, 2, "error: unknown command \"chek\"\n" + Usage()},
      {{"--help", "check", "more"}, 2, "error: unexpected argument \"more\"\n" + Usage()},
      {{"chek"}, 2, "error: unknown command \"chek\"\n" + Usage()},
      {{"chek", "puzzle.xwd"}, 2, "error: unknown command \"chek\"\n" + Usage()},
      {{"--verbose"}, 2, "error: unknown option \"--verbose\"\n" + Usage()},
      {{"-h"}, 2, "error: unknown option \"-h\"\n" + Usage()},
      {{"puzzle.xwd", "--verbose"}, 2, "error: unknown option \"--verbose\"\n" + Usage()},
      {{"one.xwd", ""}, 2, "error: more than one puzzle file: \"\"\n" + Usage()},
      {{"one.xwd", "two.xwd"}, 2, "error: more than one puzzle file: \"two.xwd\"\n" + Usage()},
      {{"--"}, 2, "error: no puzzle file named after \"--\"\n" + Usage()},
      {{"check"}, 2, "error: no puzzle file named\nUsage: lexigrid check PUZZLE.XWD\n"},
      {{"check", "--verbose", "puzzle.xwd"},
       2,
       "error: unknown option \"--verbose\"\nUsage: lexigrid check PUZZLE.XWD\n"},
      // Past "--" a "--help" is a file name like any other.
      {{"check", "--", "--help"}, 2, "error: cannot read --help: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& arg : c.args) name += arg + " ";
    SCOPED_TRACE(name);
    const Outcome outcome = Dispatch(c.args);
    EXPECT_FALSE(outcome.line.interactive);
    EXPECT_EQ(outcome.line.status, c.status);
    EXPECT_EQ(outcome.text.err, c.err);
  }
  // The loop above compares stderr and status alone, so the text that --version sends to stdout is
  // checked here.
  EXPECT_EQ(Dispatch({"--version"}).text.out, "Lexigrid " + std::string(kVersionLabel) + "\n");
}

TEST_F(CommandLineTest, InteractiveWithOrWithoutAPuzzle) {
  ScratchDir::WriteBytes("PUZZLE", testing::XwdHeader(15, "NO DOT"));
  struct Case {
    Args args;
    // Empty means that no puzzle was named. An empty argument must give this too, not a puzzle
    // whose path is "".
    std::optional<std::string> puzzle;
  };
  // An empty argument is skipped when it comes first, so "" followed by weekend.xwd opens the
  // latter. A dot, a slash or an existing file of that name makes a word a path instead of a
  // command, and after "--" even check is a file.
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{""}, std::nullopt},
      {{"", "weekend.xwd"}, "weekend.xwd"},
      {{"weekend.xwd"}, "weekend.xwd"},  // read, and found missing, by the caller
      {{"folder/weekend"}, "folder/weekend"},
      {{"PUZZLE"}, "PUZZLE"},  // a file, though it looks like a command
      {{"--", "-odd.xwd"}, "-odd.xwd"},
      {{"--", "check"}, "check"},
  };
  for (const Case& c : cases) {
    // back() may not be called on an empty vector, so the row without arguments needs a label of
    // its own.
    SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.back());
    const Outcome outcome = Dispatch(c.args);
    EXPECT_TRUE(outcome.line.interactive);
    EXPECT_EQ(outcome.line.puzzle, c.puzzle);
    EXPECT_EQ(outcome.text.out, "");
    EXPECT_EQ(outcome.text.err, "");
  }
}

TEST_F(CommandLineTest, HelpListsEveryCommandWithAnExample) {
  const Outcome outcome = Dispatch({"--help"});
  EXPECT_EQ(outcome.line.status, 0);
  EXPECT_EQ(outcome.text.err, "");
  const std::string& help = outcome.text.out;
  EXPECT_EQ(LineOf(help, 0), "Usage: lexigrid [PUZZLE.XWD]");
  std::vector<std::string> names;
  // Walking the table itself means that a new command is held to the same help layout without a
  // change here. The list of names after the loop does need the new name, in its place in the
  // order.
  for (const CommandEntry& c : CommandTable()) {
    names.push_back(std::string(c.name));
    // The line end and two spaces before the name, and the space after it, tie the match to the
    // start of a table row, so a mention of the word in running text does not count.
    EXPECT_NE(help.find("\n  " + std::string(c.name) + " "), std::string::npos) << c.name;
    EXPECT_NE(help.find(std::string(c.example) + "\n"), std::string::npos) << c.name;
    EXPECT_TRUE(c.example.starts_with("lexigrid " + std::string(c.name) + " ")) << c.example;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"check", "export", "import", "print", "pdf", "words", "fill",
                                             "grid", "compose"}));
  EXPECT_NE(help.find("--version"), std::string::npos);
  // Measures each line in bytes without its line end, so 80 passes and 81 fails. The step to end +
  // 1 relies on the last line having a line end as well, which is what brings at to help.size()
  // and ends the loop.
  for (std::size_t at = 0; at < help.size();) {
    const std::size_t end = help.find('\n', at);
    EXPECT_LE(end - at, 80u) << help.substr(at, end - at);
    at = end + 1;
  }
}

// Each command's --help starts with the very usage line its own usage errors
// give, wherever --help stands among its arguments, and nothing else runs.
TEST_F(CommandLineTest, CommandHelpMatchesTheCommandsUsage) {
  for (const CommandEntry& c : CommandTable()) {
    SCOPED_TRACE(c.name);
    const std::string name(c.name);
    const Outcome help = Dispatch({name, "--help"});
    EXPECT_EQ(help.line.status, 0);
    EXPECT_EQ(help.text.err, "");
    EXPECT_EQ(LineOf(help.text.out, 0), c.usage);
    EXPECT_NE(help.text.out.find("Example: " + std::string(c.example) + "\n"), std::string::npos);
    // No some.xwd was written, so getting the same help shows that the request for help is
    // answered without reading the file.
    EXPECT_EQ(Dispatch({name, "some.xwd", "--help"}).text.out, help.text.out);
    EXPECT_EQ(Dispatch({"--help", name}).text.out, help.text.out);

    // No arguments at all: a usage error of the command's own.
    const Outcome bare = Dispatch({name});
    EXPECT_EQ(bare.line.status, 2);
    EXPECT_EQ(bare.text.out, "");
    EXPECT_TRUE(LineOf(bare.text.err, 0).starts_with("error: ")) << bare.text.err;
    EXPECT_EQ(LineOf(bare.text.err, 1), c.usage);
    // Nothing may follow the usage line: the error and the usage are the whole message.
    EXPECT_EQ(LineOf(bare.text.err, 2), "");

    // The unknown option stands before two file names. The first line may differ from command to
    // command, so the check is on the status and on the usage line below it.
    const Outcome unknown = Dispatch({name, "--verbose", "a.xwd", "b.xwd"});
    EXPECT_EQ(unknown.line.status, 2);
    EXPECT_EQ(LineOf(unknown.text.err, 1), c.usage);
  }
}

TEST_F(CommandLineTest, NameKeptForAnOpenedPuzzle) {
  host::PosixFileSystem files;
  // 60 letters and the 4 of ".xwd" make 64, one more than the 63 characters the program can keep.
  const std::string longName = std::string(60, 'n') + ".xwd";                     // 64 characters
  const std::string absolute = dir.Path() + "/" + std::string(56, 'a') + ".xwd";  // 60 from here
  // Both folders must exist before the files inside them are written. The standard library does
  // not expand "~", so this makes a plain folder of that name in the scratch folder.
  std::filesystem::create_directories("sub");
  std::filesystem::create_directories("~");
  for (const std::string& file :
       {std::string("puzzle.xwd"), std::string("sub/Mixed.XWD"), std::string("caf\xC3\xA9.xwd"),
        std::string("snow\xE2\x98\x83.xwd"), std::string("back\\slash.xwd"), std::string("~/home.xwd"),
        std::string("\xFF.xwd"), longName, absolute})
    ScratchDir::WriteBytes(file, testing::XwdHeader(15, "T"));
  // Guards the premise of the absolute row: were the full path short enough to keep, shortening it
  // to a name relative to the working folder would not be exercised.
  ASSERT_GT(absolute.size(), kMaxPathChars);

  struct Case {
    std::string path, name;
  };
  // Each file named here exists, so an empty result is due to the name and not to a missing file.
  // The 11 in the last row is the slash plus the 10 characters of puzzle.xwd. Whether the full
  // path fits depends on where the scratch folder lies, so the row works out its expected name
  // from that length.
  const std::vector<Case> cases = {
      {"puzzle.xwd", "puzzle.xwd"},
      {"sub/Mixed.XWD", "sub/Mixed.XWD"},
      {"caf\xC3\xA9.xwd", "caf\x82.xwd"},  // é is 0x82 in the PC's character set
      {"snow\xE2\x98\x83.xwd", ""},        // no snowman there
      {"back\\slash.xwd", ""},             // the file layer would take "\" for a folder
      {"~/home.xwd", ""},                  // and "~/" for the home folder
      {"\xFF.xwd", ""},                    // not UTF-8
      {longName, ""},
      {absolute, absolute.substr(dir.Path().size() + 1)},  // from the working folder
      {dir.Path() + "/puzzle.xwd",
       dir.Path().size() + 11 <= kMaxPathChars ? dir.Path() + "/puzzle.xwd" : "puzzle.xwd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PuzzleFileName(c.path, files), c.name);
  }
}

TEST_F(CommandLineTest, StartPuzzleIsReadFirst) {
  host::PosixFileSystem files;
  const std::string puzzle =
      testing::XwdHeader(15, "OPENED") + testing::XwdRecord('A', 1, 1, 3, "CAT", "Pet");
  ScratchDir::WriteBytes("opened.xwd", puzzle);
  ScratchDir::WriteBytes("short.xwd", std::string(95, 'A'));
  const std::string longName = std::string(60, 'n') + ".xwd";
  ScratchDir::WriteBytes(longName, puzzle);

  struct Case {
    std::string path;
    bool read;
    std::string fileName, err;
  };
  // A name that cannot be kept is no reason to refuse the puzzle. The last row still reads it, but
  // leaves fileName empty and warns, while a missing or malformed file makes the read fail.
  const std::vector<Case> cases = {
      {"opened.xwd", true, "opened.xwd", ""},
      {"missing.xwd", false, "", "error: cannot read missing.xwd: No such file or directory\n"},
      {"short.xwd", false, "", "File empty or of incorrect type.\n"},
      {longName, true, "",
       "warning: " + longName +
           ": the program cannot keep this name (at most 63 characters of the PC's character set, no "
           "\"\\\"); "
           "S will ask for a name to save under\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Made anew for each row, so a puzzle loaded by an earlier row cannot satisfy the checks of a
    // later one.
    StartPuzzle start;
    bool read = false;
    const Captured text =
        Capture([&](std::FILE*, std::FILE* err) { read = ReadStartPuzzle(c.path, files, start, err); });
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(text.err, c.err);
    if (c.read) {
      // Loaded already, for start-up to take over.
      EXPECT_EQ(start.loaded.Title, "OPENED");
      // Must be an ASSERT, as the next line dereferences the pointer.
      ASSERT_NE(start.loaded.AcrossList.Find(1, 1), nullptr);
      EXPECT_EQ(start.loaded.AcrossList.Find(1, 1)->WordText(), "CAT");
      EXPECT_EQ(start.fileName, c.fileName);
    }
  }
}

// The start-up with a puzzle from the command line, on the scripted terminal.
class OpenAtStartTest : public testing::LexigridRun {
 protected:
  // Runs a session that opens `start`, to the keys given.
  bool RunOpening(StartPuzzle& start) {
    session = std::make_unique<Session>(terminal, *fileSystem, settings, printer);
    // The session holds a pointer to start, so the caller's object has to live until RunSession
    // returns.
    session->OpenAtStart = &start;
    // Running out of scripted keys throws. Caught here, it becomes a test failure and a false
    // result, and the callers' ASSERT_TRUE then stops before looking at a session that did not
    // finish.
    try {
      exitStatus = RunSession(*session);
    } catch (const host::ScriptExhausted& e) {
      ADD_FAILURE() << e.what();
      return false;
    }
    return true;
  }
  // A puzzle named on the command line, loaded as ReadStartPuzzle loads it.
  static StartPuzzle Loaded(const std::string& bytes, const std::string& fileName) {
    StartPuzzle start;
    // An ASSERT would return without a value, which does not compile in a function that returns
    // StartPuzzle.
    EXPECT_TRUE(PuzzleFromBytes(bytes, start.loaded).Loaded());
    start.fileName = fileName;
    return start;
  }
  // The next start would reload this file quietly.
  void StoreLastPuzzle(const std::string& fileName, std::int16_t size) {
    PuzzleState stored;
    stored.FileName = fileName;
    stored.Title = "LAST ONE";
    stored.Size = size;
    // Has to be set before RunOpening, which hands settings to the session it creates.
    settings.stored = EncodeStateBlock(stored);
  }
};

TEST_F(OpenAtStartTest, OpensInPlaceOfTheLastPuzzle) {
  // The last puzzle is there to be read and differs in title and size (17 against 15), so the
  // checks below can tell which of the two was opened.
  ScratchDir::WriteBytes("LAST.XWD", testing::XwdHeader(17, "LAST ONE"));
  StoreLastPuzzle("LAST.XWD", 17);
  StartPuzzle start =
      Loaded(testing::XwdHeader(15, "OPENED") + testing::XwdRecord('A', 1, 1, 3, "CAT", "Pet"),
             "puzzles/opened.xwd");
  PastBanner();
  terminal.Key('x');
  ASSERT_TRUE(RunOpening(start));
  EXPECT_EQ(session->state.Title, "OPENED");
  EXPECT_EQ(session->state.Size, 15);
  EXPECT_EQ(session->state.FileName, "puzzles/opened.xwd");
  EXPECT_FALSE(session->state.Modified);
  ASSERT_NE(session->state.AcrossList.Find(1, 1), nullptr);
  EXPECT_EQ(session->state.AcrossList.Find(1, 1)->WordText(), "CAT");
  // Cuts a window of 20 columns from column 22, padding included. The file row below shows the
  // bare name in capitals, though the state keeps the folder and the case as given.
  EXPECT_EQ(Row(Wait(1), 4).substr(22, 20), "  Puzzle:  OPENED   ");
  EXPECT_EQ(Row(Wait(1), 5).substr(22, 22), "  File:    OPENED.XWD ");
  // The quit stores it as the puzzle to reload next time.
  PuzzleState stored;
  DecodeStateBlock(*settings.stored, stored);
  EXPECT_EQ(stored.FileName, "puzzles/opened.xwd");
}

TEST_F(OpenAtStartTest, WithoutHeaderOrName) {
  StoreLastPuzzle("LAST.XWD", 17);
  // With no header record the bytes bring neither title nor size. The title and file name must
  // come out empty instead of being taken from the stored last puzzle, while its size of 17
  // remains.
  StartPuzzle start = Loaded(testing::XwdRecord('A', 1, 1, 3, "CAT", "Pet"), "");
  PastBanner();
  terminal.Key('x');
  ASSERT_TRUE(RunOpening(start));
  EXPECT_EQ(session->state.Title, "");
  EXPECT_EQ(session->state.Size, 17);  // the size stays as stored
  EXPECT_EQ(session->state.FileName, "");
  EXPECT_NE(session->state.AcrossList.Find(1, 1), nullptr);
}

}  // namespace
}  // namespace lexigrid
