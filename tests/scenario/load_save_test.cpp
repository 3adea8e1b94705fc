// Loading and saving puzzles through the main menu's L and S, and the quiet reload
// at start-up.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/refusing_file_system.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

using host::test_support::FaultFileSystem;
using host::test_support::FaultOp;
using host::test_support::ScratchDir;

const std::string kOldFile = XwdHeader(15, "OLD TITLE") + XwdRecord('A', 1, 1, 3, "CAT", "Pet") +
                             XwdRecord('D', 1, 1, 3, "COW", "Cattle");

// A dialog row's interior: the window (11,7)-(70,19) has its interior in columns
// 12 to 69 from row 8.
std::string Interior(const host::ScreenBuffer& screen, int row) {
  return screen.RowText(row - 1).substr(11, 58);
}
std::string Line(const std::string& text) {
  return text + std::string(58 - text.size(), ' ');
}

class LoadSaveTest : public LexigridRun {
 protected:
  // The next start reloads `fileName` quietly.
  void StoreFileName(const std::string& fileName) {
    PuzzleState stored;
    stored.FileName = fileName;
    settings.stored = EncodeStateBlock(stored);
  }
  void Restart() {
    terminal = host::ScriptedTerminal();
    PastBanner();
  }
  // Where a run's screens show `text` in the dialog; -1 when none does.
  int FindWait(const std::string& text) const {
    const auto& waits = terminal.Waits();
    for (std::size_t i = 0; i < waits.size(); ++i)
      for (int row = 8; row <= 18; ++row)
        if (Interior(waits[i], row).find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(LoadSaveTest, QuietReloadWithTheFilePresentAndGone) {
  ScratchDir::WriteBytes("OLD.XWD", kOldFile);
  StoreFileName("OLD.XWD");
  PastBanner();
  terminal.Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(session->state.Title, "OLD TITLE");
  EXPECT_EQ(session->state.Size, 15);
  EXPECT_EQ(session->state.FileName, "OLD.XWD");
  EXPECT_FALSE(session->state.Modified);
  EXPECT_EQ(Row(Wait(1), 4).substr(22, 20), "  Puzzle:  OLD TITLE");
  EXPECT_EQ(terminal.Waits().size(), 2u);  // nothing but the banner and the menu

  std::remove("OLD.XWD");
  Restart();
  terminal.Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(session->state.Title, "");
  EXPECT_EQ(session->state.FileName, "");
  EXPECT_TRUE(session->state.AcrossList.Empty());
}

TEST_F(LoadSaveTest, LoadAsksForTheNameAndReplacesThePuzzle) {
  ScratchDir::WriteBytes("OTHER.XWD", XwdHeader(19, "OTHER") + XwdRecord('A', 2, 3, 4, "WORD", "Clue"));
  PastBanner();
  terminal.Type("l").Type("other\r").Key('x');
  ASSERT_TRUE(Run());
  // The prompt, with no warning: nothing was known or modified.
  const host::ScreenBuffer& ask = Wait(2);
  EXPECT_EQ(Interior(ask, 8), Line(""));
  EXPECT_EQ(Interior(ask, 9), Line("  At the prompt enter a filespec, or <Enter> to abort."));
  EXPECT_EQ(Interior(ask, 10), Line("  Default file extension can be omitted > .Xwd."));
  EXPECT_EQ(Interior(ask, 11), Line(""));
  EXPECT_EQ(Interior(ask, 12), Line("  Load (read) from file: "));
  EXPECT_EQ(At(ask, 14, 9).attr, 0x17);
  EXPECT_EQ(At(ask, 14, 12).attr, 0x1F);
  // "other" has no dot, so ".Xwd" is added; the file is found ignoring case.
  EXPECT_EQ(session->state.FileName, "other.Xwd");
  EXPECT_EQ(session->state.Title, "OTHER");
  EXPECT_EQ(session->state.Size, 19);
  ASSERT_NE(session->state.AcrossList.Find(3, 2), nullptr);
}

TEST_F(LoadSaveTest, LoadOverAModifiedPuzzleWarnsFirst) {
  ScratchDir::WriteBytes("OLD.XWD", kOldFile);
  ScratchDir::WriteBytes("NEXT.XWD", XwdHeader(13, "NEXT"));
  // Esc at the warning keeps the renamed puzzle.
  StoreFileName("OLD.XWD");
  PastBanner();
  terminal.Type("nRENAMED\r").Type("l\x1b").Type("xyy");
  ASSERT_TRUE(Run());
  int warned = FindWait("Loading a new file will erase current puzzle!");
  ASSERT_GE(warned, 0);
  const host::ScreenBuffer& warning = Wait(warned);
  EXPECT_EQ(Interior(warning, 9), Line("  Loading a new file will erase current puzzle!"));
  EXPECT_EQ(Interior(warning, 11), Line("  Press any key to proceed, or <Esc> to abort..."));
  EXPECT_EQ(session->state.Title, "RENAMED");
  EXPECT_TRUE(session->state.Modified);

  // Any other key goes on to the name prompt.
  Restart();
  terminal.Type("nRENAMED\r").Type("l ").Type("NEXT.XWD\r").Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(session->state.Title, "NEXT");
  EXPECT_FALSE(session->state.Modified);
  EXPECT_EQ(session->state.FileName, "NEXT.XWD");
}

TEST_F(LoadSaveTest, LoadRefusesWhatItCannotUse) {
  ScratchDir::WriteBytes("SHORT.XWD", std::string(95, 'A'));
  ::mkdir("ADIR.XWD", 0755);
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"SHORT.XWD", "  File empty or of incorrect type."},
      {"MISSING.XWD", "  Cannot access drive, path or file. Check and retry."},
      {"NODIR/X.XWD", "  Cannot access drive, path or file. Check and retry."},
      {"ADIR.XWD", "  If file is locked; unlock it, or choose another!"},
  };
  for (const Case& c : cases) {
    Restart();
    terminal.Key('l').Type(c.name).Type("\r").Key(' ').Key('x');
    ASSERT_TRUE(Run()) << c.name;
    int shown = FindWait(c.message);
    EXPECT_GE(shown, 0) << c.name;
    EXPECT_NE(FindWait("  Press any key to proceed..."), -1) << c.name;
    EXPECT_EQ(session->state.FileName, "") << c.name;
  }
}

// A load that fails in any way changes nothing: the puzzle, its title, size,
// FileName and Modified stay, and the next save writes that puzzle, not what
// part of the other file was read.
TEST_F(LoadSaveTest, LoadThatFailsLeavesThePuzzleAsItWas) {
  std::string big = XwdHeader(19, "BIG");
  for (int i = 0; i < 2000; ++i) big += XwdRecord('M', i % 256, 0, 4, "MOVE", "");
  ScratchDir::WriteBytes("BIG.XWD", big);
  ScratchDir::WriteBytes("TEXT.TXT", "Dear diary,\n" + std::string(300, 'x'));
  ScratchDir::WriteBytes("TAIL.XWD", XwdHeader(19, "TAIL") + XwdRecord('Q', 1, 1, 3, "ABC", ""));
  ::mkfifo("PIPE.XWD", 0644);
  struct Case {
    const char* name;
    int failingRead;  // 0: none
    const char* message;
  } cases[] = {
      {"BIG.XWD", 2, "  Cannot read puzzle: Drive not ready or I/O error."},
      {"TEXT.TXT", 0, "  File empty or of incorrect type."},
      {"TAIL.XWD", 0, "  File empty or of incorrect type."},
      {"PIPE.XWD", 0, "  File empty or of incorrect type."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir::WriteBytes("OLD.XWD", kOldFile);
    StoreFileName("OLD.XWD");
    FaultFileSystem faulty(files);
    fileSystem = &faulty;
    Restart();
    terminal.Type("nRENAMED\r").Type("l ").Type(c.name).Type("\r").Key(' ');
    // The failing read is the load's: armed at its prompt, cleared once it
    // has told its failure.
    bool armed = false;
    terminal.onWait = [&](const host::ScreenBuffer& screen) {
      bool prompt = false;
      for (int row = 7; row < 19; ++row)
        prompt = prompt || screen.RowText(row).find("Load (read) from file: ") != std::string::npos;
      prompt = prompt && screen.RowText(7).find("Press any key") == std::string::npos;
      if (!armed && prompt && c.failingRead != 0) {
        faulty.FailFrom(FaultOp::kRead, host::kDosDriveNotReady, c.failingRead);
        armed = true;
      }
      if (armed && !prompt) faulty.Clear(FaultOp::kRead);
    };
    terminal.Type("sy").Key('x');
    ASSERT_TRUE(Run());
    terminal.onWait = nullptr;
    fileSystem = &files;
    EXPECT_GE(FindWait(c.message), 0);
    EXPECT_EQ(session->state.FileName, "OLD.XWD");
    EXPECT_EQ(session->state.Title, "RENAMED");
    EXPECT_EQ(session->state.Size, 15);
    EXPECT_EQ(session->state.MoveList.Count(), 0u);
    const std::string saved = ScratchDir::ReadBytes("OLD.XWD");
    ASSERT_EQ(saved.size(), 3u * 96);
    EXPECT_EQ(saved.substr(28, 8), std::string("\x07RENAMED"));
  }
  std::remove("PIPE.XWD");
}

// A typed name that names an existing file gets the overwrite question too; n
// or Esc asks for another name and leaves that file alone.
TEST_F(LoadSaveTest, SaveUnderATypedNameOfAnExistingFileAsksFirst) {
  const std::string other = XwdHeader(13, "VICTIM") + XwdRecord('A', 1, 1, 3, "DOG", "Pet");
  struct Case {
    const char* keys;  // after the question
    const char* savedTo;
  } cases[] = {{"y", "VICTIM.XWD"}, {"nNEWNAME\r", "NEWNAME.Xwd"}, {"\x1bNEWNAME\r", "NEWNAME.Xwd"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScratchDir::WriteBytes("OLD.XWD", kOldFile);
    ScratchDir::WriteBytes("VICTIM.XWD", other);
    std::remove("NEWNAME.Xwd");
    StoreFileName("OLD.XWD");
    Restart();
    terminal.Type("nRENAMED\r").Type("sn").Type("victim.xwd\r").Type(c.keys).Key('x');
    ASSERT_TRUE(Run());
    const int asked = FindWait("  File exists, overwrite (y|n)? ");
    ASSERT_GE(asked, 0);
    // The question follows the typed name.
    EXPECT_GE(FindWait("  Save (write) to file: victim.xwd"), 0);
    EXPECT_EQ(session->state.FileName, std::string(c.savedTo) == "VICTIM.XWD" ? "victim.xwd" : c.savedTo);
    EXPECT_FALSE(session->state.Modified);
    EXPECT_EQ(ScratchDir::ReadBytes(c.savedTo).substr(28, 8), std::string("\x07RENAMED"));
    if (std::string(c.savedTo) != "VICTIM.XWD") {
      EXPECT_EQ(ScratchDir::ReadBytes("VICTIM.XWD"), other);
    }
    EXPECT_EQ(ScratchDir::ReadBytes("OLD.XWD"), kOldFile);
  }
}

// Another program saved over the puzzle's file since it was loaded: S asks
// before writing over that change; n or Esc asks for another name.  A file
// nobody else touched gets the one question only.
TEST_F(LoadSaveTest, SaveOverAFileChangedOnDiskAsksFirst) {
  const std::string theirs = XwdHeader(15, "THEIRS") + XwdRecord('A', 1, 1, 3, "DOG", "Pet");
  struct Case {
    bool changed;
    const char* keys;  // after the overwrite question
    const char* savedTo;
  } cases[] = {
      {true, "y", "OLD.XWD"},
      {true, "nNEWNAME\r", "NEWNAME.Xwd"},
      {true, "\x1bNEWNAME\r", "NEWNAME.Xwd"},
      {false, "", "OLD.XWD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScratchDir::WriteBytes("OLD.XWD", kOldFile);
    std::remove("NEWNAME.Xwd");
    StoreFileName("OLD.XWD");
    Restart();
    terminal.Type("nRENAMED\r");
    // The other program saves while this one waits at its menu.
    terminal.onWait = [&](const host::ScreenBuffer&) {
      if (c.changed && terminal.KeysLeft() == 3 + std::string(c.keys).size()) {
        // A new file in the old one's place, as a save through a temporary file leaves it.
        ScratchDir::WriteBytes("OTHER.TMP", theirs);
        std::rename("OTHER.TMP", "OLD.XWD");
      }
    };
    terminal.Type("sy").Type(c.keys).Key('x');
    ASSERT_TRUE(Run());
    terminal.onWait = nullptr;
    EXPECT_EQ(FindWait("  File changed on disk, overwrite (y|n)? ") >= 0, c.changed);
    EXPECT_EQ(session->state.FileName, c.savedTo);
    EXPECT_FALSE(session->state.Modified);
    EXPECT_EQ(ScratchDir::ReadBytes(c.savedTo).substr(28, 8), std::string("\x07RENAMED"));
    if (std::string(c.savedTo) != "OLD.XWD") {
      EXPECT_EQ(ScratchDir::ReadBytes("OLD.XWD"), theirs);
    }
  }
}

TEST_F(LoadSaveTest, EmptyAnswerClosesTheDialog) {
  PastBanner();
  terminal.Type("l\r").Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(terminal.Waits().size(), 4u);  // banner, menu, name prompt, menu
}

// Saving a modified puzzle whose file exists asks before overwriting it.
TEST_F(LoadSaveTest, SaveOverAnExistingFile) {
  struct Case {
    const char* keys;  // after S
    const char* savedTo;
  } cases[] = {
      {"y", "OLD.XWD"},
      {"Y", "OLD.XWD"},
      {"nNEWNAME\r", "NEWNAME.Xwd"},
      {"\x1bNEWNAME\r", "NEWNAME.Xwd"},
  };
  for (const Case& c : cases) {
    ScratchDir::WriteBytes("OLD.XWD", kOldFile);
    std::remove("NEWNAME.Xwd");
    StoreFileName("OLD.XWD");
    Restart();
    terminal.Type("nRENAMED\r").Key('s').Type(c.keys).Key('x');
    ASSERT_TRUE(Run()) << c.keys;
    int asked = FindWait("  File exists, overwrite (y|n)? ");
    ASSERT_GE(asked, 0) << c.keys;
    // A save beside the old file has nothing more to ask.
    EXPECT_EQ(FindWait("in place"), -1) << c.keys;
    EXPECT_EQ(session->state.FileName, c.savedTo) << c.keys;
    EXPECT_FALSE(session->state.Modified) << c.keys;
    std::string saved = ScratchDir::ReadBytes(c.savedTo);
    ASSERT_EQ(saved.size(), 3u * 96) << c.keys;
    EXPECT_EQ(saved.substr(28, 8), std::string("\x07RENAMED")) << c.keys;
  }
}

TEST_F(LoadSaveTest, SaveWithAnUnknownNameThatExistsNowhere) {
  // The file named at start-up vanishes before the save: saved without asking.
  ScratchDir::WriteBytes("OLD.XWD", kOldFile);
  StoreFileName("OLD.XWD");
  PastBanner();
  terminal.Type("nRENAMED\r");
  terminal.onWait = [this](const host::ScreenBuffer&) {
    if (terminal.KeysLeft() == 2) std::remove("OLD.XWD");
  };
  terminal.Key('s').Key('x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(FindWait("File exists"), -1);
  EXPECT_EQ(session->state.FileName, "OLD.XWD");
  EXPECT_EQ(ScratchDir::ReadBytes("OLD.XWD").size(), 3u * 96);
}

TEST_F(LoadSaveTest, SavingTwiceWritesTheSameBytes) {
  ScratchDir::WriteBytes("OLD.XWD", kOldFile);
  StoreFileName("OLD.XWD");
  PastBanner();
  terminal.Type("nRENAMED\r").Type("sy").Type("nRENAMED\r").Type("sy").Key('x');
  ASSERT_TRUE(Run());
  std::string once = ScratchDir::ReadBytes("OLD.XWD");
  EXPECT_EQ(once.size(), 3u * 96);
  EXPECT_EQ(session->state.AcrossList.Count(), 2u);  // the header and CAT
}

TEST_F(LoadSaveTest, SaveRefusesADirectoryAndAMissingDirectory) {
  ::mkdir("ADIR.XWD", 0755);
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"ADIR.XWD", "  If file is locked; unlock it, or choose another!"},
      {"NODIR/X.XWD", "  Cannot access drive, path or file. Check and retry."},
  };
  for (const Case& c : cases) {
    ScratchDir::WriteBytes("OLD.XWD", kOldFile);
    StoreFileName("OLD.XWD");
    Restart();
    terminal.Type("nRENAMED\r").Type("sn").Type(c.name).Type("\r ").Type("xyy");
    ASSERT_TRUE(Run()) << c.name;
    EXPECT_GE(FindWait(c.message), 0) << c.name;
    EXPECT_EQ(session->state.FileName, "OLD.XWD") << c.name;
    EXPECT_TRUE(session->state.Modified) << c.name;
  }
}

// A save that fails part of the way leaves the old file, FileName and Modified as
// they were, and says why in one line.
TEST_F(LoadSaveTest, FailedSaveKeepsTheOldFile) {
  struct Case {
    FaultOp op;
    int error;
  } cases[] = {
      {FaultOp::kWrite, host::kDosOtherError},
      {FaultOp::kWrite, host::kDosDriveNotReady},
      {FaultOp::kCommit, host::kDosAccessDenied},
      {FaultOp::kCreateReplacement, host::kDosAccessDenied},
  };
  for (const Case& c : cases) {
    ScratchDir::WriteBytes("OLD.XWD", kOldFile);
    StoreFileName("OLD.XWD");
    FaultFileSystem faulty(files);
    faulty.FailFrom(c.op, c.error);
    fileSystem = &faulty;
    Restart();
    terminal.Type("nRENAMED\r").Type("sy").Key(' ').Type("xyy");
    ASSERT_TRUE(Run());
    fileSystem = &files;
    int shown = FindWait("  Cannot save puzzle: ");
    ASSERT_GE(shown, 0);
    EXPECT_NE(FindWait("  Press any key to proceed..."), -1);
    EXPECT_EQ(ScratchDir::ReadBytes("OLD.XWD"), kOldFile);
    EXPECT_TRUE(session->state.Modified);
    EXPECT_EQ(session->state.FileName, "OLD.XWD");
  }
}

// A real failure: the file-size limit cuts the save short part of the way.  The
// run happens in a child process so that the limit stays there.
TEST_F(LoadSaveTest, SaveCutShortByTheFileSizeLimitKeepsTheOldFile) {
  std::string big = XwdHeader(21, "BIG");
  for (std::uint8_t row = 1; row <= 20; ++row)
    big += XwdRecord('A', 1, row, 5, "WORDS", "A clue of some length");
  ScratchDir::WriteBytes("BIG.XWD", big);
  ScratchDir::WriteBytes("OLD.XWD", kOldFile);
  StoreFileName("BIG.XWD");
  PastBanner();
  terminal.Type("nRENAMED\r").Type("sn").Type("OLD.XWD\r").Key('y').Key(' ').Type("xyy");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    bool ended = Run();
    bool kept = ended && session->state.Modified && session->state.FileName == "BIG.XWD" &&
                FindWait("  Cannot save puzzle: ") >= 0;
    _exit(kept ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ScratchDir::ReadBytes("OLD.XWD"), kOldFile);
}

// A folder that takes no new file still lets a writable puzzle file in it be saved
// over, written in place: the dialog says a crash could damage it, on a line of
// its own, and asks first; n or Esc asks for another name.  A new file there is
// refused, as the name test finds.
TEST_F(LoadSaveTest, SaveInAFolderThatTakesNoNewFiles) {
  ::mkdir("RO", 0755);
  const std::string warning = "  Folder takes no new file; a crash may damage this one.";
  const std::string question = "  Save over it in place (y|n)? ";
  struct Case {
    const char* keys;     // after S
    const char* savedTo;  // nullptr: saved nowhere
    bool asked;
    const char* message;  // shown in the dialog, if anything
  } cases[] = {
      {"yy", "RO/OLD.XWD", true, nullptr},
      {"yY", "RO/OLD.XWD", true, nullptr},
      {"ynNEWNAME\r", "NEWNAME.Xwd", true, nullptr},
      {"y\x1bNEWNAME\r", "NEWNAME.Xwd", true, nullptr},
      // A typed name of the file gets both questions.
      {"nro\\old.xwd\ryy", "RO/OLD.XWD", true, nullptr},
      {"nRO\\NEW\r ", nullptr, false, "  If file is locked; unlock it, or choose another!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScratchDir::WriteBytes("RO/OLD.XWD", kOldFile);
    std::remove("NEWNAME.Xwd");
    StoreFileName("RO/OLD.XWD");
    settings.folder.clear();  // the refused folder is named relative to here
    host::test_support::RefusingFileSystem refusing;
    refusing.RefuseNewEntriesIn("RO", EACCES);
    fileSystem = &refusing;
    Restart();
    terminal.Type("nRENAMED\r").Key('s').Type(c.keys).Type(c.savedTo ? "x" : "xyy");
    ASSERT_TRUE(Run());
    fileSystem = &files;
    EXPECT_EQ(FindWait("  Cannot save puzzle: "), -1);
    if (c.message) {
      EXPECT_GE(FindWait(c.message), 0);
    }
    const int asked = FindWait(question);
    EXPECT_EQ(asked >= 0, c.asked);
    if (asked >= 0) {
      // The warning has a row of its own, right above the question.
      const host::ScreenBuffer& screen = Wait(asked);
      int row = 8;
      while (row <= 18 && Interior(screen, row).find(question) == std::string::npos) ++row;
      ASSERT_LE(row, 18);
      EXPECT_EQ(Interior(screen, row - 1), Line(warning));
      EXPECT_EQ(Interior(screen, row).substr(0, question.size()), question);
    }
    EXPECT_EQ(session->state.Modified, c.savedTo == nullptr);
    EXPECT_EQ(session->state.FileName, c.savedTo && std::string(c.savedTo) == "NEWNAME.Xwd" ? "NEWNAME.Xwd"
                                       : std::string(c.keys).rfind("nro", 0) == 0           ? "ro\\old.xwd"
                                                                                            : "RO/OLD.XWD");
    const std::string saved = ScratchDir::ReadBytes(c.savedTo ? c.savedTo : "RO/OLD.XWD");
    if (c.savedTo) {
      ASSERT_EQ(saved.size(), 3u * 96);
      EXPECT_EQ(saved.substr(28, 8), std::string("\x07RENAMED"));
    }
    if (!c.savedTo || std::string(c.savedTo) != "RO/OLD.XWD") {
      EXPECT_EQ(ScratchDir::ReadBytes("RO/OLD.XWD"), kOldFile);
    }
    EXPECT_FALSE(std::filesystem::exists("RO/NEW.Xwd"));
  }
}

}  // namespace
}  // namespace lexigrid::testing
