// `lexigrid print` against the interactive program: for every printer type,
// the print files that the output menu (P, then 1, 2 or 3 into a file) and the
// word lists (W, copied to a file) write hold exactly the bytes the command
// writes with -o, and the jobs both send to the printer device are the same
// jobs of the same kinds.

#include <string>
#include <vector>

#include "common/printer_device.h"
#include "common/settings_store.h"
#include "crossword/commands/commands.h"
#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

using host::test_support::ScratchDir;

struct Fixture {
  const char* name;
  std::string xwd;
  int listingPauses;  // keys for the pauses of the word lists on the screen
};

// Size 13 (records: kind, column, row, length, word, clue) with words that share start cells, a word without
// a clue, clues with code page 437 letters and a move list.
Fixture SmallPuzzle() {
  return {"small",
          XwdHeader(13, "Batch \x82t\x82") + XwdRecord('A', 1, 1, 3, "CAT", "Pet that purrs") +
              XwdRecord('D', 1, 1, 3, "COW", "Farm animal") + XwdRecord('D', 3, 1, 3, "TOP", "Summit") +
              XwdRecord('A', 1, 3, 4, "WIPE", "") + XwdRecord('A', 2, 5, 5, "RIVER", "Flows to the sea") +
              XwdRecord('D', 4, 5, 3, "VAN",
                        "Stra\xe1"
                        "e vehicle") +
              XwdRecord('A', 11, 13, 3, "ZIG", "Zag") + XwdRecord('M', 7, 0, 5, "ORBIT", "Path round a star"),
          0};
}

// Size 23 with 113 numbered cells (three-digit numbers in the blank), clue
// lists and word lists that run over several pages: words of two letters, each
// apart from the others, across in the rows and columns 1, 4, ..., 22 and down
// from the rows 2, 5, ..., 20 in the columns 3, 6, ..., 21.
Fixture CrowdedPuzzle() {
  std::string xwd = XwdHeader(23, "CROWDED");
  int k = 0;
  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col <= 23; ++col) {
      const char kind = row % 3 == 1 && col % 3 == 1               ? 'A'
                        : row % 3 == 2 && row < 23 && col % 3 == 0 ? 'D'
                                                                   : 0;
      if (kind != 0) xwd += XwdRecord(kind, col, row, 2, "AB", "Clue " + std::to_string(++k));
    }
  }
  return {"crowded", xwd, 12};
}

class BatchPrintTest : public LexigridRun, public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  Fixture Puzzle() const { return std::get<0>(GetParam()) == 0 ? SmallPuzzle() : CrowdedPuzzle(); }
  int PrinterType() const { return std::get<1>(GetParam()); }

  // The next start reloads the puzzle with the printer type stored; the
  // script begins at the main menu.
  void StartWith(const Fixture& f) {
    ScratchDir::WriteBytes("PUZ.XWD", f.xwd);
    PuzzleState stored;
    stored.FileName = "PUZ.XWD";
    stored.Printer = static_cast<std::uint8_t>(PrinterType());
    settings.stored = EncodeStateBlock(stored);
    PastBanner();
  }
  // At the output menu: choice 1, 2 or 3 to the file `name`, or to the
  // printer for an empty name.
  void Output(char choice, const std::string& name) {
    terminal.Key(static_cast<std::uint8_t>(choice));
    Destination(name);
  }
  void Destination(const std::string& name) {
    if (name.empty()) {
      terminal.Key('p');
    } else {
      terminal.Key('f').Type(name).Key('\r');
    }
  }
  // At the main menu: the word lists, copied to `name` (or the printer).
  void WordLists(const Fixture& f, const std::string& name) {
    terminal.Key('w');
    for (int i = 0; i < f.listingPauses; ++i) terminal.Key(' ');
    terminal.Key('y');
    Destination(name);
  }

  // The batch command with the settings the interactive run started with.
  int Batch(CommandArgs args, host::PrinterDevice& device) {
    args.insert(args.begin(), "PUZ.XWD");
    host::MemorySettingsStore stored;
    stored.stored = settings.stored;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = PrintCommand(args, out, err, device, stored);
    std::rewind(err);
    char line[256] = {};
    if (std::fgets(line, sizeof line, err) != nullptr) ADD_FAILURE() << "on standard error: " << line;
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(stored.stored, settings.stored) << "the settings were written";
    return status;
  }
};

TEST_P(BatchPrintTest, PrintFilesAreThoseOfTheOutputMenuAndTheWordLists) {
  const Fixture f = Puzzle();
  StartWith(f);
  terminal.Key('p');
  Output('1', "BLANK.PRN");
  Output('2', "SOLVED.PRN");
  Output('3', "CLUES.PRN");
  terminal.Key('0');
  WordLists(f, "WORDS.PRN");
  terminal.Key('x');
  ASSERT_TRUE(Run());
  ASSERT_EQ(exitStatus, 0);

  host::MemoryPrinter unused;
  const std::vector<std::pair<std::string, std::string>> outputs = {
      {"blank", "BLANK.PRN"}, {"solution", "SOLVED.PRN"}, {"clues", "CLUES.PRN"}, {"words", "WORDS.PRN"}};
  std::string all;
  for (const auto& [output, file] : outputs) {
    ASSERT_EQ(Batch({"--output", output, "-o", "batch.prn"}, unused), 0);
    const std::string interactive = ScratchDir::ReadBytes(file);
    EXPECT_EQ(ScratchDir::ReadBytes("batch.prn"), interactive) << output;
    all += interactive;
  }
  ASSERT_EQ(Batch({"--output", "blank", "--output", "solution", "--output", "clues", "--output", "words",
                   "-o", "batch.prn"},
                  unused),
            0);
  EXPECT_EQ(ScratchDir::ReadBytes("batch.prn"), all);
  EXPECT_TRUE(unused.jobs.empty());
}

TEST_P(BatchPrintTest, PrintJobsAreThoseOfTheOutputMenuAndTheWordLists) {
  const Fixture f = Puzzle();
  StartWith(f);
  terminal.Key('p');
  Output('1', "");
  Output('2', "");
  Output('3', "");
  terminal.Key('0');
  WordLists(f, "");
  terminal.Key('x');
  ASSERT_TRUE(Run());
  ASSERT_EQ(exitStatus, 0);
  ASSERT_EQ(printer.jobs.size(), 4u);

  host::MemoryPrinter batch;
  ASSERT_EQ(
      Batch({"--output", "blank", "--output", "solution", "--output", "clues", "--output", "words"}, batch),
      0);
  ASSERT_EQ(batch.jobs.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(batch.jobs[i].bytes, printer.jobs[i].bytes) << "job " << i + 1;
    EXPECT_TRUE(batch.jobs[i].kind == printer.jobs[i].kind) << "job " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPrinter, BatchPrintTest,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Range(0, 5)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& param) {
                           return std::string(std::get<0>(param.param) == 0 ? "Small" : "Crowded") +
                                  "Printer" + std::to_string(std::get<1>(param.param));
                         });

}  // namespace
}  // namespace lexigrid::testing
