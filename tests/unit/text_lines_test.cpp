// How the programs read a text file: line ends, the 80-character cut, Ctrl-Z, and
// lines that run across the pieces the file is read in.

#include "common/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_file.h"

namespace host {
namespace {

using test_support::MemoryFile;

std::vector<std::string> ReadAll(const std::string& bytes, std::size_t pieceSize,
                                 std::size_t readLimit = 1 << 30) {
  MemoryFile file(bytes);
  file.readLimit = readLimit;
  TextLines lines(file, pieceSize);
  std::vector<std::string> got;
  std::string_view line;
  while (!lines.AtEnd()) {
    if (!lines.Next(line)) {
      ADD_FAILURE() << "Next found no line where AtEnd saw one";
      break;
    }
    got.emplace_back(line);
  }
  EXPECT_FALSE(lines.Next(line)) << "a line after the end";
  return got;
}

TEST(TextLines, LineEndsCutsAndTheEndOfTheText) {
  const std::string x80(80, 'x');
  const std::string y100 = std::string(80, 'y') + std::string(20, 'z');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"an empty file", "", {}},
      {"CR LF, LF and CR each end one line", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
      {"LF CR is two line ends", "a\n\rb\n", {"a", "", "b"}},
      {"empty lines count", "\r\n\r\n\n", {"", "", ""}},
      {"a last line without its end", "one\r\ntwo", {"one", "two"}},
      {"a line of 80 stays whole", x80 + "\r\nnext\r\n", {x80, "next"}},
      {"a line of 100 keeps 80", y100 + "\r\nnext\r\n", {std::string(80, 'y'), "next"}},
      {"Ctrl-Z ends the text inside a line",
       "one\r\nhalf\x1A"
       "after\r\nmore\r\n",
       {"one", "half"}},
      {"Ctrl-Z at the start of a line",
       "one\r\n\x1A"
       "after\r\n",
       {"one"}},
      {"Ctrl-Z in the cut-off part of a long line",
       y100.substr(0, 90) + "\x1A"
                            "rest\r\n",
       {std::string(80, 'y')}},
      {"a file that is only Ctrl-Z", "\x1A", {}},
      {"control characters and the upper half stay", "\t\x0C\x07\xE1\xFF\r\n", {"\t\x0C\x07\xE1\xFF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Whole in one piece, and in pieces small enough that every line, line end
    // and CR LF pair falls across their edges somewhere.
    EXPECT_EQ(ReadAll(c.bytes, 1 << 16), c.lines);
    for (std::size_t piece : {1, 2, 3, 7, 9}) {
      SCOPED_TRACE("pieces of " + std::to_string(piece));
      EXPECT_EQ(ReadAll(c.bytes, piece), c.lines);
    }
    // A file that hands over fewer bytes than asked for.
    EXPECT_EQ(ReadAll(c.bytes, 1 << 16, 5), c.lines);
  }
}

TEST(TextLines, ALongTextInWordsAndBytesAlike) {
  // Line ends at every offset within the eight bytes the search takes at a time,
  // and long lines cut wherever they cross a piece.
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; i < 400; ++i) {
    std::string line(static_cast<std::size_t>(i % 130), static_cast<char>('!' + i % 90));
    bytes += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    expected.push_back(line.substr(0, 80));
  }
  EXPECT_EQ(ReadAll(bytes, 1 << 18), expected);
  EXPECT_EQ(ReadAll(bytes, 61), expected);
}

TEST(TextLines, AReadErrorEndsTheText) {
  MemoryFile file("one\r\ntwo\r\nthree\r\n");
  file.readLimit = 5;
  file.failOnRead = 2;
  TextLines lines(file, 64);
  std::string_view line;
  ASSERT_TRUE(lines.Next(line));
  EXPECT_EQ(line, "one");
  // The second read fails: nothing of "two" is read, and the error is kept.
  EXPECT_TRUE(lines.AtEnd());
  EXPECT_FALSE(lines.Next(line));
  EXPECT_EQ(lines.Error(), file.failError);
}

// The stop is asked once for every piece a line runs on into, and nowhere
// else: a reader skipping a line of megabytes sees Esc within a piece, and one
// that reads short lines is not asked between them.
TEST(TextLines, TheStopEndsALineThatRunsOnAndOn) {
  const std::string text = "first\n" + std::string(1 << 20, 'x') + "\nlast\n";
  MemoryFile file(text);
  TextLines lines(file, 4096);
  int asked = 0;
  lines.SetStop([&asked] { return ++asked == 10; });
  std::string_view line;
  ASSERT_TRUE(lines.Next(line));
  EXPECT_EQ(line, "first");
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(lines.Next(line));
  EXPECT_EQ(line, std::string(80, 'x'));
  EXPECT_EQ(asked, 10);
  EXPECT_TRUE(lines.Stopped());
  EXPECT_TRUE(lines.AtEnd());
  EXPECT_FALSE(lines.Next(line));
  // About ten pieces were read, not the whole line.
  EXPECT_LE(file.position, 11u * 4096);

  MemoryFile whole(text);
  TextLines unstopped(whole, 4096);
  unstopped.SetStop([] { return false; });
  std::vector<std::string> got;
  while (unstopped.Next(line)) got.emplace_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"first", std::string(80, 'x'), "last"}));
  EXPECT_FALSE(unstopped.Stopped());
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(TextLines, Utf8LinesAreCutAfter80CharactersWholeInEveryPiece) {
  // 85 three-byte characters: the line keeps 80 of them, 240 bytes, wherever
  // the pieces split a character.
  std::string wide;
  for (int i = 0; i < 85; ++i) wide += "\xE2\x94\x80";
  const std::string kept = wide.substr(0, 240);
  for (std::size_t piece :
       {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}, std::size_t{4096}}) {
    test_support::MemoryFile file(wide + "\r\nshort \xC3\xA9\n");
    TextLines lines(file, TextEncoding::kUtf8, piece);
    std::string_view line;
    ASSERT_TRUE(lines.Next(line)) << piece;
    EXPECT_EQ(std::string(line), kept) << piece;
    ASSERT_TRUE(lines.Next(line)) << piece;
    EXPECT_EQ(std::string(line), "short \xC3\xA9") << piece;
    EXPECT_FALSE(lines.Next(line)) << piece;
  }
}

