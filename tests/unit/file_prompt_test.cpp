/*
 * Runs the file prompt code against a scripted terminal, a scratch directory and, where an error
 * is needed, a file system that fails on request. A test that expects a prompt queues its keys
 * first, calls PrepFile through the fixture's Prep, then compares the return code, the name and
 * what the window shows. With a valid mode, an empty name makes PrepFile ask, while a filled one
 * is tested at once. TestFile, FileAvailable and ShortName are also called directly.
 */
#include "common/file_prompt.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/posix_file_system.h"
#include "common/scripted_terminal.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/scratch_dir.h"

namespace host {
namespace {

using test_support::FaultFileSystem;
using test_support::FaultOp;
using test_support::ScratchDir;

// The interior of the puzzle dialog's window, where the callers prompt.
constexpr int kLeft = 12, kTop = 8, kRight = 69, kBottom = 18;
// The three values differ, so a cell's attribute tells which of them it was written in.
constexpr std::uint8_t kCallerAttr = 0x1F, kInputAttr = 0x1E, kTextAttr = 0x17;

class PrepFileTest : public ::testing::Test {
 protected:
  // Leaves each test at row 1 of an empty window in the caller's attribute, the state that later
  // cursor and attribute checks start from.
  PrepFileTest() {
    con.SelectWindow(kLeft, kTop, kRight, kBottom);
    con.SetAttr(kCallerAttr);
    con.ClearWindow();
  }

