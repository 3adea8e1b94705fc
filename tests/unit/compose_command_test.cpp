// `lexigrid compose` on the command line: what it takes, its usage errors, and
// the drafts it opens before the screen.
#include <gtest/gtest.h>

#include "common/posix_file_system.h"
#include "crossword/main/command_line.h"
#include "tests/support/captured_streams.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::compose {
namespace {

using host::test_support::ScratchDir;

TEST(ComposeCommand, UsageErrors) {
  ScratchDir dir;
  // The row that gives --size for old.ipuz needs this file to exist, since the complaint is that
  // --size would start a puzzle where one already is.
  ScratchDir::WriteBytes("old.ipuz", "{}");
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  // The allowed sizes depend on the file's extension, and 2 and 12 each lie one below their lower
  // bound. "15x" is refused whole although its digits are in range. A --size with nothing after it
  // is reported as lacking a value, before any talk of a file.
  const Case cases[] = {
      {{}, "error: no puzzle file named"},
      {{"a.txt"}, "error: \"a.txt\" is neither an .ipuz nor an .xwd file"},
      {{"--size"}, "error: \"--size\" needs a value"},
      {{"--size", "2", "a.ipuz"}, "error: the size of an ipuz file is 3 to 23, not \"2\""},
      {{"--size", "12", "a.xwd"}, "error: the size of a puzzle file is 13 to 23, not \"12\""},
      {{"--size", "15x", "a.xwd"}, "error: the size of a puzzle file is 13 to 23, not \"15x\""},
      {{"--size", "5", "old.ipuz"}, "error: \"old.ipuz\" exists; --size starts a new puzzle"},
      {{"--colour", "a.ipuz"}, "error: unknown option \"--colour\""},
      {{"a.ipuz", "b.ipuz"}, "error: unexpected argument \"b.ipuz\""},
      {{"--min-score", "high", "a.ipuz"}, "error: --min-score takes a whole number, not \"high\""},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.problem);
    std::vector<std::string> args{"compose"};
    args.insert(args.end(), t.args.begin(), t.args.end());
    CommandLine line;
    const auto text = lexigrid::testing::RunCaptured([&](std::FILE* out, std::FILE* err) {
      line = RunCommandLine(args, out, err);
      return line.status;
    });
    EXPECT_EQ(line.status, 2);
    // An empty request together with interactive false leaves the caller nothing to open, so a
    // usage error cannot end up on the screen.
    EXPECT_FALSE(line.compose);
    EXPECT_FALSE(line.interactive);
    EXPECT_EQ(text.err, t.problem + "\n" + std::string(kComposeUsage) + "\n");
    EXPECT_EQ(text.out, "");
  }
}

TEST(ComposeCommand, RequestsForTheScreen) {
  ScratchDir dir;
  CommandLine line;
  lexigrid::testing::RunCaptured([&](std::FILE* out, std::FILE* err) {
    // Neither mine.txt nor -odd.ipuz exists, yet the request succeeds: parsing records the names,
    // and reading the draft is left to OpenDraft. The "--" lets a name start with a dash.
    line = RunCommandLine({"compose", "--list", "mine.txt", "--size", "7", "--", "-odd.ipuz"}, out, err);
    return line.status;
  });
  // Stops the test when there is no request, because the checks below dereference it.
  ASSERT_TRUE(line.compose);
  EXPECT_EQ(line.status, 0);
  EXPECT_EQ(line.compose->path, "-odd.ipuz");
  EXPECT_EQ(line.compose->size, 7);
  EXPECT_EQ(line.compose->list.path, "mine.txt");
}

TEST(ComposeCommand, OpensEachKindOfFileOrSaysWhyNot) {
  ScratchDir dir;
  host::PosixFileSystem files;
  // CAT and DOG start on the same cell and want C and D there, so this puzzle contradicts itself
  // at row 1, column 1.
  ScratchDir::WriteBytes("good.xwd", lexigrid::testing::XwdHeader(13, "T") +
                                         lexigrid::testing::XwdRecord('A', 1, 1, 3, "CAT", "") +
                                         lexigrid::testing::XwdRecord('D', 1, 1, 3, "DOG", ""));
  ScratchDir::WriteBytes("bad.ipuz", "{\"kind\": 3}");
  ScratchDir::WriteBytes("good.ipuz", R"({"kind": ["http://ipuz.org/crossword#1"],
      "dimensions": {"width": 3, "height": 3}, "puzzle": [[0,0,0],[0,"#",0],[0,0,0]]})");
  // A draft never saved, kept when its terminal closed.
  ScratchDir::WriteBytes("lost.save.ipuz", "{}");
  struct Case {
    ComposeRequest request;
    bool opens;
    std::string err;   // the first line
    std::string also;  // a line further down
  };
  // Size 0 stands for no --size, so such a row must find its file, while 5 starts new.ipuz without
  // one. For the names that cannot be read, the hint differs: it points to --size, or to the kept
  // copy when there is one.
  const Case cases[] = {
      {{"new.ipuz", 5, {}}, true, "", ""},
      {{"good.ipuz", 0, {}}, true, "", ""},
      {{"bad.ipuz", 0, {}}, false, "error: bad.ipuz: it is not an ipuz crossword", ""},
      {{"good.xwd", 0, {}}, false, "error: row 1, column 1: ", ""},
      {{"missing.ipuz", 0, {}},
       false,
       "error: cannot read missing.ipuz: ",
       "\n(--size N starts a new puzzle)\n"},
      {{"lost.ipuz", 0, {}},
       false,
       "error: cannot read lost.ipuz: ",
       "\n(unsaved work was kept in lost.save.ipuz: lexigrid compose lost.save.ipuz opens it)\n"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.request.path);
    DraftGrid grid;
    DraftDocument doc;
    std::string name;
    bool opened = false;
    const std::string err = lexigrid::testing::RunCaptured([&](std::FILE*, std::FILE* e) {
                              opened = OpenDraft(t.request, files, grid, doc, name, e);
                              return 0;
                            }).err;
    EXPECT_EQ(opened, t.opens);
    // Compares the beginning alone, because the rest of the message varies, such as the system's
    // reason for a failed read. An empty t.err or t.also matches any text, so rows that open are
    // held to a silent stderr further down.
    EXPECT_EQ(err.substr(0, t.err.size()), t.err) << err;
    EXPECT_NE(err.find(t.also), std::string::npos) << err;
    // lost.save.ipuz lies in the same folder, so this checks that kept work is offered for its own
    // draft and not for another missing name.
    if (t.request.path == "missing.ipuz") {
      EXPECT_EQ(err.find("unsaved work"), std::string::npos) << err;
    }
    if (t.opens) {
      EXPECT_EQ(name, t.request.path);
      EXPECT_EQ(err, "");
    }
  }
}

}  // namespace
}  // namespace lexigrid::compose
