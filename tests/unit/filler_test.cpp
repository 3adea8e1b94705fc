// The grid filler's pieces: the word-list parser, the pattern index and the
// search on small shapes whose fills can be counted by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "crossword/filler/fill_search.h"
#include "crossword/filler/pattern_index.h"
#include "crossword/filler/text_lookup.h"
#include "crossword/filler/word_list.h"

namespace lexigrid::filler {
namespace {

// Tests the filler from the bottom up: lines become scored words, words become an index, text
// becomes a grid with runs, and the search joins them. A WordList is built first, a PatternIndex
// is built from it, and FillGridWords takes a grid, that index and the options. Where a fast route
// exists, such as reading a whole text or searching it without an index, its answer is compared
// with that of a slower route. The search tests use lists of a few words, so that each expected
// fill or refusal can be worked out on paper.
TEST(WordListParser, EachFormOfLine) {
  // The table fixes the parser's limits: 23 letters pass and 24 do not, a missing score becomes
  // 50, and a huge one is cut to 1000000000. A possessive 's drops the line, while a bare closing
  // apostrophe only disappears from the word.
  struct Case {
    const char* line;
    const char* word;  // nullptr: the line is skipped
    // Not compared for skipped lines, so the zeros there carry no meaning.
    int score;
  } cases[] = {
      {"apple", "APPLE", 50},
      {"APPLE;72", "APPLE", 72},
      {"apple;-5", "APPLE", -5},
      {"apple\t12", "APPLE", 12},
      {"apple 12", "APPLE", 12},
      {"  apple  ;  30  \r", "APPLE", 30},
      {"ice cream", "ICECREAM", 50},
      {"ice cream 40", nullptr, 0},  // three fields: one word, with digits
      {"ice cream sundae", "ICECREAMSUNDAE", 50},
      {"ICE CREAM;60", "ICECREAM", 60},
      {"jack-o'-lantern", "JACKOLANTERN", 50},
      {"O'Neill", "ONEILL", 50},
      {"\xC3\xA9t\xC3\xA9", "ETE", 50},  // été
      {"Stra\xC3\x9F"
       "e",
       "STRASSE", 50},                                         // Straße
      {"\xC3\x86sop", "AESOP", 50},                            // Æsop
      {"\xC5\x93uvre", "OEUVRE", 50},                          // œuvre
      {"caf\xE9", "CAFE", 50},                                 // café in Latin-1
      {"rock\xE2\x80\x99n\xE2\x80\x99roll", "ROCKNROLL", 50},  // rock’n’roll
      {"e\xCC\x81lan", "ELAN", 50},                            // élan, accent apart
      {"dog's", nullptr, 0},
      {"DOG'S", nullptr, 0},
      {"dog\xE2\x80\x99s", nullptr, 0},
      {"dogs'", "DOGS", 50},
      {"R2D2", nullptr, 0},
      {"4th", nullptr, 0},
      {"a", nullptr, 0},
      {"a-", nullptr, 0},
      {"", nullptr, 0},
      {"abcdefghijklmnopqrstuvw", "ABCDEFGHIJKLMNOPQRSTUVW", 50},
      {"abcdefghijklmnopqrstuvwx", nullptr, 0},
      {"apple;ripe", nullptr, 0},
      {"apple\tripe", nullptr, 0},
      {"\xCE\xB1\xCE\xB2", nullptr, 0},  // Greek letters
      {"apple;99999999999", "APPLE", 1000000000},
  };
  for (const Case& c : cases) {
    std::optional<ListEntry> got = ParseListLine(c.line);
    if (!c.word) {
      // The message is built only when the check fails, that is when there is an entry, so
      // `got->word` is not read from an empty optional.
      EXPECT_FALSE(got) << c.line << " gave " << got->word;
      continue;
    }
    // It has to be an ASSERT, because the next checks dereference the result.
    ASSERT_TRUE(got) << c.line;
    EXPECT_EQ(got->word, c.word) << c.line;
    EXPECT_EQ(got->score, c.score) << c.line;
  }
}

TEST(WordList, ListedTwiceKeepsTheBestScoreAndOrdersByScoreThenLetters) {
  // DOG is listed three times, as dog;20, DOG;70 and do-g;30, and keeps 70. It ties with EMU and
  // comes first by the alphabet. ANT and CAT have the default 50, and BEE loses its carriage
  // return.
  WordList list = WordList::FromText("dog;20\ncat\nDOG;70\nemu;70\nbee 10\r\nant\ndo-g;30\nox\n");
  const LengthWords& three = list.OfLength(3);
  ASSERT_EQ(three.Count(), 5u);
  std::vector<std::string> words;
  for (std::size_t i = 0; i < three.Count(); ++i)
    words.push_back(std::string(three.Word(i)) + ";" + std::to_string(three.scores[i]));
  EXPECT_EQ(words, (std::vector<std::string>{"DOG;70", "EMU;70", "ANT;50", "CAT;50", "BEE;10"}));
  EXPECT_EQ(list.OfLength(2).Count(), 1u);
  // Eight lines make six words: the three spellings of DOG count once, and OX is held under length
  // 2.
  EXPECT_EQ(list.Size(), 6u);

  // The minimum of 50 is inclusive, so CAT stays with its default score. DOG stays through its
  // better line although the other one is below the minimum.
  WordList best = WordList::FromText("dog;20\ncat\nDOG;70\nbee 10\n", 50);
  EXPECT_EQ(best.Size(), 2u);
  EXPECT_GE(best.Find("DOG"), 0);
  // Find gives a position of 0 or more, and -1 for a word that is not there.
  EXPECT_EQ(best.Find("BEE"), -1);
}

// Lists come in every order: sorted, sorted with the capitals apart (a
// dictionary), a few stretches each in order, backwards, shuffled.  Whatever
// the order, the words of each length come out best score first and then
// alphabetically, each once with its best score, as a plain map of the entries
// gives them.
TEST(WordList, AnyOrderOfLinesGivesTheSameOrderOfWords) {
  // Words of four to fourteen letters, some listed twice or three times with
  // other scores, so that equal words meet inside a stretch and across two.
  std::vector<std::string> lines;
  // A fixed start makes the same lines on each run, so a failure can be repeated.
  std::uint32_t seed = 7;
  // Unsigned arithmetic wraps, which this generator relies on. The low eight bits are dropped
  // because they repeat after short cycles.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int i = 0; i < 3000; ++i) {
    std::string word;
    const std::size_t len = 4 + next() % 11;
    // The first eleven letters come from a, b and c only. There are just 81 such words of four
    // letters, so short words repeat often, and long ones share beginnings and differ late.
    for (std::size_t k = 0; k < len; ++k) word.push_back(static_cast<char>('a' + next() % (k < 11 ? 3 : 26)));
    const std::uint32_t form = next() % 4;
    // About a quarter of the lines have no score and count as the default; the others get 0, 10,
    // 20, 30 or 40.
    lines.push_back(form == 0 ? word : word + ";" + std::to_string(next() % 5 * 10));
    // Every seventh word is listed again at once with its own score from 0 to 99, which may be
    // better or worse than the first.
    if (i % 7 == 0) lines.push_back(word + ";" + std::to_string(next() % 100));
  }
  std::map<std::string, int> best;  // the expected: each word's best score
  for (const std::string& line : lines) {
    const std::size_t semi = line.find(';');
    // Without a semicolon `semi` is npos, and substr then takes the whole line.
    std::string word = line.substr(0, semi);
    for (char& c : word) c = static_cast<char>(c - 'a' + 'A');
    const int score = semi == std::string::npos ? kDefaultScore : std::stoi(line.substr(semi + 1));
    // emplace leaves an existing word alone and reports it through `added`, so the better score
    // has to be stored by hand.
    auto [at, added] = best.emplace(word, score);
    if (!added) at->second = std::max(at->second, score);
  }
  std::vector<std::string> sorted = lines;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> capitalsApart = sorted;  // the words with a capital first, then the others
  // Every third line gets a capital. The word is the same to the parser, so the expected map still
  // holds.
  for (std::size_t i = 0; i < capitalsApart.size(); i += 3)
    capitalsApart[i][0] = static_cast<char>(capitalsApart[i][0] - 'a' + 'A');
  // Capitals come before small letters in ASCII, so the comparison puts them first. The sort must
  // be stable to keep each of the two halves in the order it already had.
  std::stable_sort(capitalsApart.begin(), capitalsApart.end(),
                   [](const std::string& a, const std::string& b) { return (a[0] >= 'a') < (b[0] >= 'a'); });
  std::vector<std::string> stretches;  // five stretches, each in order
  for (std::size_t first = 0; first < 5; ++first)
    for (std::size_t i = first; i < sorted.size(); i += 5) stretches.push_back(sorted[i]);
  std::vector<std::string> backwards(sorted.rbegin(), sorted.rend());
  std::vector<std::string> shuffled = lines;
  // Each place, from the last down, is swapped with one at or before it, so lines move but none is
  // lost or doubled.
  for (std::size_t i = shuffled.size() - 1; i > 0; --i) std::swap(shuffled[i], shuffled[next() % (i + 1)]);
  // The vectors are held by pointer, so they must outlive this table.
  const std::vector<std::pair<const char*, const std::vector<std::string>*>> orders = {
      {"as made", &lines},       {"sorted", &sorted},       {"capitals apart", &capitalsApart},
      {"stretches", &stretches}, {"backwards", &backwards}, {"shuffled", &shuffled}};
  for (const auto& [name, order] : orders) {
    std::string text;
    for (const std::string& line : *order) text += line + "\n";
    const WordList list = WordList::FromText(text);
    // These are all the lengths the generator makes, 4 + 0 to 4 + 10.
    for (int len = 4; len <= 14; ++len) {
      std::vector<std::pair<int, std::string>> expected;
      // Scores are negated so that an ordinary ascending sort of the pairs puts the best score
      // first and then goes by letters.
      for (const auto& [word, score] : best)
        if (word.size() == static_cast<std::size_t>(len)) expected.emplace_back(-score, word);
      std::sort(expected.begin(), expected.end());
      const LengthWords& got = list.OfLength(len);
      // The counts must agree before the loop, which indexes both sides with the same number.
      ASSERT_EQ(got.Count(), expected.size()) << name << ", length " << len;
      for (std::size_t i = 0; i < got.Count(); ++i) {
        ASSERT_EQ(got.Word(i), expected[i].second) << name << ", length " << len << ", word " << i;
        ASSERT_EQ(got.scores[i], -expected[i].first) << name << ", " << expected[i].second;
      }
    }
  }
}

// Reading a whole text finds its lines 64 bytes at a time and takes most of
// them without the parser: what it reads is what the parser makes of each line.
// The text is long enough to be marked in several stretches, holds every kind
// of line at many places against the 64-byte blocks, and ends without a line
// end.
TEST(WordList, WholeTextReadsAsItsLinesParsedOneByOne) {
  // The kinds mix plain words with lines the parser skips or has to rework: accents, possessives,
  // digits, control bytes, spaces and words that are too long. Their different lengths move each
  // kind across the block edges as the text grows.
  const std::vector<std::string> kinds = {"sing",
                                          "SONG;70",
                                          "sang\t20",
                                          "a",
                                          "",
                                          "strong 30",
                                          "dog's",
                                          "King's",
                                          "caf\xc3\xa9s",
                                          "na\xefve",
                                          "ice cream\r",
                                          "4th",
                                          "o'shea",
                                          "fizz's\r",
                                          std::string(30, 'q'),
                                          "abcdefghijklmnopqrstuvw",
                                          "rock-n-roll",
                                          "zz",
                                          "s'",
                                          "'s",
                                          "x\x07s",
                                          "snag;x",
                                          "Ss",
                                          " leading",
                                          "-dash",
                                          "\xc3\xa9t\xc3\xa9",
                                          "'quoted'",
                                          "7up"};
  std::string text;
  std::vector<ListEntry> parsed;
  for (std::size_t i = 0; text.size() < 150'000; ++i) {
    // Each line's own letters after its first byte, so that a line lost is a
    // word missing.
    std::string tag;
    // The tag is the line number in base 26, lowest digit first: 27 gives bbaa. Four letters give
    // 456,976 tags, far more than the lines that fit in this text, so no tag comes twice.
    for (std::size_t n = i; tag.size() < 4; n /= 26) tag.push_back(static_cast<char>('a' + n % 26));
    const std::string& kind = kinds[i % kinds.size()];
    // The tag goes after the first byte so that the line keeps its beginning and its ending, the
    // parts that decide most kinds: dog's becomes d, the tag, then og's.
    const std::string line = kind.empty() ? tag : kind.substr(0, 1) + tag + kind.substr(1);
    text += line + "\n";
    // Lines the parser skips add nothing here, so the whole-text route must skip the same ones.
    if (std::optional<ListEntry> e = ParseListLine(line)) parsed.push_back(*e);
  }
  // The final line has no newline and is expected by hand as LAST with the default score.
  text += "last";
  parsed.push_back({"LAST", kDefaultScore});
  const WordList whole = WordList::FromText(text), oneByOne = WordList::FromEntries(parsed);
  ASSERT_EQ(whole.Size(), oneByOne.Size());
  for (int len = kMinWordLetters; len <= kMaxWordLetters; ++len) {
    // The stored letters are compared as a whole, so the order of the words is checked along with
    // the words.
    ASSERT_EQ(whole.OfLength(len).letters, oneByOne.OfLength(len).letters) << "length " << len;
    ASSERT_EQ(whole.OfLength(len).scores, oneByOne.OfLength(len).scores) << "length " << len;
  }
}

TEST(WordList, DefaultPathPrefersTheUsersList) {
  // Being static, it can be read by the lambda without a capture, and each assignment below
  // changes what the lambda reports.
  static std::set<std::string> present;
  auto exists = [](const std::string& p) { return present.count(p) > 0; };
  present = {"/d/lexigrid/words.txt", "/usr/share/dict/american-english-large"};
  EXPECT_EQ(DefaultListPath("/d", "/h", exists), "/d/lexigrid/words.txt");
  // With no data folder the home's list is tried next. It is not present, so the system's large
  // list is taken.
  EXPECT_EQ(DefaultListPath("", "/h", exists), "/usr/share/dict/american-english-large");
  present = {"/h/.local/share/lexigrid/words.txt"};
  EXPECT_EQ(DefaultListPath("", "/h", exists), "/h/.local/share/lexigrid/words.txt");
  // A relative data folder gives way to the one under the home, just as an empty one does.
  EXPECT_EQ(DefaultListPath("relative", "/h", exists), "/h/.local/share/lexigrid/words.txt");
  present = {};
  // The last choice is returned even though nothing exists, so a caller gets a path and must
  // expect that it may not open.
  EXPECT_EQ(DefaultListPath("/d", "/h", exists), "/usr/share/dict/words");
}

class PatternIndexTest : public ::testing::Test {
 protected:
  // Ten lines make nine words, since sing;10 loses to sing;60. There are no words of three or five
  // letters, which the patterns below use for empty answers.
  WordList list =
      WordList::FromText("sing;60\nsong;60\nstrong;40\nsang\nstring\nsg\nsnag\nsing;10\nking\nsi\n");
  // Declared after `list` on purpose: members are initialised in the order of declaration, and the
  // index needs a finished list.
  PatternIndex index{list};
  std::vector<std::string> Find(std::vector<std::string> patterns) {
    std::vector<std::string> out;
    // A WordRef is a length and a position among the words of that length, so the text has to be
    // fetched from the list.
    for (const WordRef& w : FindWords(index, patterns))
      out.emplace_back(list.OfLength(w.length).Word(w.index));
    return out;
  }
};

TEST_F(PatternIndexTest, FixedLengthPatterns) {
  EXPECT_EQ(index.CountMatching("S?NG"), 3u);  // SING SONG SANG
  EXPECT_EQ(index.CountMatching("s.ng"), 3u);
  // Without a fixed letter this counts all words of four letters: SING, SONG, SANG, SNAG and KING.
  EXPECT_EQ(index.CountMatching("????"), 5u);
  EXPECT_EQ(index.CountMatching("?ING"), 2u);
  EXPECT_EQ(index.CountMatching("XING"), 0u);
  EXPECT_EQ(index.CountMatching("S?N"), 0u);
  // A character that belongs to no pattern gives a count of 0, not an error.
  EXPECT_EQ(index.CountMatching("S!NG"), 0u);
  EXPECT_TRUE(index.Fillable("S??G"));
  EXPECT_TRUE(index.Fillable("??????"));
  EXPECT_FALSE(index.Fillable("Q???"));
  // Even a pattern without letters is not fillable when the list has no word of its length, here
  // seven.
  EXPECT_FALSE(index.Fillable("???????"));
  EXPECT_FALSE(index.Fillable("S"));
}

TEST_F(PatternIndexTest, StarsAndSeveralPatternsBestScoreFirstEachOnce) {
  EXPECT_EQ(Find({"S*NG"}), (std::vector<std::string>{"SING", "SONG", "SANG", "STRING", "STRONG"}));
  // The order runs across lengths: SG and SI, with two letters, stand between SANG and SNAG
  // because all of them score 50. STRONG, with 40, comes last.
  EXPECT_EQ(Find({"s*"}),
            (std::vector<std::string>{"SING", "SONG", "SANG", "SG", "SI", "SNAG", "STRING", "STRONG"}));
  EXPECT_EQ(Find({"*G"}),
            (std::vector<std::string>{"SING", "SONG", "KING", "SANG", "SG", "SNAG", "STRING", "STRONG"}));
  EXPECT_EQ(Find({"*"}).size(), list.Size());
  // SING matches all three patterns and appears once. KING and STRING come only from the second.
  EXPECT_EQ(Find({"S?NG", "*ING", "SING"}),
            (std::vector<std::string>{"SING", "SONG", "KING", "SANG", "STRING"}));
  EXPECT_EQ(Find({"S*R*G"}), (std::vector<std::string>{"STRING", "STRONG"}));
  EXPECT_EQ(Find({"*N*N*"}), std::vector<std::string>{});
}

// The search straight from the text and the index built by the parser are two
// ways to the same answer: the text is shifted by a first line of 0 to 70
// digits, so that every kind of line meets the edges of the blocks the search
// reads, and it ends with and without a newline.  It also comes in pieces of a
// few sizes into a lookup that holds little at a time, so that lines are cut
// between pieces and some are longer than what the lookup holds, with each way
// of marking the bytes.  The patterns
// take each way the search narrows the lines: fixed letters back from the line
// end, the leading cells, a run between stars, none at all, and more letters
// than the search marks.
TEST(WordsInText, AgreeWithTheParsedListWhereverTheLinesFall) {
  // The text mixes UTF-8, Latin-1, carriage returns and a line of 70 letters. One literal is split
  // after \x9f because the following e would otherwise be read as part of the hex escape.
  const std::string body =
      std::string("sing\nSONG;70\nsang\t20\nsing;90\na\nI\n\nstrong 30\ndog's\nKing's\n") +
      "caf\xc3\xa9s\nna\xefve\n\xc6on\n\xe6sop\nstra\xc3\x9f"
      "e\nrock-n-roll\nice cream\r\n" +
      "s i n g\nsnag;x\n4th\n" + std::string(70, 's') + "\nstring\r\nSTRANGERS\n" +
      "abcdefghijklmnopqrstuvw\nabcdefghijklmnopqrstuvwx\nzz\nqu\n" +
      "o'clock\no'shea\nrazzle's\nrazzle\ncaf\xc3\xa9\xe2\x80\x99s\nfizz's\r\npizzazz\nSs\n's\ns'\nquartz\n";
  // A single ? matches nothing, as no word is shorter than two letters, so an empty answer is
  // compared as well.
  const std::vector<std::vector<std::string>> patternSets = {{"S?NG"},
                                                             {"*"},
                                                             {"S*"},
                                                             {"?"},
                                                             {"??"},
                                                             {"*E"},
                                                             {"AE*", "*SS*"},
                                                             {"STR*", "?????"},
                                                             {"ICECREAM"},
                                                             {"A*W"},
                                                             {"*ROLL"},
                                                             {"CAFES", "NAIVE"},
                                                             {"*ZZ*"},
                                                             {"*Z?Z*", "??*"},
                                                             {"Q*Z"},
                                                             {"OCLOCK", "*S"},
                                                             {"ABCDEFGHIJKLMNOPQRSTUVW"},
                                                             {"S*R*G", "*A*"},
                                                             {"?????*"},
                                                             {"R*Z*L*", "*Z*Z*"}};
  // The shifts cover more than a full block of 64 bytes, so each line of the body begins once at
  // every offset within a block.
  for (std::size_t shift = 0; shift <= 70; ++shift) {
    for (bool lastNewline : {true, false}) {
      std::string text = std::string(shift, '7') + "\n" + body;
      // Only the last newline goes, so quartz is then ended by the end of the text alone.
      if (!lastNewline) text.pop_back();
      const WordList list = WordList::FromText(text);
      const PatternIndex index(list);
      for (const std::vector<std::string>& patterns : patternSets) {
        // Word and score are joined into one string, so a word found with the wrong score fails
        // too.
        std::vector<std::string> expected, got;
        for (const WordRef& w : FindWords(index, patterns))
          expected.push_back(std::string(list.OfLength(w.length).Word(w.index)) + ";" +
                             std::to_string(list.OfLength(w.length).scores[w.index]));
        for (const ListEntry& e : FindWordsInText(text, patterns, std::nullopt))
          got.push_back(e.word + ";" + std::to_string(e.score));
        EXPECT_EQ(got, expected) << patterns[0] << " shifted by " << shift
                                 << (lastNewline ? "" : ", no last newline");
        // The runs in pieces are made at 11 of the 71 shifts, those divisible by 7.
        if (shift % 7 != 0) continue;
        // The first pair is written out to give the list its element type; the others can then be
        // bare braces. Pieces of 1 byte cut every line, and pieces of 100 are larger than the 64
        // given to the lookup.
        for (auto [pieceSize, marking] : {std::pair{1, TextLookup::Marking::kQuickest},
                                          {5, TextLookup::Marking::kSse2},
                                          {64, TextLookup::Marking::kByteByByte},
                                          {100, TextLookup::Marking::kQuickest},
                                          {100, TextLookup::Marking::kSse2},
                                          {100, TextLookup::Marking::kByteByByte}}) {
          TextLookup lookup(patterns, std::nullopt, 64, marking);
          // substr shortens the last piece to what is left. The loop must stop before the end of
          // the text, since a start beyond it would throw.
          for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(pieceSize))
            lookup.Add(std::string_view(text).substr(at, static_cast<std::size_t>(pieceSize)));
          // The results are read only after Finish: a last line without a newline is not known to
          // be complete until then.
          lookup.Finish();
          std::vector<std::string> inPieces;
          for (std::size_t i = 0; i < lookup.Count(); ++i)
            inPieces.push_back(lookup.Entry(i).word + ";" + std::to_string(lookup.Entry(i).score));
          EXPECT_EQ(inPieces, expected) << patterns[0] << " shifted by " << shift << ", in pieces of "
                                        << pieceSize << ", marking " << static_cast<int>(marking);
        }
      }
    }
  }
}