  // One row of the window (1-based), without its trailing blanks.
  static std::string Row(const ScreenBuffer& screen, int row) {
    // Window positions count from 1 and screen positions from 0, so window row 1 is screen row 7,
    // and its text starts at offset 11 and is 58 cells wide.
    std::string text = screen.RowText(kTop - 1 + row - 1).substr(kLeft - 1, kRight - kLeft + 1);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, which yields an empty
    // string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::string Row(int row) const { return Row(con.Screen(), row); }
  // The attribute of `length` cells of a window row from `column` on, when all
  // agree; -1 otherwise.
  int AttrOf(int row, int column, int length) const {
    int attr = con.Screen().At(kLeft - 1 + column - 1, kTop - 1 + row - 1).attr;
    for (int c = column; c < column + length; ++c)
      if (con.Screen().At(kLeft - 1 + c - 1, kTop - 1 + row - 1).attr != attr) return -1;
    return attr;
  }

  // Reads `files` at each call, so a test switches to the failing file system by setting that
  // pointer beforehand.
  int Prep(std::string& name, char mode, std::string_view extension = ".Xwd", int indent = 2) {
    return PrepFile(con, *files, name, mode, extension, indent, kInputAttr, kTextAttr);
  }

  // Members are constructed in the order declared, so `disk` must stay above `faults` and `term`
  // above `con`.
  ScratchDir dir;
  PosixFileSystem disk;
  FaultFileSystem faults{disk};
  FileSystem* files = &disk;
  ScriptedTerminal term;
  Console con{term};
};

TEST_F(PrepFileTest, AsksForANameInTheWindowAndCompletesIt) {
  ScratchDir::WriteBytes("PUZ.Xwd", "");
  term.Type("PUZ").Key(13);
  std::string name;
  EXPECT_EQ(Prep(name, 'R'), kPrepOk);
  EXPECT_EQ(name, "PUZ.Xwd");

  ASSERT_FALSE(term.Waits().empty());
  // The first wait holds the screen from before a key was read, so the typed name is not on it
  // yet.
  const ScreenBuffer& asking = term.Waits().front();
  EXPECT_EQ(Row(asking, 1), "  At the prompt enter a filespec, or <Enter> to abort.");
  EXPECT_EQ(Row(asking, 2), "  Default file extension can be omitted > .Xwd.");
  EXPECT_EQ(Row(asking, 3), "");
  EXPECT_EQ(Row(asking, 4), "  Load (read) from file:");
  // An indent of 2, the 22 characters of the prompt and one blank put the cursor at offset 25. The
  // 3 typed letters then make up the 28 cells checked below.
  EXPECT_EQ(asking.cursorColumn, kLeft - 1 + 25);
  EXPECT_EQ(asking.cursorRow, kTop - 1 + 3);

  EXPECT_EQ(AttrOf(1, 1, 54), kTextAttr);
  EXPECT_EQ(AttrOf(2, 1, 47), kTextAttr);
  EXPECT_EQ(AttrOf(4, 1, 28), kInputAttr);  // the indent, the prompt and the typed name
  // The extension is added to the returned name but not to the screen.
  EXPECT_EQ(Row(4), "  Load (read) from file: PUZ");
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(con.CursorColumn(), 1);
  EXPECT_EQ(con.CursorRow(), 5);
  EXPECT_EQ(con.Attr(), kInputAttr);
}

TEST_F(PrepFileTest, AnEmptyAnswerReturnsOneAndWritesNothingMore) {
  term.Key(13);
  std::string name;
  EXPECT_EQ(Prep(name, 'W', ""), kPrepNothingToDo);
  EXPECT_EQ(name, "");
  const ScreenBuffer& asking = term.LastScreen();
  // Without a default extension there is no line about it.
  EXPECT_EQ(Row(asking, 1), "  At the prompt enter a filespec, or <Enter> to abort.");
  EXPECT_EQ(Row(asking, 2), "");
  EXPECT_EQ(Row(asking, 3), "  Save (write) to file:");
  // Enter on an empty line changes no cell; only the cursor moves on, to row 4.
  EXPECT_EQ(con.Screen().cells, asking.cells);
  EXPECT_EQ(con.CursorRow(), 4);
}

TEST_F(PrepFileTest, TheAnswerIsCutTo63Characters) {
  std::string typed = "long." + std::string(65, 'n');  // with a dot, so no extension is added
  term.Type(typed).Key(13);
  std::string name;
  EXPECT_EQ(Prep(name, 'W'), kPrepOk);
  EXPECT_EQ(name, typed.substr(0, 63));
  EXPECT_FALSE(std::filesystem::exists(name));  // the test left nothing behind
}

TEST_F(PrepFileTest, DefaultExtensionOnlyForALastNameWithoutADot) {
  // Going up and back down through the current folder's own name reaches the same file by a path
  // with dots in its folder part.
  std::string here = std::filesystem::current_path().filename().string();
  const struct {
    std::string given, extension, tested;
  } cases[] = {
      {"PUZ", ".Xwd", "PUZ.Xwd"},
      {"PUZ.", ".Xwd", "PUZ."},
      // Only the name after the last folder counts: dots in the folders do not.
      {"..\\" + here + "\\PUZ", ".Xwd", "..\\" + here + "\\PUZ.Xwd"},
      {"./PUZ", ".Xwd", "./PUZ.Xwd"},
      {"../" + here + "/PUZ.old", ".Xwd", "../" + here + "/PUZ.old"},
      {"PUZ", "", "PUZ"},
      {"PUZ", ".Xwdx", "PUZ.Xwd"},
      {std::string(61, 'p'), ".Xwd", std::string(61, 'p') + ".X"},
  };
  // The extension itself is cut to 4 characters and the whole name to 63, so 61 letters leave room
  // for ".X" alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // Mode 'r' needs an existing file, so one is made under the bare name. Without a separator,
    // npos + 1 wraps to 0 and the whole name is used.
    ScratchDir::WriteBytes(c.tested.substr(c.tested.find_last_of("\\/") + 1), "");
    con.ClearWindow();
    std::string name = c.given;
    EXPECT_EQ(Prep(name, 'r', c.extension), kPrepOk);
    EXPECT_EQ(name, c.tested);
    // A name passed in is tested at once: no prompt, no key, no attribute change.
    EXPECT_EQ(Row(1), "");
    EXPECT_EQ(con.CursorRow(), 1);
    EXPECT_EQ(con.Attr(), kCallerAttr);
  }
  EXPECT_TRUE(term.Waits().empty());
}

TEST_F(PrepFileTest, FailuresWriteOneLineAndAnswerWithACode) {
  std::filesystem::create_directory("adir");
  constexpr const char* kNoAccess = "Cannot access drive, path or file. Check and retry.";
  const struct {
    std::string name;
    char mode;
    FaultOp op;
    int injected;  // 0: the real disk answers
    // An indent of 0 still gives one leading blank, the same as 1.
    int indent;
    int code;
    std::string line;
  } cases[] = {
      {"nodir\\PUZ.Xwd", 'R', FaultOp::kOpen, 0, 2, kPrepNotFound, std::string("  ") + kNoAccess},
      {"nodir\\PUZ.Xwd", 'W', FaultOp::kTestCreate, 0, 2, kPrepNotFound, std::string("  ") + kNoAccess},
      {"missing.Xwd", 'R', FaultOp::kOpen, 0, 4, kPrepNotFound, std::string("    ") + kNoAccess},
      {"adir", 'R', FaultOp::kOpen, 0, 0, kPrepAccessDenied, std::string(" ") + kNoAccess},
      {"adir", 'W', FaultOp::kTestCreate, 0, 1, kPrepAccessDenied, std::string(" ") + kNoAccess},
      {"x.Xwd", 'R', FaultOp::kOpen, kDosAccessDenied, 2, kPrepAccessDenied, std::string("  ") + kNoAccess},
      {"x.Xwd", 'W', FaultOp::kTestCreate, kDosAccessDenied, 2, kPrepAccessDenied,
       std::string("  ") + kNoAccess},
      {"x.Xwd", 'R', FaultOp::kOpen, kDosDriveNotReady, 2, kPrepNotFound,
       "  Drive not ready. Check and retry."},
      {"x.Xwd", 'R', FaultOp::kOpen, 255, 2, kPrepNotFound, std::string("  ") + kNoAccess},
      {"x.Xwd", 'W', FaultOp::kTestCreate, DosErrorFromErrno(ENOSPC), 2, kPrepNothingToDo, ""},
      {"x.Xwd", 'R', FaultOp::kOpen, 4, 2, kPrepNothingToDo, ""},
  };
  // With no failure set, the wrapper lets the real disk answer, so both kinds of case can go
  // through it.
  files = &faults;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.mode + " " + std::to_string(c.injected));
    faults.Clear(c.op);
    if (c.injected != 0) faults.FailFrom(c.op, c.injected);
    con.ClearWindow();
    std::string name = c.name;
    EXPECT_EQ(Prep(name, c.mode, "", c.indent), c.code);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(Row(1), c.line);
    EXPECT_EQ(Row(2), "");
    // A message takes row 1 and moves the cursor to row 2; the cases with an empty line return
    // silently and leave it where it was.
    EXPECT_EQ(con.CursorRow(), c.line.empty() ? 1 : 2);
    if (!c.line.empty()) {
      EXPECT_EQ(AttrOf(1, 1, static_cast<int>(c.line.size())), kCallerAttr);
    }
    // The next case may use the other operation and would then not clear this one itself.
    faults.Clear(c.op);
  }
  // The write tests made nothing.
  EXPECT_FALSE(std::filesystem::exists("x.Xwd"));
}

