// Folium's command line: the switches in their DOS and Linux spellings, the help
// requests, file names (the last one wins, absolute paths, letter case), and the
// files it refuses.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/posix_file_system.h"
#include "common/printer_device.h"
#include "common/scripted_terminal.h"
#include "pager/folium.h"
#include "tests/support/scratch_dir.h"

namespace folium {
namespace {

using host::test_support::ScratchDir;

class StringSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// The host file system with its root folder played by a scratch folder: a name
// of one "/" and a file name ("/notes.txt") is looked for there.  Longer
// absolute paths stay as they are.
class RootedFileSystem : public host::FileSystem {
 public:
  RootedFileSystem(host::FileSystem& inner, std::string root) : inner_(inner), root_(std::move(root)) {}
  int Open(std::string_view name, host::OpenMode mode, std::unique_ptr<host::File>& file) override {
    return inner_.Open(Map(name), mode, file);
  }
  int Create(std::string_view name, std::unique_ptr<host::File>& file) override {
    return inner_.Create(Map(name), file);
  }
  int CreateReplacement(std::string_view name, std::unique_ptr<host::ReplacementFile>& file) override {
    return inner_.CreateReplacement(Map(name), file);
  }
  int TestCreate(std::string_view name) override { return inner_.TestCreate(Map(name)); }
  bool ExistsAsTyped(std::string_view name) override { return inner_.ExistsAsTyped(Map(name)); }

 private:
  std::string Map(std::string_view name) const {
    if (name.substr(0, 1) == "/" && name.find('/', 1) == std::string_view::npos)
      return root_ + std::string(name);
    return std::string(name);
  }
  host::FileSystem& inner_;
  std::string root_;
};

const std::string kFirstHelpLine = "Folium displays screen-by-screen or prints unformatted text files.";
const std::string kRefusalLine = "Filespec invalid or file inaccessible.\n";

class FoliumCommandLineTest : public ::testing::Test {
 protected:
  FoliumCommandLineTest() {
    ScratchDir::WriteBytes("a.txt", "alpha\r\n");
    ScratchDir::WriteBytes("b.txt", "bravo\r\n");
    ScratchDir::WriteBytes("notes.txt", "in lower case\r\n");
    ScratchDir::WriteBytes("-x.txt", "dash\r\n");
    std::string sixty;
    for (int i = 1; i <= 60; ++i) sixty += "line " + std::to_string(i) + "\r\n";
    ScratchDir::WriteBytes("long.txt", sixty);
    std::filesystem::create_directory("root");
    ScratchDir::WriteBytes("root/rootfile.txt", "at the root\r\n");
    ScratchDir::WriteBytes("root/dnotes.txt", "a switch's spelling\r\n");
    std::filesystem::create_directory("sub");
  }

  int Run(const std::vector<std::string>& parameters, bool withTerminal = true) {
    FoliumHost services{withTerminal ? &terminal : nullptr, files, printer, out, err};
    try {
      return RunFolium(services, parameters);
    } catch (const host::ScriptExhausted& e) {
      ADD_FAILURE() << e.what();
      return -1;
    }
  }

  int HelpScreens() const {
    int count = 0;
    for (const host::ScreenBuffer& screen : terminal.Waits())
      if (screen.RowText(4).rfind(kFirstHelpLine, 0) == 0) ++count;
    return count;
  }

