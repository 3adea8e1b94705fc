// Folium on the screen: the title bar and the help screen, and the pager with /D,
// 23 lines a page with its prompt on row 25, cell by cell and attribute by
// attribute; and /D without a terminal, which copies the text to standard output.

#include <gtest/gtest.h>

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

const std::string kStopPrompt = " Press any key to proceed, or <Esc> to abort... ";
const std::string kEndPrompt = " Press any key to proceed... ";

std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

std::string Numbered(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

class FoliumPagerTest : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& parameters, bool withTerminal = true) {
    FoliumHost services{withTerminal ? &terminal : nullptr, files, printer, out, err};
    try {
      return RunFolium(services, parameters);
    } catch (const host::ScriptExhausted& e) {
      ADD_FAILURE() << e.what();
      return -1;
    }
  }
  const host::ScreenBuffer& Wait(std::size_t n) const { return terminal.Waits().at(n); }

  // Row 25 holds `prompt` from column 18 in the prompt's attribute, and nothing
  // else; the cursor waits after it.
  static void ExpectPrompt(const host::ScreenBuffer& screen, const std::string& prompt) {
    EXPECT_EQ(screen.RowText(24), std::string(17, ' ') + prompt + std::string(63 - prompt.size(), ' '));
    for (int column = 0; column < 80; ++column) {
      const bool inPrompt = column >= 17 && column < 17 + static_cast<int>(prompt.size());
      EXPECT_EQ(screen.At(column, 24).attr, inPrompt ? kPromptAttr : kTextAttr) << "column " << column + 1;
    }
    EXPECT_EQ(screen.cursorRow, 24);
    EXPECT_EQ(screen.cursorColumn, 17 + static_cast<int>(prompt.size()));
  }
  // Rows 1 to 24 hold `lines` from the top, then blanks, all in the text attribute.
  static void ExpectPage(const host::ScreenBuffer& screen, const std::vector<std::string>& lines) {
    for (int row = 0; row < 24; ++row) {
      const std::size_t r = static_cast<std::size_t>(row);
      EXPECT_EQ(screen.RowText(row), Padded(r < lines.size() ? lines[r] : "")) << "row " << row + 1;
      for (int column = 0; column < 80; ++column)
        EXPECT_EQ(screen.At(column, row).attr, kTextAttr) << "column " << column + 1 << ", row " << row + 1;
    }
  }
  static std::vector<std::string> LinesOf(int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
  }

  ScratchDir dir;
  host::ScriptedTerminal terminal;
  host::PosixFileSystem files;
  host::MemoryPrinter printer;
  StringSink out, err;
};

TEST_F(FoliumPagerTest, TheHelpScreenUnderTheTitleBar) {
  terminal.Key(' ');
  EXPECT_EQ(Run({"?"}), 0);
  ASSERT_EQ(terminal.Waits().size(), 1u);
  const host::ScreenBuffer& help = Wait(0);
  // Rows 1 to 3 are the title bar, "Folium (v1.0)" ending in column 50.
  EXPECT_EQ(help.RowText(0), Padded(""));
  EXPECT_EQ(help.RowText(1), Padded(std::string(37, ' ') + "Folium (v1.0)"));
  EXPECT_EQ(help.RowText(2), Padded(""));
  const std::vector<std::string> lines = {
      "",
      "Folium displays screen-by-screen or prints unformatted text files.",
      "When printing, Folium skips over paper perforations and optionally inserts",
      "page numbers. Folium is not printer dependent.",
      "",
      "Syntax: FOLIUM [[?] or [[filespec] [/n /d]]; where [] are optional parameters:",
      "        \"?\" requests program info, \"filespec\" is the target file and",
      "        \"/n (or /N)\" turns on page numbering.",
      "        \"/d (or /D)\" sends to 25-line monitor, not printer.",
      "",
      "Press any key to proceed...",
  };
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(help.RowText(static_cast<int>(i) + 3), Padded(lines[i])) << "row " << i + 4;
  for (int row = 14; row < 25; ++row) EXPECT_EQ(help.RowText(row), Padded("")) << "row " << row + 1;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column)
      EXPECT_EQ(help.At(column, row).attr, row < 3 ? kTitleAttr : kTextAttr)
          << "column " << column + 1 << ", row " << row + 1;
  EXPECT_EQ(help.cursorRow, 13);
  EXPECT_EQ(help.cursorColumn, 27);
}

