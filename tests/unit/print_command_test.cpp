// `lexigrid print` on its own: the outputs and their order, print file and
// standard output alike, the printer type from --printer or the stored
// settings (which are never written), the jobs on the printer device and
// their kinds, usage errors and failures.  That the bytes are those of the
// interactive program is the scenario test's part (batch_print_test.cpp).

#include "crossword/commands/print_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/printer_device.h"
#include "common/settings_store.h"
#include "crossword/commands/commands.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_check.h"
#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/captured_streams.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

using host::test_support::ScratchDir;

// Size 13: three across words, two down words, one move-list entry; a clue
// with e acute (0x82) of code page 437.
std::string FixtureXwd() {
  return XwdHeader(13, "Print Test") + XwdRecord('A', 1, 1, 3, "CAT", "Pet that purrs") +
         XwdRecord('A', 1, 3, 4, "WIPE", "") + XwdRecord('A', 2, 5, 5, "RIVER", "It runs to the sea") +
         XwdRecord('D', 1, 1, 3, "COW", "Caf\x82 au lait source") + XwdRecord('D', 4, 5, 3, "VAN", "Lorry") +
         XwdRecord('M', 7, 0, 5, "ORBIT", "Path round a star");
}

// A settings store that only answers; a test fails if it is written.
class ReadOnlySettings : public host::SettingsStore {
 public:
  std::optional<std::string> stored;
  std::optional<std::string> Load() override { return stored; }
  bool Save(const std::string&) override {
    ADD_FAILURE() << "the settings were written";
    return false;
  }
};

std::string StoredPrinter(int printer) {
  PuzzleState state;
  state.Printer = static_cast<std::uint8_t>(printer);
  return EncodeStateBlock(state);
}

using Result = CommandResult;

class PrintCommandTest : public ::testing::Test {
 protected:
  PrintCommandTest() { ScratchDir::WriteBytes("puzzle.xwd", FixtureXwd()); }

