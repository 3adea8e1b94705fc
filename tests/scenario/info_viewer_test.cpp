// The program information viewer behind the main menu's V: asking for the file
// once, remembering it, paging it 23 lines at a stop, and the text installed
// with the program, found from the program's own path.

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "common/program_files.h"
#include "common/terminal_view.h"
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
  // Runs as a program installed with its information text named `installed`
  // (empty: a program that was not installed).
  bool RunInstalled(const std::string& installed) {
    session = std::make_unique<Session>(terminal, *fileSystem, settings, printer);
    session->InstalledInfoFile = installed;
    try {
      exitStatus = RunSession(*session);
    } catch (const host::ScriptExhausted& e) {
      ADD_FAILURE() << e.what();
      return false;
    }
    return true;
  }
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
  // 80 characters fill a row, and the next line starts on the row below.
  EXPECT_EQ(Row(end, 1), std::string(80, 'a'));
  EXPECT_EQ(Row(end, 2), Padded(std::string(79, 'b')));
  EXPECT_EQ(Row(end, 3), Padded("before"));
  EXPECT_EQ(Row(end, 4), Padded(""));
  EXPECT_EQ(Row(end, 5), Padded(std::string(26, ' ') + kEndPrompt));
}

TEST_F(InfoViewerTest, AUtf8TextInPcCharactersWithTabs) {
  ScratchDir::WriteBytes("Lexi.Txt", "num\xE2\x80\x90\tcaf\xC3\xA9\n\xE2\x94\x80\xE2\x94\x80|\n");
  Remember("Lexi.Txt");
  PastBanner();
  terminal.Type("v").Key(' ').Type("x");
  ASSERT_TRUE(Run());
  // The hyphen has no PC form; the box line has.
  EXPECT_EQ(Row(Wait(2), 1), Padded("num?    caf\x82"));
  EXPECT_EQ(Row(Wait(2), 2), Padded("\xC4\xC4|"));
}