TEST(TextLines, WhichTextsAreUtf8) {
  const struct {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"", true},
      {"plain ASCII\r\n", true},
      {"caf\xC3\xA9 \xE2\x80\x9C\xF0\x9F\x99\x82", true},
      {"caf\x82", false},                                // a PC text
      {"\xC3", false},                                   // cut short at the end
      {"\xC0\xAF", false},                               // overlong
      {"\xE0\x80\xAF", false},                           // overlong
      {"\xED\xA0\x80", false},                           // a surrogate
      {"\xF4\x90\x80\x80", false},                       // past U+10FFFF
      {"ok\x1A\x82 after the end", true},                // nothing after a Ctrl-Z counts
      {std::string(70000, 'a') + "\xE2\x94\x80", true},  // across the pieces read
  };
  for (const auto& c : cases) {
    test_support::MemoryFile file(c.bytes);
    EXPECT_EQ(IsUtf8Text(file), c.utf8) << c.bytes.substr(0, 20);
  }
}

TEST(TextLines, TabsReachTheNextMultipleOf8Columns) {
  EXPECT_EQ(ExpandTabs("a\tb"), "a       b");
  EXPECT_EQ(ExpandTabs("12345678\tc"), "12345678        c");
  EXPECT_EQ(ExpandTabs("\t\tx"), std::string(16, ' ') + "x");
  // Cut to the 80 columns of a row.
  EXPECT_EQ(ExpandTabs(std::string(10, '\t') + "x"), std::string(80, ' '));
  EXPECT_EQ(ExpandTabs(std::string(75, 'y') + "\tz"), std::string(75, 'y') + std::string(5, ' '));
}

}  // namespace
}  // namespace host