TEST(WordPattern, WhatIsAPattern) {
  std::string why;
  EXPECT_TRUE(ValidWordPattern("S*NG", why));
  EXPECT_TRUE(ValidWordPattern("?.a*", why));
  EXPECT_TRUE(ValidWordPattern("***", why));
  // A star may stand for no letters at all, so only the 23 other places count towards the limit.
  EXPECT_TRUE(ValidWordPattern(std::string(23, '?') + "*", why));
  EXPECT_FALSE(ValidWordPattern(std::string(24, '?'), why));
  EXPECT_FALSE(ValidWordPattern("", why));
  EXPECT_FALSE(ValidWordPattern("AB-C", why));
  // The message must name the character at fault.
  EXPECT_NE(why.find("'-'"), std::string::npos);
}

TEST(ShapeText, ReadsShapesAndPlacesTheFirstFault) {
  FillGrid grid;
  std::string why;
  // Both . and ? mean an empty cell and are written back as a dot. The carriage return and the
  // blank last line are not cells, which leaves 3 x 3.
  ASSERT_TRUE(ParseShapeText("ab#\n.?c\r\n#..\n\n", grid, why)) << why;
  EXPECT_EQ(grid.rows, 3);
  EXPECT_EQ(grid.cols, 3);
  EXPECT_EQ(ShapeText(grid), "AB#\n..C\n#..\n");
  struct Case {
    // Positions count from 1 and point to the first fault. For a short row that is the first
    // missing cell, for a long one the first extra cell.
    const char* text;
    const char* error;
  } cases[] = {
      {"", "row 1, column 1: "},
      {"..\n.x-\n", "row 2, column 3: '-' is none of"},
      {"..\n.\t\n", "row 2, column 2: the byte 0x09 is none of"},
      {"...\n..\n", "row 2, column 3: the row has 2 cells where the first has 3"},
      {"..\n...\n", "row 2, column 3: the row has 3 cells where the first has 2"},
      {".\n.\n", "row 1, column 2: a shape is at least 2 cells wide"},
      {"...\n", "row 2, column 1: a shape is at least 2 cells high"},
      {"........................\n", "row 1, column 24: a shape is at most 23 cells wide"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseShapeText(c.text, grid, why)) << c.text;
    // Only the beginning is compared, so some cases check just the place and others the reason
    // too.
    EXPECT_EQ(why.rfind(c.error, 0), 0u) << c.text << " gave " << why;
  }
  std::string tall;
  for (int i = 0; i < 24; ++i) tall += "..\n";
  EXPECT_FALSE(ParseShapeText(tall, grid, why));
  // The fault is placed at row 24, the first row beyond the limit.
  EXPECT_EQ(why, "row 24, column 1: a shape is at most 23 cells high");
}