TEST_F(InfoViewerTest, OnAShortTerminalEveryLineIsSeenAtAStop) {
  for (int shown : {24, 20}) {
    SCOPED_TRACE(shown);
    Restart();
    terminal.ShowRows(shown);
    ScratchDir::WriteBytes("Lexi.Txt", Lines(50));
    Remember("Lexi.Txt");
    PastBanner();
    terminal.Type("v").Type("    ").Type("x");
    ASSERT_TRUE(Run());
    // What the terminal shows at each stop: the band that follows the cursor.
    std::vector<int> seen;
    int top = 0;
    for (const host::ScreenBuffer* stop : Stops(kStopPrompt, 17)) {
      top = host::ChooseView(80, shown, stop->cursorRow, top).top;
      for (int row = top + 1; row <= top + shown; ++row)
        if (Row(*stop, row).starts_with("line ")) seen.push_back(std::stoi(Row(*stop, row).substr(5)));
    }
    for (const host::ScreenBuffer* end : Stops(kEndPrompt, 27)) {
      top = host::ChooseView(80, shown, end->cursorRow, top).top;
      for (int row = top + 1; row <= top + shown; ++row)
        if (Row(*end, row).starts_with("line ")) seen.push_back(std::stoi(Row(*end, row).substr(5)));
    }
    // Each line for the first time in its turn (the last stop shows some of
    // the page before again, above the last lines).
    std::vector<int> firstSeen;
    for (int n : seen)
      if (firstSeen.empty() || n > firstSeen.back()) firstSeen.push_back(n);
    std::vector<int> all;
    for (int i = 1; i <= 50; ++i) all.push_back(i);
    EXPECT_EQ(firstSeen, all);
  }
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

TEST_F(InfoViewerTest, TheInstalledTextIsPagedWithoutAsking) {
  // The program as installed under a prefix inside the scratch folder.
  ASSERT_EQ(mkdir("prefix", 0755), 0);
  ASSERT_EQ(mkdir("prefix/share", 0755), 0);
  ASSERT_EQ(mkdir("prefix/share/lexigrid", 0755), 0);
  const std::string installed =
      host::InstalledFileName(dir.Path() + "/prefix/bin/lexigrid", "../share/lexigrid/Lexi.Txt");
  ASSERT_EQ(installed, dir.Path() + "/prefix/share/lexigrid/Lexi.Txt");
  const std::string asks = "Program information file not presently accessible.";
  struct Case {
    const char* name;
    bool installedThere;    // the installed text exists
    std::string stored;     // InfoPath at the start
    bool typedThere;        // the stored (typed) path names a file
    std::string firstLine;  // what V shows on row 1: the text paged, or the question's window
  } cases[] = {
      {"installed, nothing stored", true, "", false, "installed text"},
      {"a stored path that works wins", true, "typed.Txt", true, "typed text"},
      {"a stored path whose file is gone", true, "gone.Txt", false, "installed text"},
      {"nothing installed: the question", false, "", false, ""},
      {"nothing installed, a stored path", false, "typed.Txt", true, "typed text"},
  };
  for (const Case& c : cases) {
    Restart();
    unlink("prefix/share/lexigrid/Lexi.Txt");
    unlink("typed.Txt");
    if (c.installedThere) ScratchDir::WriteBytes(installed, "installed text\r\n");
    if (c.typedThere) ScratchDir::WriteBytes(c.stored, "typed text\r\n");
    Remember(c.stored);
    PastBanner();
    if (c.firstLine.empty())
      terminal.Type("v\r").Key(' ').Type("x");  // Enter alone at the prompt
    else
      terminal.Type("v").Key(' ').Type("x");
    ASSERT_TRUE(RunInstalled(installed)) << c.name;
    const host::ScreenBuffer& shown = Wait(2);
    if (c.firstLine.empty()) {
      EXPECT_NE(Row(shown, 7).find(asks), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(Row(shown, 1), Padded(c.firstLine)) << c.name;
      EXPECT_EQ(terminal.Waits().size(), 4u) << c.name;  // banner, menu, end prompt, menu
    }
    // The installed text is never stored: the typed path stays as it was.
    EXPECT_EQ(session->state.InfoPath, c.stored) << c.name;
  }
}

TEST_F(InfoViewerTest, APathTypedOnceWinsOverTheInstalledText) {
  ASSERT_EQ(mkdir("share", 0755), 0);
  ASSERT_EQ(mkdir("share/lexigrid", 0755), 0);
  const std::string installed = dir.Path() + "/share/lexigrid/Lexi.Txt";
  ScratchDir::WriteBytes(installed, "installed text\r\n");
  ScratchDir::WriteBytes("mine.Txt", "my own text\r\n");
  // A stored path whose file went: the installed text, then, once the file is
  // back, the typed path again.
  Remember("mine.Txt");
  ASSERT_EQ(rename("mine.Txt", "away.Txt"), 0);
  PastBanner();
  terminal.Type("v").Key(' ').Type("x");
  ASSERT_TRUE(RunInstalled(installed));
  EXPECT_EQ(Row(Wait(2), 1), Padded("installed text"));
  ASSERT_EQ(rename("away.Txt", "mine.Txt"), 0);
  Restart();
  PastBanner();
  terminal.Type("v").Key(' ').Type("x");
  ASSERT_TRUE(RunInstalled(installed));
  EXPECT_EQ(Row(Wait(2), 1), Padded("my own text"));
}

TEST_F(InfoViewerTest, WhereTheInstalledTextLies) {
  const std::string relative = "../share/lexigrid/Lexi.Txt";
  struct Case {
    std::string executable;
    std::string name;  // CP437; empty for none
  } cases[] = {
      {"/usr/local/bin/lexigrid", "/usr/local/share/lexigrid/Lexi.Txt"},
      {"/opt/puzzles/bin/lexigrid", "/opt/puzzles/share/lexigrid/Lexi.Txt"},
      {"/usr/bin/lexigrid", "/usr/share/lexigrid/Lexi.Txt"},
      {"/bin/lexigrid", "/share/lexigrid/Lexi.Txt"},
      {"/lexigrid", "/share/lexigrid/Lexi.Txt"},
      {"/a//b/./bin/lexigrid", "/a/b/share/lexigrid/Lexi.Txt"},
      {"/home/zo\u00eb/bin/lexigrid", "/home/zo\x89/share/lexigrid/Lexi.Txt"},
      {"/home/\u65e5\u672c/bin/lexigrid", ""},  // no CP437 name
      {"/odd\\folder/bin/lexigrid", ""},        // the file layer would split it
      {"bin/lexigrid", ""},                     // not absolute
      {"", ""},                                 // the system did not tell
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::InstalledFileName(c.executable, relative), c.name) << c.executable;
  // Another layout of the install folders.
  EXPECT_EQ(host::InstalledFileName("/p/libexec/x/lexigrid", "../../share/lexigrid/Lexi.Txt"),
            "/p/share/lexigrid/Lexi.Txt");
}

TEST_F(InfoViewerTest, TheRunningProgramKnowsItsOwnPath) {
  const std::string path = host::ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(access(path.c_str(), X_OK), 0) << path;
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "lexigrid_tests");
}

}  // namespace
}  // namespace lexigrid::testing