  Result Print(const CommandArgs& args) {
    return RunCaptured(
        [&](std::FILE* out, std::FILE* err) { return PrintCommand(args, out, err, printer, settings); });
  }
  // With a standard output of the test's own (one that fails, say).
  Result Print(const CommandArgs& args, std::FILE* out) {
    return RunCaptured(
        [&](std::FILE*, std::FILE* err) { return PrintCommand(args, out, err, printer, settings); });
  }
  // The print file of one run with these arguments (after "puzzle.xwd").
  std::string File(CommandArgs args) {
    args.insert(args.begin(), "puzzle.xwd");
    args.insert(args.end(), {"-o", "out.prn"});
    const Result r = Print(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    std::string bytes = ScratchDir::ReadBytes("out.prn");
    std::filesystem::remove("out.prn");
    return bytes;
  }

  ScratchDir dir;
  host::MemoryPrinter printer;
  ReadOnlySettings settings;
};

TEST_F(PrintCommandTest, OutputsFollowOneAnotherInTheOrderGiven) {
  const std::string blank = File({"--output", "blank"});
  const std::string solution = File({"--output", "solution"});
  const std::string clues = File({"--output", "clues"});
  const std::string words = File({"--output", "words"});
  // Four different outputs, each ending with its form feed.
  for (const std::string* bytes : {&blank, &solution, &clues, &words}) {
    ASSERT_FALSE(bytes->empty());
    EXPECT_EQ(bytes->find('\x0C'), bytes->size() - 1);
  }
  EXPECT_NE(blank, solution);
  EXPECT_NE(solution.find(" C "), std::string::npos) << "the completed blank has the letters";
  EXPECT_EQ(blank.find(" C "), std::string::npos);
  EXPECT_NE(clues.find("   1: Pet that purrs\r\n"), std::string::npos);
  EXPECT_NE(words.find(" 7  0 ORBIT: Path round a star\r\n"), std::string::npos);

  EXPECT_EQ(File({}), blank + clues) << "the puzzle blank and the clues unless told";
  EXPECT_EQ(File({"--output", "words", "--output=blank", "--output", "clues", "--output", "words"}),
            words + blank + clues + words);
  EXPECT_EQ(File({"--output", "solution", "--output", "blank"}), solution + blank);

  // Standard output takes the same bytes for "-", and the options may come
  // before the puzzle's name.
  const Result r = Print({"--output", "clues", "-o", "-", "--output", "solution", "puzzle.xwd"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, clues + solution);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Print({"puzzle.xwd", "-o-"}).out, blank + clues);
  EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(PrintCommandTest, ThePrinterTypeIsTheStoredOneUnlessNamed) {
  const std::vector<std::string> names = {"draft", "ibm-small", "ibm-large", "hpl-small", "hpl-large"};
  std::vector<std::string> named;
  for (const std::string& name : names) named.push_back(File({"--printer", name, "--output", "blank"}));
  // Five layouts, the draft one without a command byte.
  for (std::size_t i = 0; i < named.size(); ++i)
    for (std::size_t j = i + 1; j < named.size(); ++j) EXPECT_NE(named[i], named[j]) << names[i] << names[j];
  EXPECT_EQ(named[0].find('\x1B'), std::string::npos);

  // No settings stored: draft.
  EXPECT_EQ(File({"--output", "blank"}), named[0]);
  for (int stored = 0; stored < 5; ++stored) {
    settings.stored = StoredPrinter(stored);
    EXPECT_EQ(File({"--output", "blank"}), named[static_cast<std::size_t>(stored)]) << "stored " << stored;
    // A named printer wins over the stored one.
    EXPECT_EQ(File({"--output", "blank", "--printer=" + names[4 - static_cast<std::size_t>(stored)]}),
              named[4 - static_cast<std::size_t>(stored)]);
  }
  // A damaged block gives the fresh value of its printer field: draft.
  settings.stored = std::string(227, '\xFF');
  EXPECT_EQ(File({"--output", "blank"}), named[0]);
  // The clue lists and the word lists are the same for every printer.
  settings.stored = StoredPrinter(3);
  EXPECT_EQ(File({"--output", "clues", "--output", "words"}),
            File({"--output", "clues", "--output", "words", "--printer", "draft"}));
}

TEST_F(PrintCommandTest, ThePrinterDeviceGetsOneJobPerOutputOfItsKind) {
  const CommandArgs all = {"--output", "blank", "--output", "solution",
                           "--output", "clues", "--output", "words"};
  for (int type = 0; type < 5; ++type) {
    settings.stored = StoredPrinter(type);
    printer.jobs.clear();
    CommandArgs args = all;
    args.insert(args.begin(), "puzzle.xwd");
    const Result r = Print(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(printer.jobs.size(), 4u);
    // The blanks of the printer languages are raw, everything else text.
    const host::PrintKind blanks = type == 0 ? host::PrintKind::kText : host::PrintKind::kRaw;
    const std::vector<host::PrintKind> kinds = {blanks, blanks, host::PrintKind::kText,
                                                host::PrintKind::kText};
    const std::vector<std::string> outputs = {"blank", "solution", "clues", "words"};
    for (std::size_t i = 0; i < 4; ++i) {
      const host::MemoryPrinter::Job& job = printer.jobs[i];
      EXPECT_TRUE(job.kind == kinds[i]) << "printer " << type << ", " << outputs[i];
      // A print file holds what the printer is sent.
      EXPECT_EQ(job.bytes, File({"--output", outputs[i]})) << "printer " << type << ", " << outputs[i];
    }
  }
  // The default outputs: two jobs.
  printer.jobs.clear();
  EXPECT_EQ(Print({"puzzle.xwd"}).status, 0);
  EXPECT_EQ(printer.jobs.size(), 2u);
}

TEST_F(PrintCommandTest, UsageErrors) {
  const std::vector<CommandArgs> cases = {
      {},
      {"--output", "blank"},
      {"puzzle.xwd", "other.xwd"},
      {"puzzle.xwd", "--output"},
      {"puzzle.xwd", "--output", "grid"},
      {"puzzle.xwd", "--printer", "laser"},
      {"puzzle.xwd", "--printer", "draft", "--printer", "draft"},
      {"puzzle.xwd", "-o"},
      {"puzzle.xwd", "-o", ""},
      {"puzzle.xwd", "-o", "a", "-o", "b"},
      {"puzzle.xwd", "--copies", "2"},
      {"puzzle.xwd", "-x"},
  };
  for (const CommandArgs& args : cases) {
    std::string shown;
    for (const std::string& a : args) shown += " " + a;
    const Result r = Print(args);
    EXPECT_EQ(r.status, 2) << shown;
    ASSERT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << shown << ": " << r.err;
    EXPECT_TRUE(r.err.starts_with("error: ")) << r.err;
    EXPECT_NE(r.err.find("\nUsage: lexigrid print PUZZLE.XWD"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(printer.jobs.empty());
  EXPECT_FALSE(std::filesystem::exists("a"));
}

TEST_F(PrintCommandTest, FailuresAreOneLine) {
  ScratchDir::WriteBytes("empty.xwd", "");
  ScratchDir::WriteBytes("old.prn", "old");
  struct Case {
    CommandArgs args;
    std::string problem;
    int status = 1;
  };
  const std::vector<Case> cases = {
      {{"missing.xwd", "-o", "old.prn"}, "error: cannot read missing.xwd: No such file or directory\n"},
      {{"empty.xwd", "-o", "old.prn"},
       "error: not a Lexigrid puzzle: empty.xwd: it holds no whole record of 96 bytes\n",
       2},
      {{"puzzle.xwd", "-o", "no/folder/out.prn"},
       "error: cannot write no/folder/out.prn: No such file or directory\n"},
      {{"puzzle.xwd", "-o", "home"}, "error: cannot write home: Is a directory\n"},
  };
  for (const Case& c : cases) {
    const Result r = Print(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.err, c.problem);
  }
  EXPECT_EQ(ScratchDir::ReadBytes("old.prn"), "old");
  EXPECT_TRUE(printer.jobs.empty());

  // A printer that fails: the first job's failure ends the run.
  printer.failWith = host::kDosDeviceError;
  Result r = Print({"puzzle.xwd", "--output", "clues", "--output", "blank"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error: cannot print the clue lists: Device write fault\n");
  // The spooler's own complaint, where it gave one, in place of the error
  // number's words, in UTF-8.
  printer.failureReason = "lp: Error - no caf\x82 destination";
  r = Print({"puzzle.xwd", "--output", "blank"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error: cannot print the puzzle blank: lp: Error - no caf\xC3\xA9 destination\n");
  printer.failureReason.clear();

  // Standard output that takes nothing.
  std::FILE* closedForWriting = std::fopen("/dev/null", "r");
  ASSERT_NE(closedForWriting, nullptr);
  r = Print({"puzzle.xwd", "-o", "-"}, closedForWriting);
  std::fclose(closedForWriting);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error: cannot write to standard output\n");
}

// AB and CD (records: kind, column, row, ...) touch end to end in row 1, a
// run that is no word: an error of the check.
// EF has no clue: one of its warnings.
std::string FlawedXwd() {
  return XwdHeader(13, "Flawed") + XwdRecord('A', 1, 1, 2, "AB", "First") +
         XwdRecord('A', 3, 1, 2, "CD", "Second") + XwdRecord('A', 1, 5, 2, "EF", "");
}

// The check's findings for the puzzle in `xwd`: its errors as the lines the
// commands warn with, and its warnings' texts.
std::pair<std::string, std::vector<std::string>> CheckOf(const std::string& xwd) {
  PuzzleState state;
  EXPECT_TRUE(PuzzleFromBytes(xwd, state).Loaded());
  std::string errors;
  std::vector<std::string> warnings;
  for (const CheckFinding& f : CheckPuzzle(state)) {
    if (f.error) {
      errors += "warning: " + f.text + "\n";
    } else {
      warnings.push_back(f.text);
    }
  }
  return {errors, warnings};
}

TEST_F(PrintCommandTest, ThePuzzlesCheckErrorsWarnAndThePrintGoesOn) {
  ScratchDir::WriteBytes("puzzle.xwd", FlawedXwd());
  const auto [errors, warnings] = CheckOf(FlawedXwd());
  ASSERT_FALSE(errors.empty()) << "the fixture has lost its error";
  ASSERT_FALSE(warnings.empty()) << "the fixture has lost its warning";

  const Result r = Print({"puzzle.xwd", "--output", "clues", "-o", "-"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, errors) << "each error once, as a warning, and none of the warnings";
  EXPECT_NE(r.out.find("   2: Second\r\n   3: \r\n"), std::string::npos);
  // The same to the printer.
  EXPECT_EQ(Print({"puzzle.xwd"}).err, errors);
  EXPECT_EQ(printer.jobs.size(), 2u);
}

}  // namespace
}  // namespace lexigrid::testing