TEST(ShapeText, RunsAndHowTheyAreNamed) {
  FillGrid grid;
  std::string why;
  ASSERT_TRUE(ParseShapeText("..#\n.Q.\n#..\n", grid, why));
  // Rows come first from top to bottom, then columns from left to right. Messages and the analysis
  // refer to runs in this order.
  std::vector<GridRun> runs = FindRuns(grid);
  std::vector<std::string> named;
  for (const GridRun& run : runs) named.push_back(DescribeRun(grid, run));
  EXPECT_EQ(named, (std::vector<std::string>{
                       "row 1 across (columns 1 to 2) `..`", "row 2 across (columns 1 to 3) `.Q.`",
                       "row 3 across (columns 2 to 3) `..`", "column 1 down (rows 1 to 2) `..`",
                       "column 2 down (rows 1 to 3) `.Q.`", "column 3 down (rows 2 to 3) `..`"}));
}

TEST(ShapeIpuz, SolutionBlocksEmptyCellsAndLetters) {
  // Covers the ways a cell can be written: null and "#" are blocks, the empty string and 0 are
  // empty cells, and a letter may stand alone or as the value of an object.
  const char* ipuz = R"({"version":"http://ipuz.org/v2","kind":["http://ipuz.org/crossword#1"],
    "dimensions":{"width":3,"height":2},
    "puzzle":[[1,2,"#"],[3,0,0]],
    "solution":[["A",null,"#"],[{"value":"b"},"",0]]})";
  FillGrid grid;
  std::string why;
  ASSERT_TRUE(LooksLikeIpuz(ipuz));
  ASSERT_TRUE(ParseShapeIpuz(ipuz, grid, why)) << why;
  EXPECT_EQ(ShapeText(grid), "A##\nB..\n");
  // A solution alone is enough to reach the fault in the cell, without a version, kind or
  // dimensions.
  EXPECT_FALSE(ParseShapeIpuz(R"({"solution":[["A","B"],["C",true]]})", grid, why));
  EXPECT_EQ(why, "row 2, column 2: the cell is none of a block, an empty cell and a letter");
  EXPECT_FALSE(ParseShapeIpuz(R"({"solution":[["A","B"],["C"]]})", grid, why));
  // Unlike in the text form, a short row is reported at its first column.
  EXPECT_EQ(why.rfind("row 2, column 1:", 0), 0u) << why;
  // Broken JSON must come back as false and not as an exception.
  EXPECT_FALSE(ParseShapeIpuz("{", grid, why));
  EXPECT_FALSE(LooksLikeIpuz("..#\n"));
  // The filled file repeats every field of the shape's own, which recurses once
  // a level as it is written: a file nested past any crossword's need is refused.
  std::string deep = ipuz;
  // Inserted just after the opening brace. The 64 arrays and the object round them make 65 levels,
  // one too many.
  deep.insert(1, "\"notes\":" + std::string(64, '[') + std::string(64, ']') + ",");
  EXPECT_FALSE(ParseShapeIpuz(deep, grid, why));
  EXPECT_EQ(why, "row 1, column 1: the ipuz file nests deeper than 64 levels");
  // With the object round it, 64 levels are the most a file may have.
  deep.replace(deep.find(std::string(64, '[')), 64, std::string(63, '['));
  deep.replace(deep.find(std::string(64, ']')), 64, std::string(63, ']'));
  EXPECT_TRUE(ParseShapeIpuz(deep, grid, why)) << why;
}