  ScratchDir dir;
  host::ScriptedTerminal terminal;
  host::PosixFileSystem posix;
  RootedFileSystem files{posix, dir.Path() + "/root"};
  host::MemoryPrinter printer;
  StringSink out, err;
};

TEST_F(FoliumCommandLineTest, WhatEachCommandLineDoes) {
  // What a run did with the file: printed it (with page marks or without),
  // paged it on the screen, or nothing.
  enum Outcome { kNothing, kPrinted, kNumbered, kPaged };
  struct Case {
    std::vector<std::string> parameters;
    std::string keys;  // one for every help screen and every end-of-text prompt
    int status;
    int helps;
    Outcome outcome;
    std::string text;  // the first line of what was printed or paged
  };
  const std::string absolute = dir.Path() + "/a.txt";
  const Case cases[] = {
      {{}, " ", 0, 1, kNothing, ""},
      {{"?"}, " ", 0, 1, kNothing, ""},
      {{"/?"}, " ", 0, 1, kNothing, ""},
      {{"?info"}, " ", 0, 1, kNothing, ""},
      {{"-h"}, " ", 0, 1, kNothing, ""},
      {{"-?"}, " ", 0, 1, kNothing, ""},
      {{"--help"}, " ", 0, 1, kNothing, ""},
      {{"/x"}, "\x1B", 0, 1, kNothing, ""},
      // Every parameter is looked at, so help may come twice.
      {{"?", "/?"}, "  ", 0, 2, kNothing, ""},
      {{"?", "a.txt"}, " ", 0, 1, kNothing, ""},
      {{"a.txt", "/q"}, " ", 0, 1, kNothing, ""},
      // The last file name wins.
      {{"/d", "a.txt", "b.txt"}, " ", 0, 0, kPaged, "bravo"},
      {{"b.txt", "-d", "a.txt"}, " ", 0, 0, kPaged, "alpha"},
      // Switches by their first two characters, in either case.
      {{"/DISPLAY", "a.txt"}, " ", 0, 0, kPaged, "alpha"},
      {{"/dx", "a.txt"}, " ", 0, 0, kPaged, "alpha"},
      {{"-D", "a.txt"}, " ", 0, 0, kPaged, "alpha"},
      {{"long.txt"}, "", 0, 0, kPrinted, "line 1"},
      {{"/NUMBERS", "long.txt"}, "", 0, 0, kNumbered, "line 1"},
      {{"long.txt", "/n"}, "", 0, 0, kNumbered, "line 1"},
      {{"-n", "long.txt"}, "", 0, 0, kNumbered, "line 1"},
      {{"/n", "/d", "a.txt"}, " ", 0, 0, kPaged, "alpha"},
      // A name that begins with "-" but is no switch is a file name.
      {{"-x.txt"}, "", 0, 0, kPrinted, "dash"},
      // Names are matched without regard to case.
      {{"NOTES.TXT"}, "", 0, 0, kPrinted, "in lower case"},
      // Absolute paths: one with a second "/", or one that names an entry.
      {{absolute}, "", 0, 0, kPrinted, "alpha"},
      {{"/d", absolute}, " ", 0, 0, kPaged, "alpha"},
      {{"/rootfile.txt"}, "", 0, 0, kPrinted, "at the root"},
      {{"/ROOTFILE.TXT", "/d"}, " ", 0, 0, kPaged, "at the root"},
      // A root file spelt like a switch only as it is written.
      {{"/dnotes.txt"}, "", 0, 0, kPrinted, "a switch's spelling"},
      {{"/DNOTES.TXT", "a.txt"}, " ", 0, 0, kPaged, "alpha"},
      // Refused: no file at all, a missing one, a folder.
      {{"/n"}, "", 1, 0, kNothing, ""},
      {{"/d", "/n"}, "", 1, 0, kNothing, ""},
      {{"missing.txt"}, "", 1, 0, kNothing, ""},
      {{"/nowhere/file.txt"}, "", 1, 0, kNothing, ""},
      {{"sub"}, "", 1, 0, kNothing, ""},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& p : c.parameters) name += "[" + p + "]";
    SCOPED_TRACE(name);
    terminal = host::ScriptedTerminal();
    terminal.Type(c.keys);
    printer.jobs.clear();
    err.text.clear();
    EXPECT_EQ(Run(c.parameters), c.status);
    EXPECT_EQ(terminal.KeysLeft(), 0u);
    EXPECT_EQ(HelpScreens(), c.helps);
    EXPECT_EQ(err.text, c.status == 1 ? kRefusalLine : "");
    EXPECT_EQ(out.text, "");
    switch (c.outcome) {
      case kNothing:
        EXPECT_TRUE(printer.jobs.empty());
        break;
      case kPrinted:
      case kNumbered:
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_EQ(printer.jobs[0].bytes.substr(0, 2 + c.text.size() + 2), "\r\n" + c.text + "\r\n");
        EXPECT_EQ(printer.jobs[0].bytes.find("- 1 -") != std::string::npos, c.outcome == kNumbered);
        break;
      case kPaged:
        EXPECT_TRUE(printer.jobs.empty());
        ASSERT_FALSE(terminal.Waits().empty());
        EXPECT_EQ(terminal.Waits().back().RowText(0), c.text + std::string(80 - c.text.size(), ' '));
        break;
    }
  }
}

TEST_F(FoliumCommandLineTest, AFileLockedByAnotherProgramIsRefused) {
  ScratchDir::WriteBytes("locked.txt", "held\r\n");
  const int holder = ::open("locked.txt", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  EXPECT_EQ(Run({"locked.txt"}), 1);
  EXPECT_EQ(err.text, kRefusalLine);
  EXPECT_TRUE(printer.jobs.empty());

  // Once the other program lets go, the file prints; Folium holds no lock on it
  // while it reads.
  ::flock(holder, LOCK_UN);
  err.text.clear();
  EXPECT_EQ(Run({"locked.txt"}), 0);
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].bytes, "\r\nheld\r\n\f");
  EXPECT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  ::close(holder);
}

TEST_F(FoliumCommandLineTest, TheRefusalIsWrittenAtTheCursor) {
  host::Console con(terminal);
  con.SetAttr(kTextAttr);
  con.MoveCursor(1, 5);
  FoliumHost services{&terminal, files, printer, out, err};
  FoliumRun run{services, &con, FoliumState{}};
  run.state.FileSpec = "missing.txt";
  std::unique_ptr<host::File> inFile;
  EXPECT_FALSE(CheckFile(run, inFile));
  EXPECT_EQ(inFile, nullptr);
  EXPECT_EQ(con.Screen().RowText(4), "Filespec invalid or file inaccessible." + std::string(42, ' '));
  EXPECT_EQ(con.Screen().At(0, 4).attr, kTextAttr);
  EXPECT_EQ(con.CursorRow(), 6);
}

TEST_F(FoliumCommandLineTest, WithoutATerminalHelpAndRefusalsGoToTheStreams) {
  // No key is waited for: the script is empty.
  EXPECT_EQ(Run({"?"}, false), 0);
  EXPECT_EQ(out.text,
            "Folium displays screen-by-screen or prints unformatted text files.\n"
            "When printing, Folium skips over paper perforations and optionally inserts\n"
            "page numbers. Folium is not printer dependent.\n"
            "\n"
            "Syntax: FOLIUM [[?] or [[filespec] [/n /d]]; where [] are optional parameters:\n"
            "        \"?\" requests program info, \"filespec\" is the target file and\n"
            "        \"/n (or /N)\" turns on page numbering.\n"
            "        \"/d (or /D)\" sends to 25-line monitor, not printer.\n"
            "\n");
  EXPECT_EQ(err.text, "");

  out.text.clear();
  EXPECT_EQ(Run({"missing.txt"}, false), 1);
  EXPECT_EQ(out.text, "");
  EXPECT_EQ(err.text, kRefusalLine);
  EXPECT_TRUE(printer.jobs.empty());
}

}  // namespace
}  // namespace folium