TEST_F(FoliumPagerTest, AFileOf23LinesIsOnePage) {
  ScratchDir::WriteBytes("t.txt", Numbered(1, 23));
  terminal.Key(' ');
  EXPECT_EQ(Run({"/d", "t.txt"}), 0);
  ASSERT_EQ(terminal.Waits().size(), 1u);
  // The title bar is gone: the page starts on a cleared screen.
  ExpectPage(Wait(0), LinesOf(1, 23));
  ExpectPrompt(Wait(0), kStopPrompt);
  EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(FoliumPagerTest, The24thLineIsAPageOfItsOwn) {
  ScratchDir::WriteBytes("t.txt", Numbered(1, 24));
  // An extended key passes a prompt like any other, as one key.
  terminal.Extended(80).Key(' ');
  EXPECT_EQ(Run({"/d", "t.txt"}), 0);
  ASSERT_EQ(terminal.Waits().size(), 2u);
  ExpectPage(Wait(0), LinesOf(1, 23));
  ExpectPrompt(Wait(0), kStopPrompt);
  ExpectPage(Wait(1), {"line 24"});
  ExpectPrompt(Wait(1), kEndPrompt);
}

TEST_F(FoliumPagerTest, PagesGoOnUntilEscOrTheEnd) {
  ScratchDir::WriteBytes("t.txt", Numbered(1, 60));
  terminal.Type("  x");
  EXPECT_EQ(Run({"/d", "t.txt"}), 0);
  ASSERT_EQ(terminal.Waits().size(), 3u);
  ExpectPage(Wait(1), LinesOf(24, 46));
  ExpectPrompt(Wait(1), kStopPrompt);
  ExpectPage(Wait(2), LinesOf(47, 60));
  ExpectPrompt(Wait(2), kEndPrompt);

  // Esc at the second page ends the run at once.
  terminal = host::ScriptedTerminal();
  terminal.Type(" \x1B");
  EXPECT_EQ(Run({"/d", "t.txt"}), 0);
  EXPECT_EQ(terminal.Waits().size(), 2u);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST_F(FoliumPagerTest, AnEmptyFileShowsNoPrompt) {
  for (const char* bytes : {"",
                            "\x1A"
                            "after the end\r\n"}) {
    ScratchDir::WriteBytes("empty.txt", bytes);
    terminal = host::ScriptedTerminal();
    EXPECT_EQ(Run({"/d", "empty.txt"}), 0);
    EXPECT_TRUE(terminal.Waits().empty());
  }
}

TEST_F(FoliumPagerTest, LongLinesCtrlZAndLineEnds) {
  const std::string hundred = std::string(80, 'x') + std::string(20, 'y');
  ScratchDir::WriteBytes("t.txt", "cr\rlf\n" + hundred +
                                      "\r\nshort\r\nhalf\x1A"
                                      "never shown\r\n");
  terminal.Key(' ');
  EXPECT_EQ(Run({"/d", "t.txt"}), 0);
  ASSERT_EQ(terminal.Waits().size(), 1u);
  // The line keeps its first 80 characters; they fill their row, and the next
  // line starts on the row below it.
  ExpectPage(Wait(0), {"cr", "lf", std::string(80, 'x'), "short", "half"});
  ExpectPrompt(Wait(0), kEndPrompt);
}

TEST_F(FoliumPagerTest, LinesThatFillTheirRowsTakeOneRowEach) {
  // 30 lines of 80 characters: a page of 23 rows, then one of 7.
  std::string text;
  std::vector<std::string> rows;
  for (int i = 1; i <= 30; ++i) {
    rows.push_back(std::string(78, static_cast<char>('A' + i % 26)) + (i < 10 ? "0" : "") +
                   std::to_string(i));
    text += rows.back() + "\r\n";
  }
  ScratchDir::WriteBytes("wide.txt", text);
  terminal.Type("  ");
  EXPECT_EQ(Run({"/d", "wide.txt"}), 0);
  ASSERT_EQ(terminal.Waits().size(), 2u);
  ExpectPage(Wait(0), std::vector<std::string>(rows.begin(), rows.begin() + 23));
  ExpectPrompt(Wait(0), kStopPrompt);
  ExpectPage(Wait(1), std::vector<std::string>(rows.begin() + 23, rows.end()));
  ExpectPrompt(Wait(1), kEndPrompt);
}

TEST_F(FoliumPagerTest, AShortTerminalGetsShorterPagesInTheRowsItShows) {
  // The band of a terminal of 24 or 20 rows ends with the prompt's row 25: each
  // page has as many lines fewer as it has rows fewer, from the band's top row,
  // so that every line is seen at some stop, in order.
  ScratchDir::WriteBytes("t.txt", Numbered(1, 50));
  for (int shown : {24, 20}) {
    SCOPED_TRACE(shown);
    terminal = host::ScriptedTerminal();
    terminal.ShowRows(shown).Type("        ");
    EXPECT_EQ(Run({"/d", "t.txt"}), 0);
    const int perPage = shown - 2;
    const int top = 25 - shown;  // the band's first row, 0-based
    int next = 1;
    for (std::size_t w = 0; w < terminal.Waits().size(); ++w) {
      const host::ScreenBuffer& page = Wait(w);
      for (int row = 0; row < 24; ++row) {
        const bool inPage = row >= top && row < top + perPage && next + (row - top) <= 50;
        EXPECT_EQ(page.RowText(row), Padded(inPage ? "line " + std::to_string(next + row - top) : ""))
            << "stop " << w + 1 << ", row " << row + 1;
      }
      ExpectPrompt(page, next + perPage > 50 ? kEndPrompt : kStopPrompt);
      next += perPage;
    }
    EXPECT_EQ(static_cast<int>(terminal.Waits().size()), (50 + perPage - 1) / perPage);
  }
}

TEST_F(FoliumPagerTest, AUtf8TextIsShownInPcCharactersAndTabsReachTheNextStop) {
  // "café “quoted” ✓", a tab after one column and after eight, and a line of 85
  // two-byte characters, cut after 80 characters rather than 80 bytes.
  std::string eighty;
  for (int i = 0; i < 85; ++i) eighty += "\xC3\xA9";
  ScratchDir::WriteBytes("utf.txt",
                         "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x9C\x93\n"
                         "a\tb\n12345678\tc\n" +
                             eighty + "\nend\n");
  terminal.Key(' ');
  EXPECT_EQ(Run({"/d", "utf.txt"}), 0);
  ASSERT_EQ(terminal.Waits().size(), 1u);
  ExpectPage(Wait(0),
             {"caf\x82 ?quoted? ?", "a       b", "12345678        c", std::string(80, '\x82'), "end"});
  ExpectPrompt(Wait(0), kEndPrompt);

  // A text that is not valid UTF-8 is a PC text: its bytes are its characters.
  ScratchDir::WriteBytes("pc.txt", "caf\x82 \xC3\xA9\t|\r\n");
  terminal = host::ScriptedTerminal();
  terminal.Key(' ');
  EXPECT_EQ(Run({"/d", "pc.txt"}), 0);
  ExpectPage(Wait(0), {"caf\x82 \xC3\xA9 |"});
}

TEST_F(FoliumPagerTest, WithoutATerminalTheTextGoesToStandardOutput) {
  const std::string hundred = std::string(80, 'x') + std::string(20, 'y');
  ScratchDir::WriteBytes("t.txt",
                         "Stra\xE1"
                         "e \x9C"
                         "5\r\n" +
                             hundred +
                             "\nlast\rhalf\x1A"
                             "after\r\n");
  EXPECT_EQ(Run({"/d", "t.txt"}, false), 0);
  EXPECT_EQ(out.text,
            "Stra\xC3\x9F"
            "e \xC2\xA3"
            "5\n" +
                std::string(80, 'x') + "\nlast\nhalf\n");
  EXPECT_EQ(err.text, "");
  EXPECT_TRUE(printer.jobs.empty());

  // A large text comes through whole, in order.
  std::string big, expected;
  for (int i = 0; i < 30000; ++i) {
    big += "row " + std::to_string(i) + "\r\n";
    expected += "row " + std::to_string(i) + "\n";
  }
  ScratchDir::WriteBytes("big.txt", big);
  out.text.clear();
  EXPECT_EQ(Run({"big.txt", "-d"}, false), 0);
  EXPECT_TRUE(out.text == expected) << out.text.size() << " bytes";

  // A UTF-8 text gives back its characters as they are, each line cut after 80
  // characters, tabs kept, with line feeds.
  std::string wide;
  for (int i = 0; i < 85; ++i) wide += "\xE2\x80\x9C";
  ScratchDir::WriteBytes("utf.txt", "caf\xC3\xA9\t\xE2\x9C\x93\r\n" + wide +
                                        "\r\n\x1A"
                                        "after\n");
  out.text.clear();
  EXPECT_EQ(Run({"-d", "utf.txt"}, false), 0);
  std::string cut;
  for (int i = 0; i < 80; ++i) cut += "\xE2\x80\x9C";
  EXPECT_EQ(out.text, "caf\xC3\xA9\t\xE2\x9C\x93\n" + cut + "\n");
}

}  // namespace
}  // namespace folium