// The words of every run of a grid, read straight from its cells.
std::vector<std::string> RunWords(const FillGrid& grid) {
  std::vector<std::string> words;
  // The words come out in the order of FindRuns, and `run.cells` holds positions in the grid's
  // flat list of cells.
  for (const GridRun& run : FindRuns(grid)) {
    std::string w;
    for (int c : run.cells) w.push_back(grid.cells[static_cast<std::size_t>(c)]);
    words.push_back(w);
  }
  return words;
}

FillGrid Shape(const char* text) {
  FillGrid grid;
  std::string why;
  // An EXPECT, because an ASSERT returns without a value and cannot be used in a function that
  // returns one.
  EXPECT_TRUE(ParseShapeText(text, grid, why)) << why;
  return grid;
}

// Apart from the seed the options keep their defaults, which forbid using a word twice. The list
// and index need to live only until the result is returned.
FillResult Fill(const char* shape, const char* words, std::uint64_t seed = 1) {
  WordList list = WordList::FromText(words);
  PatternIndex index(list);
  FillOptions options;
  options.seed = seed;
  return FillGridWords(Shape(shape), index, options);
}

TEST(FillSearch, TheTwoFillsOfATwoByTwo) {
  // Rows AB and CD with columns AC and BD, or the same turned over: the list's
  // only fills, whatever the seed.
  const char* list = "AB\nCD\nAC\nBD\n";
  for (std::uint64_t seed : {1, 2, 3, 99}) {
    FillResult r = Fill("..\n..\n", list, seed);
    ASSERT_TRUE(r.Filled()) << r.message;
    EXPECT_TRUE(ShapeText(r.grid) == "AB\nCD\n" || ShapeText(r.grid) == "AC\nBD\n") << ShapeText(r.grid);
  }
  // A fixed letter picks one of the two, and stays.
  FillResult r = Fill(".B\n..\n", list);
  ASSERT_TRUE(r.Filled());
  EXPECT_EQ(ShapeText(r.grid), "AB\nCD\n");
  // B at row 2, column 1 belongs to AC over BD; the other fill has C there. The small letter
  // counts as a capital.
  r = Fill("..\nb.\n", list);
  ASSERT_TRUE(r.Filled());
  EXPECT_EQ(ShapeText(r.grid), "AC\nBD\n");
}

