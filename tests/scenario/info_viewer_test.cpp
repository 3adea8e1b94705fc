// The program information viewer behind the main menu's V: asking for the file
// once, remembering it, and paging it 23 lines at a stop.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/refusing_file_system.h"

namespace lexigrid::testing {
namespace {

using host::test_support::ScratchDir;

const std::string kStopPrompt = "Press any key to proceed, or <Esc> to abort...";
const std::string kEndPrompt = "Press any key to proceed...";

std::string Lines(int count, const std::string& end = "\r\n") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + end;
  return text;
}

std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

class InfoViewerTest : public LexigridRun {
 protected:
  // The next start knows the information file by this path.
  void Remember(const std::string& path) {
    PuzzleState stored;
    stored.InfoPath = path;
    settings.stored = EncodeStateBlock(stored);
  }
  void Restart() { terminal = host::ScriptedTerminal(); }
  // The waits whose cursor row shows `prompt` at column `column`.
  std::vector<const host::ScreenBuffer*> Stops(const std::string& prompt, int column) const {
    std::vector<const host::ScreenBuffer*> stops;
    for (const host::ScreenBuffer& screen : terminal.Waits())
      if (Row(screen, screen.cursorRow + 1).substr(static_cast<std::size_t>(column - 1), prompt.size()) ==
          prompt)
        stops.push_back(&screen);
    return stops;
  }
};

TEST_F(InfoViewerTest, FirstUseAsksForThePathAndTheNextRunRemembersIt) {
  ScratchDir::WriteBytes("info.Txt", "first line\r\nsecond line\r\n");
  PastBanner();
  terminal.Type("vinfo\r").Key(' ').Type("x");
  ASSERT_TRUE(Run());
  // The window (6,5)-(75,21), its two lines centred between the frame columns.
  const host::ScreenBuffer& ask = Wait(2);
  for (auto [row, text] : {std::pair{7, std::string("Program information file not presently accessible.")},
                           std::pair{8, std::string("When prompted, enter the full path to Lexi.Txt.")}}) {
    const int width = (75 - 6 + static_cast<int>(text.size())) / 2;
    const int column = 7 + width - static_cast<int>(text.size());
    EXPECT_EQ(Row(ask, row).substr(static_cast<std::size_t>(column - 1), text.size()), text) << row;
    EXPECT_EQ(At(ask, column, row).attr, 0x1F) << row;
  }
  EXPECT_EQ(Row(ask, 10).substr(6, 54), "  At the prompt enter a filespec, or <Enter> to abort.");
  EXPECT_EQ(Row(ask, 11).substr(6, 57), "  Default file extension can be omitted > .Txt.          ");
  EXPECT_EQ(Row(ask, 13).substr(6, 25), "  Load (read) from file: ");

  // The file paged on the whole screen in the normal colour, then the end prompt.
  const auto ends = Stops(kEndPrompt, 27);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(Row(*ends[0], 1), Padded("first line"));
  EXPECT_EQ(Row(*ends[0], 2), Padded("second line"));
  EXPECT_EQ(Row(*ends[0], 3), Padded(""));
  EXPECT_EQ(Row(*ends[0], 4), Padded(std::string(26, ' ') + kEndPrompt));
  EXPECT_EQ(At(*ends[0], 1, 1).attr, 0x03);
  EXPECT_EQ(At(*ends[0], 27, 4).attr, 0x0E);
  EXPECT_EQ(session->state.InfoPath, "info.Txt");

  // The stored block carries the path: the next run pages at once.
  Restart();
  PastBanner();
  terminal.Type("v").Key(' ').Type("x");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Row(Wait(2), 1), Padded("first line"));
  EXPECT_EQ(terminal.Waits().size(), 4u);  // banner, menu, end prompt, menu
}

TEST_F(InfoViewerTest, AnswersThatShowNothing) {
  struct Case {
    const char* name;
    std::string keys;
    std::string message;  // PrepFile's line, empty for none
    std::string infoPath;
  } cases[] = {
      {"empty answer", "\r", "", ""},
      {"a file that is not there", "missing\r", "  Cannot access drive, path or file. Check and retry.",
       "missing.Txt"},
      {"a folder", "sub.d\r", "  Cannot access drive, path or file. Check and retry.", "sub.d"},
  };
  ASSERT_EQ(mkdir("sub.d", 0755), 0);
  for (const Case& c : cases) {
    Restart();
    PastBanner();
    terminal.Type("v").Type(c.keys).Key(' ').Type("x");
    ASSERT_TRUE(Run()) << c.name;
    // The window waits with "Press any key to proceed..." after an empty line.
    const host::ScreenBuffer& wait = Wait(-2);
    int row = 14;
    if (!c.message.empty()) {
      EXPECT_EQ(Row(wait, row).substr(6, c.message.size()), c.message) << c.name;
      ++row;
    }
    EXPECT_EQ(Row(wait, row + 1).substr(6, 2 + kEndPrompt.size()), "  " + kEndPrompt) << c.name;
    EXPECT_EQ(session->state.InfoPath, c.infoPath) << c.name;
    EXPECT_EQ(terminal.Waits().size(), 4u + c.keys.size()) << c.name;
  }
}

