// A run made to end by the terminal (a hang-up or SIGTERM held to the next key
// wait) keeps a changed puzzle in a rescue file, and a later start names a
// rescue file newer than its puzzle on the banner.
#include "crossword/main/rescue.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "crossword/main/command_line.h"
#include "crossword/main/lexigrid.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/refusing_file_system.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

constexpr std::uint8_t kRightArrow = 77;

TEST(RescueName, PutsSaveBeforeTheExtension) {
  const struct {
    const char* puzzle;
    const char* rescue;
  } cases[] = {
      {"ED.XWD", "ED.save.XWD"},
      {"/home/ann/p.Xwd", "/home/ann/p.save.Xwd"},
      {"old.v2/puzzle", "old.v2/puzzle.save.Xwd"},  // the dot is the folder's
      {"a\\b.c\\name", "a\\b.c\\name.save.Xwd"},
      {".hidden", ".hidden.save.Xwd"},
      {"x.save.Xwd", "x.save.save.Xwd"},  // never the puzzle's own name
  };
  for (const auto& c : cases) EXPECT_EQ(RescueName(c.puzzle), c.rescue) << c.puzzle;
}

class RescueTest : public LexigridRun {
 protected:
  RescueTest() { ScratchDir::WriteBytes("P.XWD", original); }

  // Runs Lexigrid on P.XWD (or on no puzzle), puts MOON in the grid when told
  // to, and has the terminal report a hang-up at the next key wait.  Returns
  // what the run left for the standard error.
  std::string RunToHangUp(bool named, bool change) {
    std::optional<StartPuzzle> start;
    if (named) {
      start.emplace();
      EXPECT_TRUE(ReadStartPuzzle("P.XWD", refusing, *start, stderr));
    }
    PastBanner();
    terminal.Type("e");
    if (change) terminal.Type("+").Extended(kRightArrow).Type("MOON\r");
    terminal.onWait = [this](const host::ScreenBuffer&) {
      if (terminal.KeysLeft() == 0) throw host::TerminationRequested{SIGHUP};
    };
    LexigridHost host{terminal, refusing, settings, printer, start ? &*start : nullptr, {}, {}};
    int signal = 0;
    try {
      RunLexigrid(host);
    } catch (const host::TerminationRequested& ended) {
      signal = ended.signal;
    }
    EXPECT_EQ(signal, SIGHUP) << "the hang-up is passed on to the caller";
    return host.endingReport;
  }

  using ScratchDir = host::test_support::ScratchDir;
  const std::string original = XwdHeader(13, "RESCUE") + XwdRecord('A', 1, 1, 4, "CAFE", "Coffee house");
  host::test_support::RefusingFileSystem refusing;
};

TEST_F(RescueTest, AChangedPuzzleGoesBesideItOrToTheSettingsFolder) {
  const struct {
    const char* name;
    bool named, refuseWorkingFolder;
    std::string kept;  // relative to the scratch folder
  } cases[] = {
      {"named, beside it", true, false, "P.save.XWD"},
      {"unnamed, in the working folder", false, false, "lexigrid.save.Xwd"},
      {"named, working folder refused", true, true, "home/P.save.XWD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.Path() + "/P.save.XWD");
    std::filesystem::remove_all(dir.Path() + "/lexigrid.save.Xwd");
    settings.home = dir.Home();
    if (c.refuseWorkingFolder) refusing.RefuseNewEntriesIn(dir.Path(), 13);
    const std::string report = RunToHangUp(c.named, true);
    const std::string kept = dir.Path() + "/" + c.kept;
    EXPECT_EQ(report, "lexigrid: the unsaved puzzle was written to " + kept);
    ASSERT_TRUE(std::filesystem::exists(kept));
    const std::string bytes = ScratchDir::ReadBytes(kept);
    EXPECT_EQ(bytes.size() % 96, 0u);
    EXPECT_NE(bytes.find("MOON"), std::string::npos);
    EXPECT_EQ(ScratchDir::ReadBytes("P.XWD"), original) << "the puzzle file itself is never written";
    terminal = host::ScriptedTerminal{};
  }
}

TEST_F(RescueTest, NothingIsWrittenForAnUnchangedPuzzleAndAFailureIsTold) {
  EXPECT_EQ(RunToHangUp(true, false), "");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/P.save.XWD"));

  // Neither the working folder nor a settings folder takes the file.
  terminal = host::ScriptedTerminal{};
  refusing.RefuseNewEntriesIn(dir.Path(), 13);
  EXPECT_EQ(RunToHangUp(true, true), "lexigrid: the unsaved puzzle could not be written anywhere");
  EXPECT_EQ(ScratchDir::ReadBytes("P.XWD"), original);
}

TEST_F(RescueTest, TheBannerNamesARescueFileNewerThanThePuzzle) {
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const bool newer : {true, false}) {
    SCOPED_TRACE(newer ? "newer" : "older");
    ScratchDir::WriteBytes("P.save.XWD", original);
    std::filesystem::last_write_time(dir.Path() + "/P.XWD", now);
    std::filesystem::last_write_time(dir.Path() + "/P.save.XWD",
                                     newer ? now + std::chrono::seconds(5) : now - std::chrono::seconds(5));
    terminal = host::ScriptedTerminal{};
    StartPuzzle start;
    ASSERT_TRUE(ReadStartPuzzle("P.XWD", refusing, start, stderr));
    terminal.Type(" x");
    LexigridHost host{terminal, refusing, settings, printer, &start, {}, {}};
    EXPECT_EQ(RunLexigrid(host), 0);
    std::string line = Row(Wait(0), 19);
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(line, newer ? "  Unsaved work was kept in P.save.XWD" : "");
    EXPECT_NE(Row(Wait(0), 23).find("Press any key to proceed..."), std::string::npos);
  }
}

}  // namespace
}  // namespace lexigrid::testing