TEST_F(PrepFileTest, ModeLettersInEitherCase) {
  const std::pair<char, const char*> cases[] = {
      {'l', "Load (read) from file:"}, {'L', "Load (read) from file:"}, {'r', "Load (read) from file:"},
      {'R', "Load (read) from file:"}, {'s', "Save (write) to file:"},  {'S', "Save (write) to file:"},
      {'w', "Save (write) to file:"},  {'W', "Save (write) to file:"},
  };
  for (auto [mode, prompt] : cases) {
    SCOPED_TRACE(mode);
    con.ClearWindow();
    term.Key(13);
    std::string name;
    EXPECT_EQ(Prep(name, mode, "", 0), kPrepNothingToDo);
    EXPECT_EQ(Row(3), std::string(" ") + prompt);
  }
}

TEST_F(PrepFileTest, AnInvalidModeIsRefusedWithoutTouchingAnything) {
  std::string name;
  // The name is empty, yet no key is awaited: a bad mode is refused before the prompt.
  EXPECT_EQ(Prep(name, 'X'), kPrepNothingToDo);
  EXPECT_EQ(Row(1), "  Aborting, invalid mode code submitted.");
  EXPECT_EQ(con.Attr(), kCallerAttr);
  EXPECT_TRUE(term.Waits().empty());

  con.ClearWindow();
  ScratchDir::WriteBytes("there.txt", "");
  EXPECT_FALSE(FileAvailable(con, disk, "there.txt", 'X'));
  EXPECT_EQ(Row(1), "PrepFile aborting, invalid mode code submitted.");
  EXPECT_EQ(con.CursorRow(), 2);
}

