// Folium's printing: the page layouts with and without page numbers, the page
// marks, Esc and other keys during printing, the name on the screen, printing
// without a terminal, and a printer that cannot be reached.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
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

class FoliumPrintTest : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& parameters, bool withTerminal = true) {
    FoliumHost services{withTerminal ? &terminal : nullptr, files, *device, out, err};
    try {
      return RunFolium(services, parameters);
    } catch (const host::ScriptExhausted& e) {
      ADD_FAILURE() << e.what();
      return -1;
    }
  }
  // The one job printed.
  std::string Job() {
    EXPECT_EQ(printer.jobs.size(), 1u);
    if (printer.jobs.empty()) return "";
    EXPECT_EQ(printer.jobs[0].kind, host::PrintKind::kText);
    return printer.jobs[0].bytes;
  }

  ScratchDir dir;
  host::ScriptedTerminal terminal;
  host::PosixFileSystem files;
  host::MemoryPrinter printer;
  host::PrinterDevice* device = &printer;
  StringSink out, err;
};

std::string Numbered(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

std::string Blank(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}

// The foot of a numbered page: an empty line, the mark centred, a form feed.
std::string Foot(int page) {
  std::string mark = "- " + std::to_string(page) + " -";
  return "\r\n" + std::string(37, ' ') + mark + "\r\n\f";
}

TEST_F(FoliumPrintTest, PageLayoutsWithAndWithoutNumbers) {
  struct Case {
    int lines;
    bool numbers;
    std::string printed;
  };
  const Case cases[] = {
      // Without /N: an empty line, 61 lines of text and a form feed a page.
      {0, false, "\r\n\f"},
      {58, false, "\r\n" + Numbered(1, 58) + "\f"},
      {59, false, "\r\n" + Numbered(1, 59) + "\f"},
      {60, false, "\r\n" + Numbered(1, 60) + "\f"},
      {61, false, "\r\n" + Numbered(1, 61) + "\f" + "\r\n\f"},
      {62, false, "\r\n" + Numbered(1, 61) + "\f" + "\r\n" + Numbered(62, 62) + "\f"},
      // With /N: 59 lines of text, then an empty line and the mark; a text that
      // fits on one page gets no mark at all.
      {0, true, "\r\n\f"},
      {58, true, "\r\n" + Numbered(1, 58) + "\f"},
      {59, true, "\r\n" + Numbered(1, 59) + Foot(1) + "\r\n" + Blank(59) + Foot(2)},
      {60, true, "\r\n" + Numbered(1, 59) + Foot(1) + "\r\n" + Numbered(60, 60) + Blank(58) + Foot(2)},
      {61, true, "\r\n" + Numbered(1, 59) + Foot(1) + "\r\n" + Numbered(60, 61) + Blank(57) + Foot(2)},
      {62, true, "\r\n" + Numbered(1, 59) + Foot(1) + "\r\n" + Numbered(60, 62) + Blank(56) + Foot(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + (c.numbers ? " lines with /N" : " lines"));
    printer.jobs.clear();
    ScratchDir::WriteBytes("text.txt", Numbered(1, c.lines));
    std::vector<std::string> parameters = {"text.txt"};
    if (c.numbers) parameters.push_back("/n");
    EXPECT_EQ(Run(parameters), 0);
    const std::string printed = Job();
    EXPECT_EQ(printed, c.printed);
    // Every numbered page is 62 lines from its top to its mark.
    if (c.numbers && c.lines >= 59) {
      std::size_t start = 0;
      for (std::size_t feed; (feed = printed.find('\f', start)) != std::string::npos; start = feed + 1) {
        const std::string page = printed.substr(start, feed - start);
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = page.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
        EXPECT_EQ(lines, 62u) << "page ending at byte " << feed;
      }
    }
  }
}

TEST_F(FoliumPrintTest, PageMarksAreCentredAndCutToSevenCharacters) {
  struct Case {
    int page;
    std::string line;  // the mark's line, without its line end
  };
  const Case cases[] = {
      {9, std::string(37, ' ') + "- 9 -"},
      {10, std::string(37, ' ') + "- 10 -"},
      {100, std::string(36, ' ') + "- 100 -"},
      {1000, std::string(36, ' ') + "- 1000 "},  // the closing dash is cut off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    int pageNo = c.page;
    std::string printed = "before";
    PageMark(pageNo, printed);
    EXPECT_EQ(printed, "before\r\n" + c.line + "\r\n\f");
    EXPECT_EQ(pageNo, c.page + 1);
  }
}

TEST_F(FoliumPrintTest, EveryPageOfALongTextIsNumberedInTurn) {
  // Ten pages, the last one partly filled.
  ScratchDir::WriteBytes("long.txt", Numbered(1, 9 * 59 + 30));
  EXPECT_EQ(Run({"long.txt", "/N"}), 0);
  const std::string printed = Job();
  std::string expected = "\r\n";
  for (int page = 1; page <= 9; ++page)
    expected += Numbered((page - 1) * 59 + 1, page * 59) + Foot(page) + "\r\n";
  expected += Numbered(9 * 59 + 1, 9 * 59 + 30) + Blank(29) + "\r\n" + std::string(37, ' ') + "- 10 -\r\n\f";
  EXPECT_EQ(printed, expected);
}

TEST_F(FoliumPrintTest, LinesAreCutAtEightyAndTheTextEndsAtCtrlZ) {
  const std::string x80(80, 'x');
  ScratchDir::WriteBytes("odd.txt", x80 +
                                        "tail\nlf\rcr\r\n\xE1\x9C\r\nlast\x1A"
                                        "after\r\n");
  EXPECT_EQ(Run({"odd.txt"}), 0);
  // The printer device turns the upper half into UTF-8; Folium hands it CP437.
  EXPECT_EQ(Job(), "\r\n" + x80 + "\r\nlf\r\ncr\r\n\xE1\x9C\r\nlast\r\n\f");
}

TEST_F(FoliumPrintTest, TheScreenNamesTheFileAndShowsADotALine) {
  // The screen as the look at the keyboard before line 257 finds it, after 256
  // dots.
  ScratchDir::WriteBytes("notes.txt", Numbered(1, 257));
  EXPECT_EQ(Run({"notes.txt"}), 0);
  const host::ScreenBuffer& screen = terminal.LastScreen();
  EXPECT_EQ(screen.RowText(1), std::string(37, ' ') + "Folium (v1.0)" + std::string(30, ' '));
  EXPECT_EQ(screen.RowText(4), "Printing NOTES.TXT." + std::string(61, ' '));
  const std::string press = "Press <Esc> to abort at any time. ";
  EXPECT_EQ(screen.RowText(5), press + std::string(80 - press.size(), '.'));
  EXPECT_EQ(screen.RowText(6), std::string(80, '.'));
  EXPECT_EQ(screen.RowText(7), std::string(80, '.'));
  EXPECT_EQ(screen.RowText(8), std::string(256 - 80 - 80 - (80 - press.size()), '.') +
                                   std::string(80 - (256 - 160 - (80 - press.size())), ' '));
  for (int column = 0; column < 80; ++column) {
    for (int row = 0; row < 3; ++row) EXPECT_EQ(screen.At(column, row).attr, kTitleAttr);
    for (int row = 3; row < 25; ++row) EXPECT_EQ(screen.At(column, row).attr, kTextAttr);
  }
  EXPECT_EQ(Job().substr(0, 2 + Numbered(1, 60).size()), "\r\n" + Numbered(1, 60));
}

TEST_F(FoliumPrintTest, KeysTypedBeforeThePrinting) {
  // Every key waiting is taken at the first look, before the first line; Esc
  // among them stops the printing with nothing printed after it, not even a
  // form feed, and the keys after Esc stay for whatever reads next.
  struct Case {
    const char* name;
    std::string typedAhead;
    std::string printed;
    std::size_t keysLeft;
  };
  const Case cases[] = {
      {"Esc", "\x1B", "\r\n", 0},
      {"other keys are taken and dropped", "xyz", "\r\n" + Numbered(1, 3) + "\f", 0},
      {"Esc after two dropped keys", "q \x1B", "\r\n", 0},
      {"keys after Esc",
       "\x1B"
       "ab",
       "\r\n", 2},
  };
  ScratchDir::WriteBytes("three.txt", Numbered(1, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer.jobs.clear();
    terminal = host::ScriptedTerminal();
    terminal.TypeAhead(c.typedAhead);
    EXPECT_EQ(Run({"three.txt"}), 0);
    EXPECT_EQ(Job(), c.printed);
    EXPECT_EQ(terminal.KeysLeft(), c.keysLeft);
  }
}

// A printer that takes each piece as it comes and lets the test act on it.
class WatchedPrinter : public host::PrinterDevice {
 public:
  int Print(std::string_view bytes, host::PrintKind) override {
    job.append(bytes);
    return host::kDosOk;
  }
  std::unique_ptr<host::PrintJob> Open(host::PrintKind, int& error) override {
    error = host::kDosOk;
    return std::make_unique<Job>(*this);
  }
  std::function<void(const std::string& soFar)> onPiece;
  std::string job;
  bool finished = false;

 private:
  class Job : public host::PrintJob {
   public:
    explicit Job(WatchedPrinter& printer) : printer_(printer) {}
    int Write(std::string_view bytes) override {
      printer_.job.append(bytes);
      if (printer_.onPiece) printer_.onPiece(printer_.job);
      return host::kDosOk;
    }
    int Finish() override {
      printer_.finished = true;
      return host::kDosOk;
    }

   private:
    WatchedPrinter& printer_;
  };
};

TEST_F(FoliumPrintTest, EscTypedWhilePrintingStopsAtTheNextLookAtTheKeyboard) {
  // Long lines, so that the printing passes a piece on to the printer well
  // before the end; the keys arrive with that first piece.
  auto text = [](int line) {
    std::string t = "line " + std::to_string(line) + " ";
    t.resize(78, '=');
    return t;
  };
  std::string file;
  constexpr int kLines = 20000;
  for (int i = 1; i <= kLines; ++i) file += text(i) + "\r\n";
  ScratchDir::WriteBytes("long.txt", file);
  WatchedPrinter watched;
  device = &watched;
  int linesInFirstPiece = 0;
  watched.onPiece = [&](const std::string& soFar) {
    if (linesInFirstPiece != 0) return;
    for (int i = 1; i <= kLines && soFar.find(text(i) + "\r\n") != std::string::npos; ++i)
      linesInFirstPiece = i;
    terminal.TypeAhead("k\x1B");
  };
  EXPECT_EQ(Run({"long.txt"}), 0);
  ASSERT_GT(linesInFirstPiece, 0);
  EXPECT_TRUE(watched.finished);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
  // The job is the whole job's beginning, up to the end of a line, without a
  // form feed after it.
  ASSERT_FALSE(watched.job.empty());
  EXPECT_EQ(watched.job.substr(watched.job.size() - 2), "\r\n");
  const std::size_t lastStart = watched.job.rfind("line ");
  ASSERT_NE(lastStart, std::string::npos);
  const int last = std::stoi(watched.job.substr(lastStart + 5));
  EXPECT_EQ(watched.job.substr(lastStart), text(last) + "\r\n");
  // The keyboard is looked at every 256 lines: the look after the piece found Esc.
  EXPECT_EQ(last % 256, 0) << last;
  EXPECT_GE(last, linesInFirstPiece);
  EXPECT_LT(last, linesInFirstPiece + 256);
  // Printed as far as it went exactly as a whole run prints it.
  device = &printer;
  terminal = host::ScriptedTerminal();
  EXPECT_EQ(Run({"long.txt"}), 0);
  EXPECT_EQ(Job().substr(0, watched.job.size()), watched.job);
}

TEST_F(FoliumPrintTest, TheNameOnTheScreen) {
  struct Case {
    std::string path;
    std::string shown;
  };
  const Case cases[] = {
      {"notes.txt", "NOTES.TXT"},
      {"sub/dir/Read.Me", "READ.ME"},
      {"C:\\TEXTS\\chapter1.txt", "CHAPTER1.TXT"},
      {"A:letter.doc", "LETTER.DOC"},
      {"a-rather-long-name.text", "A-RATHER-LONG-N"},
      // The path is cut to 64 characters before the name is taken from it.
      {std::string(60, 'd') + "/abcdefgh.txt", "ABC"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ShortName(c.path), c.shown);
  }
}

TEST_F(FoliumPrintTest, ALongPathIsOpenedWhole) {
  // Longer than the 64 characters a name is cut to for the screen.
  const std::string folder = std::string(40, 'a') + "/" + std::string(40, 'b');
  std::filesystem::create_directories(folder);
  ScratchDir::WriteBytes(folder + "/deep.txt", "deep down\r\n");
  EXPECT_EQ(Run({folder + "/deep.txt"}), 0);
  EXPECT_EQ(Job(), "\r\ndeep down\r\n\f");
  EXPECT_EQ(err.text, "");
}

TEST_F(FoliumPrintTest, WithoutATerminalThePrintingIsTheSame) {
  ScratchDir::WriteBytes("text.txt", Numbered(1, 62));
  EXPECT_EQ(Run({"text.txt", "/n"}, false), 0);
  EXPECT_EQ(Job(), "\r\n" + Numbered(1, 59) + Foot(1) + "\r\n" + Numbered(60, 62) + Blank(56) + Foot(2));
  EXPECT_EQ(out.text, "");
  EXPECT_EQ(err.text, "");
}

// A printer whose jobs start but fail: at the first write, or only at the end.
class FailingPrinter : public host::PrinterDevice {
 public:
  class Job : public host::PrintJob {
   public:
    explicit Job(FailingPrinter& printer) : printer_(printer) {}
    int Write(std::string_view bytes) override {
      ++printer_.writes;
      if (printer_.failWrites) return host::kDosDeviceError;
      printer_.received.append(bytes);
      return host::kDosOk;
    }
    int Finish() override { return host::kDosDeviceError; }

   private:
    FailingPrinter& printer_;
  };
  int Print(std::string_view, host::PrintKind) override { return host::kDosDeviceError; }
  std::unique_ptr<host::PrintJob> Open(host::PrintKind, int& error) override {
    error = host::kDosOk;
    return std::make_unique<Job>(*this);
  }
  bool failWrites = false;
  int writes = 0;
  std::string received;
};

TEST_F(FoliumPrintTest, APrinterThatCannotBeReachedIsSaidSoOnce) {
  const std::string message = std::string(kPrinterUnreachable);
  ScratchDir::WriteBytes("text.txt", Numbered(1, 3));

  // The job cannot start: the line comes where the dots would have been.
  // The run fails: exit status 1, and the line stays on standard error.
  printer.failWith = host::kDosDeviceError;
  terminal.Key(' ');
  EXPECT_EQ(Run({"text.txt"}), 1);
  ASSERT_EQ(terminal.Waits().size(), 1u);
  const host::ScreenBuffer& refused = terminal.Waits()[0];
  EXPECT_EQ(refused.RowText(4).substr(0, message.size()), message);
  EXPECT_EQ(refused.RowText(5).substr(0, 28), "Press any key to proceed... ");
  EXPECT_EQ(err.text, message + "\n");

  // Without a terminal it goes to standard error alone.
  err.text.clear();
  EXPECT_EQ(Run({"text.txt"}, false), 1);
  EXPECT_EQ(err.text, message + "\n");
  EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(FoliumPrintTest, APrinterThatFailsOnTheWayStopsThePrinting) {
  FailingPrinter failing;
  device = &failing;
  // More than one piece of what is printed: the first that fails ends it.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += std::string(60, 'w') + "\r\n";
  ScratchDir::WriteBytes("big.txt", text);
  failing.failWrites = true;
  terminal.Key(' ');
  EXPECT_EQ(Run({"big.txt"}), 1);
  EXPECT_EQ(failing.writes, 1);
  ASSERT_EQ(terminal.Waits().size(), 1u);
  const host::ScreenBuffer& stopped = terminal.Waits()[0];
  const std::string message = std::string(kPrinterUnreachable);
  EXPECT_EQ(stopped.RowText(stopped.cursorRow - 1).substr(0, message.size()), message);

  // A job that takes every piece but fails at its end: the dots are there, and
  // the line after them.
  failing.failWrites = false;
  failing.writes = 0;
  ScratchDir::WriteBytes("short.txt", Numbered(1, 3));
  terminal = host::ScriptedTerminal();
  terminal.Key(' ');
  EXPECT_EQ(Run({"short.txt"}, true), 1);
  ASSERT_EQ(terminal.Waits().size(), 1u);
  const host::ScreenBuffer& failed = terminal.Waits()[0];
  EXPECT_EQ(failed.RowText(5).substr(0, 37), "Press <Esc> to abort at any time. ...");
  EXPECT_EQ(failed.RowText(6).substr(0, message.size()), message);
  EXPECT_EQ(failing.received, "\r\n" + Numbered(1, 3) + "\f");

  err.text.clear();
  EXPECT_EQ(Run({"short.txt"}, false), 1);
  EXPECT_EQ(err.text, message + "\n");
}

}  // namespace
}  // namespace folium