TEST_F(InfoViewerTest, PagesOf23Lines) {
  struct Case {
    const char* name;
    std::string text;
    int stops;         // "or <Esc> to abort" prompts
    int ends;          // final prompts
    std::string keys;  // at the prompts
  } cases[] = {
      {"empty file", "", 0, 0, ""},
      {"22 lines", Lines(22), 0, 1, " "},
      {"23 lines: one stop, no final prompt", Lines(23), 1, 0, " "},
      {"24 lines", Lines(24), 1, 1, "  "},
      {"47 lines", Lines(47), 2, 1, "   "},
      {"Esc at the first stop", Lines(60), 1, 0, "\x1b"},
      {"lines ended by LF alone", Lines(24, "\n"), 1, 1, "  "},
      {"lines ended by CR alone", Lines(24, "\r"), 1, 1, "  "},
      {"a last line without its end", Lines(23) + "line 24", 1, 1, "  "},
  };
  for (const Case& c : cases) {
    Restart();
    ScratchDir::WriteBytes("Lexi.Txt", c.text);
    Remember("Lexi.Txt");
    PastBanner();
    terminal.Type("v").Type(c.keys).Type("x");
    ASSERT_TRUE(Run()) << c.name;
    const auto stops = Stops(kStopPrompt, 17);
    const auto ends = Stops(kEndPrompt, 27);
    EXPECT_EQ(static_cast<int>(stops.size()), c.stops) << c.name;
    EXPECT_EQ(static_cast<int>(ends.size()), c.ends) << c.name;
    EXPECT_EQ(terminal.KeysLeft(), 0u) << c.name;
    if (!stops.empty()) {
      // A stop shows 23 new lines, an empty line and the prompt in the highlight.
      const host::ScreenBuffer& stop = *stops[0];
      for (int row = 1; row <= 23; ++row)
        EXPECT_EQ(Row(stop, row), Padded("line " + std::to_string(row))) << c.name;
      EXPECT_EQ(Row(stop, 24), Padded("")) << c.name;
      EXPECT_EQ(At(stop, 17, 25).attr, 0x0E) << c.name;
      EXPECT_EQ(Row(stop, 25).substr(0, 16), std::string(16, ' ')) << c.name;
    }
    if (c.stops == 1 && c.ends == 1) {
      // After the stop, the 24th line below where the prompt was erased.
      const host::ScreenBuffer& end = *ends[0];
      EXPECT_EQ(Row(end, 23), Padded("line 24")) << c.name;
      EXPECT_EQ(Row(end, 24), Padded("")) << c.name;
    }
  }
}

TEST_F(InfoViewerTest, LongLinesAreCutAndCtrlZEndsTheText) {
  ScratchDir::WriteBytes("Lexi.Txt", std::string(100, 'a') + "\r\n" + std::string(79, 'b') +
                                         "\r\nbefore\x1a" + "after\r\nmore\r\n");
  Remember("Lexi.Txt");
  PastBanner();
  terminal.Type("v").Key(' ').Type("x");
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& end = Wait(2);
  // 80 characters fill a row and the line end moves on one more.
  EXPECT_EQ(Row(end, 1), std::string(80, 'a'));
  EXPECT_EQ(Row(end, 2), Padded(""));
  EXPECT_EQ(Row(end, 3), Padded(std::string(79, 'b')));
  EXPECT_EQ(Row(end, 4), Padded("before"));
  EXPECT_EQ(Row(end, 5), Padded(""));
  EXPECT_EQ(Row(end, 6), Padded(std::string(26, ' ') + kEndPrompt));
}

TEST_F(InfoViewerTest, AnInformationFileNobodyMayWriteIsShown) {
  host::test_support::RefusingFileSystem refusing;
  fileSystem = &refusing;
  ScratchDir::WriteBytes("Lexi.Txt", "read only\r\n");
  refusing.RefuseWritingTo("Lexi.Txt");
  Remember("Lexi.Txt");
  PastBanner();
  terminal.Type("v").Key(' ').Type("x");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Row(Wait(2), 1), Padded("read only"));
}

TEST_F(InfoViewerTest, AReadErrorIsToldAndThePuzzleStays) {
  host::test_support::FaultFileSystem faulty(files);
  fileSystem = &faulty;
  ScratchDir::WriteBytes("Lexi.Txt", Lines(5));
  Remember("Lexi.Txt");
  faulty.FailFrom(host::test_support::FaultOp::kRead, host::kDosDriveNotReady);
  PastBanner();
  terminal.Type("v").Key(' ').Type("x");
  ASSERT_TRUE(Run());
  const host::ScreenBuffer& told = Wait(2);
  EXPECT_EQ(Row(told, 2).substr(0, 60), "  Cannot read the information file: Drive not ready or I/O e");
  EXPECT_EQ(Row(told, 3).substr(0, 2 + kEndPrompt.size()), "  " + kEndPrompt);
  EXPECT_EQ(exitStatus, 0);
}

}  // namespace
}  // namespace lexigrid::testing