TEST_F(PrepFileTest, TheWriteTestLeavesAnExistingFileAsItWas) {
  ScratchDir::WriteBytes("PUZ.Xwd", "saved puzzle");
  // The name comes back in the case given here, not in that of the file on disk. Emptying the file
  // during the write test would show in the contents read below.
  std::string name = "puz";
  EXPECT_EQ(Prep(name, 'S'), kPrepOk);
  EXPECT_EQ(name, "puz.Xwd");
  EXPECT_EQ(ScratchDir::ReadBytes("PUZ.Xwd"), "saved puzzle");
}

TEST_F(PrepFileTest, TestFileAndFileAvailable) {
  ScratchDir::WriteBytes("there.txt", "keep");
  std::filesystem::create_directory("adir");
  EXPECT_EQ(TestFile(disk, "there.txt", 'r'), kDosOk);
  EXPECT_EQ(TestFile(disk, "there.txt", 'W'), kDosOk);
  EXPECT_EQ(TestFile(disk, "gone.txt", 'R'), kDosFileNotFound);
  EXPECT_EQ(TestFile(disk, "no\\gone.txt", 'w'), kDosPathNotFound);
  EXPECT_EQ(TestFile(disk, "adir", 'R'), kDosAccessDenied);
  // Only R and W are TestFile's own letters; anything else is refused unread.
  faults.FailFrom(FaultOp::kOpen, kDosDriveNotReady);
  // An open would now give the drive error, so this result and the call count of 0 show that the
  // letter is checked first. The 'R' call afterwards proves that the failure was really set.
  EXPECT_EQ(TestFile(faults, "there.txt", 'L'), kDosAccessDenied);
  EXPECT_EQ(TestFile(faults, "there.txt", 'X'), kDosAccessDenied);
  EXPECT_EQ(faults.Calls(FaultOp::kOpen), 0);
  EXPECT_EQ(TestFile(faults, "there.txt", 'R'), kDosDriveNotReady);

  // FileAvailable also takes L and S, which TestFile refuses, and finds a file whatever the case
  // of its name. For writing, a name that does not exist yet counts as available. A failure with a
  // valid mode writes nothing to the window.
  EXPECT_TRUE(FileAvailable(con, disk, "THERE.TXT", 'l'));
  EXPECT_TRUE(FileAvailable(con, disk, "there.txt", 's'));
  EXPECT_TRUE(FileAvailable(con, disk, "new.txt", 'S'));
  EXPECT_FALSE(FileAvailable(con, disk, "gone.txt", 'r'));
  EXPECT_FALSE(FileAvailable(con, disk, "adir", 'w'));
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(ScratchDir::ReadBytes("there.txt"), "keep");
  EXPECT_FALSE(std::filesystem::exists("new.txt"));
}

// The name starts after the last backslash, slash or colon and is cut to 12 characters, so
// LONGFILENAME.TEXT loses its extension. A path that ends in a separator gives an empty name.
TEST(ShortName, KeepsTheUpperCasedBareName) {
  const std::pair<const char*, const char*> cases[] = {
      {"A:\\PUZZLES\\week1.xwd", "WEEK1.XWD"},
      {"C:TEST.XWD", "TEST.XWD"},
      {"D:/work/a.b", "A.B"},
      {"LONGFILENAME.TEXT", "LONGFILENAME"},
      {"", ""},
      {"~/mixed\\dirs/x\\\xE4t.xwd", "\xE4T.XWD"},  // non-ASCII bytes stay
      {"dir\\", ""},
  };
  for (auto [path, shortName] : cases) EXPECT_EQ(ShortName(path), shortName) << path;
}

}  // namespace
}  // namespace host