TEST(FillSearch, BetterScoredWordsComeFirst) {
  // Two fills, AB/CD and EF/GH; the better-scored one wins with every seed.
  const char* list = "AB;40\nCD;40\nAC;40\nBD;40\nEF;90\nGH;90\nEG;90\nFH;90\n";
  // The seed may change which way round the fill lies, but it must not outweigh a score of 90
  // against 40.
  for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
    FillResult r = Fill("..\n..\n", list, seed);
    ASSERT_TRUE(r.Filled());
    std::vector<std::string> words = RunWords(r.grid);
    // Comparing sets accepts both EF over GH and EG over FH, which use the same four words. The
    // two groups share no letter, so a mixed fill is impossible.
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()),
              (std::set<std::string>{"EF", "GH", "EG", "FH"}));
  }
}

TEST(FillSearch, TheKindsOfNoFill) {
  struct Case {
    const char* name;
    const char* shape;
    const char* list;
    FillOutcome outcome;
    const char* message;
  } cases[] = {
      {"a run no word fits", "Q..\n...\n", "ABC\nBCA\nAB\nBC\nCA\n", FillOutcome::kNoWordFits,
       "no fill: row 1 across (columns 1 to 3) `Q..`: no word of the list fits"},
      {"a complete run that is no word", "XY\n..\n", "AB\nBA\n", FillOutcome::kNoWordFits,
       "no fill: row 1 across (columns 1 to 2) `XY`: no word of the list fits"},
      {"a length the list lacks", "....\n#..#\n", "AB\nBA\n", FillOutcome::kNoWordFits,
       "no fill: row 1 across (columns 1 to 4) `....`: no word of the list fits"},
      {"a crossing no letter fits", "..\n..\n", "AB\nCD\n", FillOutcome::kNoCommonLetter,
       "no fill: row 1 across (columns 1 to 2) `..` and column 2 down (rows 1 to 2) `..` have no letter in "
       "common "
       "at row 1, column 2"},
      {"only with a repeated word", "..\n..\n", "AB\nBC\n", FillOutcome::kRepeatedWord,
       "no fill: the shape fills only with a word used twice, such as AB"},
      {"a complete run twice", "AB\n##\nAB\n", "AB\nBA\n", FillOutcome::kRepeatedWord,
       "no fill: the shape fills only with a word used twice, such as AB"},
      {"none after a complete search", "...\n...\n", "AB\nBA\nBB\nBC\nCB\nAAB\nABC\nACB\nBAC\n",
       FillOutcome::kNoFill, "no fill exists for this shape and list"},
  };
  // Two of the cases by hand: with AB and CD, row 1 ends in B or D but column 2 must begin with A
  // or C, so no letter is common. With AB and BC, the one fill has AB in row 1 and column 1, and
  // BC in row 2 and column 2.
  for (const Case& c : cases) {
    FillResult r = Fill(c.shape, c.list);
    EXPECT_EQ(r.outcome, c.outcome) << c.name << ": " << r.message;
    EXPECT_EQ(r.message, c.message) << c.name;
    // A refusal gives back the shape as it was, with no letters left over from the search.
    EXPECT_EQ(r.grid, Shape(c.shape)) << c.name;
  }
}

TEST(FillSearch, RepeatedWordsAllowedWhenAsked) {
  WordList list = WordList::FromText("AB\nBC\n");
  PatternIndex index(list);
  FillOptions options;
  // With the rule off, the same list that is refused above fills the square, using both words
  // across and down.
  options.uniqueWords = false;
  FillResult r = FillGridWords(Shape("..\n..\n"), index, options);
  ASSERT_TRUE(r.Filled());
  EXPECT_EQ(ShapeText(r.grid), "AB\nBC\n");
}

TEST(FillSearch, CancelAndTimeLimitStopWithTheirOwnMessage) {
  // This list and shape have no fill, so a search that ran to its end would report kNoFill. Each
  // stop must therefore take effect before that.
  WordList list = WordList::FromText("AB\nBA\nBB\nBC\nCB\nAAB\nABC\nACB\nBAC\n");
  PatternIndex index(list);
  FillOptions options;
  options.cancelled = [] { return true; };
  FillResult r = FillGridWords(Shape("...\n...\n"), index, options);
  EXPECT_EQ(r.outcome, FillOutcome::kCancelled);
  // Cleared so that only the time limit can end the next run.
  options.cancelled = nullptr;
  options.timeLimitSeconds = 1e-9;
  r = FillGridWords(Shape("...\n...\n"), index, options);
  EXPECT_EQ(r.outcome, FillOutcome::kTimeLimit);
  // The limit is printed in short form, 1e-09 for 1e-9.
  EXPECT_EQ(r.message,
            "no fill found in 1e-09 s; a larger list, fewer fixed letters or more blocks may help");
}

TEST(FillSearch, WhiteCellsOutsideEveryRunAndAnalysis) {
  // Neither open cell has an open neighbour, so the grid has no runs and no word is placed. Such
  // cells still need a letter and get A.
  FillResult r = Fill(".#\n#.\n", "AB\n");
  ASSERT_TRUE(r.Filled());
  EXPECT_EQ(ShapeText(r.grid), "A#\n#A\n");

  WordList list = WordList::FromText("AB\nCD\nAC\nBD\n");
  PatternIndex index(list);
  // The candidates are listed by run: row 1, row 2, column 1, column 2. Only AB fits `.B`, and
  // only BD goes down from that B.
  GridAnalysis a = AnalyzeGrid(Shape(".B\n..\n"), index);
  EXPECT_EQ(a.outcome, FillOutcome::kFilled);
  // Row 2 and column 1 keep two words each: only the search knows AB is taken.
  EXPECT_EQ(a.candidates, (std::vector<std::size_t>{1, 2, 2, 1}));
  // Cells count from 0 along the rows, so 3 is row 2, column 2. A letter mask has one bit per
  // letter from A, which makes D bit 3.
  EXPECT_EQ(a.letters[3], LetterMask{1} << ('D' - 'A'));
  a = AnalyzeGrid(Shape("Q.\n..\n"), index);
  EXPECT_EQ(a.outcome, FillOutcome::kNoWordFits);
  // On a failure `run` gives the position of the run at fault: 0 is row 1, where no word begins
  // with Q.
  EXPECT_EQ(a.run, 0);
}

}  // namespace
}  // namespace lexigrid::filler
