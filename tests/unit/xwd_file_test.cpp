#include "crossword/puzzle/xwd_file.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/memory_file.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid {
namespace {

using host::test_support::MemoryFile;

std::string FileRecord(char kind, int col, int row, int len, std::string_view word, std::string_view clue,
                       std::uint32_t next = 0) {
  return testing::XwdRecord(kind, col, row, len, word, clue, next);
}

std::string Join(const std::vector<std::string>& records) {
  std::string file;
  for (const std::string& rec : records) file += rec;
  return file;
}

// The file with every link field zeroed, for comparing records whatever links
// they carry.
std::string Unlinked(std::string file) {
  for (std::size_t at = 92; at + 4 <= file.size(); at += 96) file.replace(at, 4, 4, '\0');
  return file;
}

WordRec Word(char kind, int row, int col, std::string_view word, std::string_view clue = "") {
  return testing::MakeWord(kind, row, col, word, clue);
}

template <typename List>
std::vector<std::string> Lines(const List& list) {
  std::vector<std::string> lines;
  for (const WordRec& rec : list) {
    lines.push_back(std::string(1, static_cast<char>(rec.Kind)) + std::to_string(rec.Row) + "," +
                    std::to_string(rec.Col) + " " + rec.WordText() + "/" + rec.ClueText());
  }
  return lines;
}

using Listing = std::vector<std::string>;

std::string Saved(PuzzleState& state) {
  MemoryFile file;
  EXPECT_EQ(SavePuzzle(state, file), 0);
  EXPECT_FALSE(file.closed);
  return file.bytes;
}

// The read error of the load, or -1 when the file was found no puzzle.
int Load(PuzzleState& state, const std::string& bytes, std::size_t readLimit = static_cast<std::size_t>(-1)) {
  MemoryFile file(bytes);
  file.readLimit = readLimit;
  const PuzzleLoad load = LoadPuzzle(state, file);
  return load.readError != 0 ? load.readError : load.notPuzzle.empty() ? 0 : -1;
}

// A puzzle with words in all three lists: two across, two down, two moved.
PuzzleState SamplePuzzle() {
  PuzzleState state;
  state.Title = "OWLS";
  state.Size = 15;
  PostWord(state, Word('A', 3, 2, "HOOT", "Its call"));
  PostWord(state, Word('A', 1, 1, "OWL", "Night bird"));
  PostWord(state, Word('A', 2, 9, "MOUSE", "Supper"));
  PostWord(state, Word('D', 1, 3, "LAIR"));
  PostWord(state, Word('D', 1, 1, "ORB", "Sphere"));
  PostWord(state, Word('D', 5, 5, "NEST", "Home"));
  PostWord(state, Word('A', 2, 9, ""));
  PostWord(state, Word('D', 5, 5, ""));
  state.Modified = true;
  return state;
}

TEST(SavePuzzle, WritesHeaderAcrossDownAndMoveRecords) {
  PuzzleState state = SamplePuzzle();
  // Each link holds the number of the record after it (counted from 1), or 0 at
  // the end of its list.
  const std::string expected = Join({
      FileRecord('A', 0, 0, 15, " ", "OWLS", 2),
      FileRecord('A', 1, 1, 3, "OWL", "Night bird", 3),
      FileRecord('A', 2, 3, 4, "HOOT", "Its call", 0),
      FileRecord('D', 1, 1, 3, "ORB", "Sphere", 5),
      FileRecord('D', 3, 1, 4, "LAIR", "", 0),
      FileRecord('M', 2, 0, 4, "NEST", "Home", 7),
      FileRecord('M', 1, 0, 5, "MOUSE", "Supper", 0),
  });
  EXPECT_EQ(Saved(state), expected);
  // The header stays in the across list; clearing Modified is the caller's part.
  EXPECT_EQ(state.AcrossList.First()->Col, 0);
  EXPECT_TRUE(state.Modified);

  // A second save replaces the header rather than adding one.
  EXPECT_EQ(Saved(state), expected);
  EXPECT_EQ(state.AcrossList.Count(), 3u);

  // A new title or size goes into the header.
  state.Title = "BARN OWLS";
  state.Size = 13;
  EXPECT_EQ(Saved(state).substr(0, 96), FileRecord('A', 0, 0, 13, " ", "BARN OWLS", 2));
}

TEST(SavePuzzle, EmptyPuzzleIsTheHeaderAlone) {
  PuzzleState state;
  state.Title = "BLANK";
  state.Size = 19;
  const std::string file = Saved(state);
  EXPECT_EQ(file, FileRecord('A', 0, 0, 19, " ", "BLANK", 0));

  PuzzleState loaded;
  EXPECT_EQ(Load(loaded, file), 0);
  EXPECT_EQ(loaded.Title, "BLANK");
  EXPECT_EQ(loaded.Size, 19);
  EXPECT_EQ(Lines(loaded.AcrossList), (Listing{"A0,0  /BLANK"}));
  EXPECT_TRUE(loaded.DownList.Empty());
  EXPECT_TRUE(loaded.MoveList.Empty());
}

TEST(SavePuzzle, ReportsTheFirstWriteErrorAndWritesNoMore) {
  constexpr int kDiskFull = 256 + 28;
  PuzzleState state;
  for (int n = 0; n < 10000; ++n) PostWord(state, Word('M', 0, n % 256, "MOVED"));

  MemoryFile file;
  file.failOnWrite = 2;
  file.failError = kDiskFull;
  EXPECT_EQ(SavePuzzle(state, file), kDiskFull);
  EXPECT_EQ(file.writes, 2);

  MemoryFile small;
  small.failOnWrite = 1;
  small.failError = host::kDosDriveNotReady;
  PuzzleState empty;
  EXPECT_EQ(SavePuzzle(empty, small), host::kDosDriveNotReady);
}

TEST(LoadPuzzle, PostsEveryRecordInFileOrder) {
  const std::string file = Join({
      FileRecord('A', 0, 0, 17, " ", "LOADED", 0xDEADBEEF),  // links are not read
      FileRecord('M', 4, 0, 4, "KEPT", "from the file"),
      FileRecord('A', 1, 1, 5, "FIRST", "c1"),
      FileRecord('D', 2, 2, 4, "GONE", "g"),
      FileRecord('A', 1, 1, 6, "SECOND", "c2"),  // the same start cell again
      FileRecord('D', 2, 2, 0, "", ""),          // deletes GONE to the move list's front
      FileRecord('D', 7, 1, 3, "END", "e"),
  });
  // Record boundaries fall anywhere within one read, or across reads.
  for (std::size_t limit :
       {std::size_t{7}, std::size_t{96}, std::size_t{500}, static_cast<std::size_t>(-1)}) {
    PuzzleState state;
    state.Title = "BEFORE";
    PostWord(state, Word('A', 9, 9, "STALE"));
    state.Modified = true;
    EXPECT_EQ(Load(state, file + "tail", limit), 0);
    EXPECT_EQ(Lines(state.AcrossList), (Listing{"A0,0  /LOADED", "A1,1 SECOND/c2"})) << limit;
    EXPECT_EQ(Lines(state.DownList), (Listing{"D1,7 END/e"})) << limit;
    EXPECT_EQ(Lines(state.MoveList), (Listing{"M0,5 GONE/g", "M0,4 KEPT/from the file"})) << limit;
    EXPECT_EQ(state.Title, "LOADED");
    EXPECT_EQ(state.Size, 17);
    EXPECT_FALSE(state.Modified);
    // The layout follows the size read from the file.
    EXPECT_EQ(state.HomeX, 18);
    EXPECT_EQ(state.GridArea.Left, 3);
    EXPECT_EQ(state.GridArea.Bottom, 19);
  }
}

TEST(LoadPuzzle, EveryRecordWhateverTheFilesLengthAndTheReads) {
  // The buffer starts small and grows with the file; every record is read
  // whether the file ends at the buffer's end, just before or just after it,
  // and with a trailing piece or not.  Without the move list the records are
  // still read (and checked) but not kept.
  for (const std::size_t count : {1, 15, 16, 17, 79, 80, 81, 400, 5000, 9000}) {
    std::string file;
    for (std::size_t i = 0; i < count; ++i)
      file += FileRecord('M', static_cast<int>(i % 250) + 1, 0, 3, "ABC", "m" + std::to_string(i));
    for (const std::string& tail : {std::string(), std::string(40, 'x')}) {
      for (const std::size_t limit :
           {std::size_t{96 * 16}, std::size_t{1000}, static_cast<std::size_t>(-1)}) {
        SCOPED_TRACE(std::to_string(count) + " records, tail " + std::to_string(tail.size()) + ", reads of " +
                     std::to_string(limit));
        PuzzleState state;
        EXPECT_EQ(Load(state, file + tail, limit), 0);
        ASSERT_EQ(state.MoveList.Count(), count);
        EXPECT_EQ(state.MoveList.First()->ClueText(), "m0");
        EXPECT_EQ(std::prev(state.MoveList.end())->ClueText(), "m" + std::to_string(count - 1));
        PuzzleState words;
        MemoryFile source(file + tail);
        source.readLimit = limit;
        EXPECT_TRUE(LoadPuzzle(words, source, false).Loaded());
        EXPECT_TRUE(words.MoveList.Empty());
      }
    }
  }
  // A bad record in the move list still makes the file no puzzle.
  PuzzleState words;
  MemoryFile bad(FileRecord('A', 1, 1, 3, "CAT", "") + FileRecord('M', 1, 0, 3, "ABC", "") +
                 std::string(96, 'Z'));
  EXPECT_EQ(LoadPuzzle(words, bad, false).notPuzzle, "record 3 has the kind byte 0x5A, not A, D or M");
}

TEST(LoadPuzzle, HeaderGivesTitleAndSize) {
  struct Case {
    const char* what;
    std::string first;
    std::string title;
    int size;
  } cases[] = {
      {"header", FileRecord('A', 0, 0, 13, " ", "SMALL"), "SMALL", 13},
      {"size above 23", FileRecord('A', 0, 0, 40, " ", "BIG"), "BIG", 23},
      {"size below 13", FileRecord('A', 0, 0, 5, " ", "TINY"), "TINY", 13},
      {"long title", FileRecord('A', 0, 0, 15, " ", std::string(50, 'T')), std::string(40, 'T'), 15},
      {"no header", FileRecord('A', 1, 1, 4, "WORD", "clue"), "KEEP", 19},
      // A header of size 0 is still the header, not a request to delete one.
      {"header of size 0", FileRecord('A', 0, 0, 0, " ", "NONE"), "NONE", 13},
  };
  for (const Case& c : cases) {
    PuzzleState state;
    state.Title = "KEEP";
    state.Size = 19;
    EXPECT_EQ(Load(state, c.first + FileRecord('D', 1, 1, 4, "DOWN", "")), 0) << c.what;
    EXPECT_EQ(state.Title, c.title) << c.what;
    EXPECT_EQ(state.Size, c.size) << c.what;
    EXPECT_EQ(state.BottomY, c.size) << c.what;
    EXPECT_EQ(state.DownList.Count(), 1u) << c.what;
  }
}

TEST(LoadPuzzle, OnlyWholeRecordsCount) {
  const std::string record = FileRecord('A', 2, 2, 3, "ONE", "");
  struct Case {
    std::size_t length;
    bool puzzle;
  } cases[] = {{0, false}, {95, false}, {96, true}, {100, true}, {191, true}};
  for (const Case& c : cases) {
    PuzzleState state;
    EXPECT_EQ(Load(state, (record + record).substr(0, c.length), 40), c.puzzle ? 0 : -1) << c.length;
    EXPECT_EQ(state.AcrossList.Count(), c.puzzle ? 1u : 0u) << c.length;
  }
}

// A puzzle in memory that a refused load must leave exactly as it is.
PuzzleState Untouchable() {
  PuzzleState state = SamplePuzzle();
  state.FileName = "KEEP.XWD";
  state.Size = 15;
  ComputeLayout(state);
  return state;
}

void ExpectUntouched(const PuzzleState& state, const std::string& what) {
  PuzzleState expected = Untouchable();
  EXPECT_EQ(Lines(state.AcrossList), Lines(expected.AcrossList)) << what;
  EXPECT_EQ(Lines(state.DownList), Lines(expected.DownList)) << what;
  EXPECT_EQ(Lines(state.MoveList), Lines(expected.MoveList)) << what;
  EXPECT_EQ(state.Title, "OWLS") << what;
  EXPECT_EQ(state.Size, 15) << what;
  EXPECT_EQ(state.FileName, "KEEP.XWD") << what;
  EXPECT_TRUE(state.Modified) << what;
  EXPECT_EQ(state.BottomY, 15) << what;
}

TEST(LoadPuzzle, AReadErrorLeavesThePuzzleInMemoryAsItWas) {
  const std::string file = Join({FileRecord('A', 0, 0, 21, " ", "PARTLY"), FileRecord('A', 1, 1, 2, "AB", ""),
                                 FileRecord('A', 2, 2, 2, "CD", "")});
  for (int failing : {1, 2}) {
    MemoryFile broken(file);
    broken.readLimit = 2 * 96;
    broken.failOnRead = failing;
    broken.failError = host::kDosDriveNotReady;
    PuzzleState state = Untouchable();
    const PuzzleLoad load = LoadPuzzle(state, broken);
    EXPECT_EQ(load.readError, host::kDosDriveNotReady);
    EXPECT_FALSE(load.Loaded());
    ExpectUntouched(state, "read " + std::to_string(failing) + " fails");
  }
}

// What a puzzle file is: whole records of the kinds A, D and M, with string
// length bytes their fields can hold.  Anything else is refused, naming the
// first record that is none, and changes nothing.
TEST(LoadPuzzle, RefusesAFileThatIsNoPuzzle) {
  const std::string good = FileRecord('A', 0, 0, 21, " ", "T") + FileRecord('A', 1, 1, 3, "ABC", "");
  std::string longWord = FileRecord('D', 1, 1, 3, "ABC", "");
  longWord[4] = 24;
  std::string longClue = FileRecord('M', 1, 0, 3, "ABC", "");
  longClue[28] = 64;
  struct Case {
    std::string what;
    std::string bytes;
    std::string problem;
  } cases[] = {
      {"empty", "", "it holds no whole record of 96 bytes"},
      {"text", std::string("root:x:0:0:root:/root:/bin/bash\n").substr(0, 40),
       "it holds no whole record of 96 bytes"},
      {"text of many lines", std::string(300, 'r'), "record 1 has the kind byte 0x72, not A, D or M"},
      {"a kind of its own", good + FileRecord('Q', 3, 3, 5, "OTHER", ""),
       "record 3 has the kind byte 0x51, not A, D or M"},
      {"a word length byte of 24", good + longWord, "record 3 has a word length byte of 24 (at most 23)"},
      {"a clue length byte of 64", good + good + longClue,
       "record 5 has a clue length byte of 64 (at most 63)"},
      {"a PDF", "%PDF-1.5\n" + std::string(200, '\x01'), "record 1 has the kind byte 0x25, not A, D or M"},
  };
  for (const Case& c : cases) {
    MemoryFile file(c.bytes);
    file.readLimit = 50;
    PuzzleState state = Untouchable();
    const PuzzleLoad load = LoadPuzzle(state, file);
    EXPECT_EQ(load.readError, 0) << c.what;
    EXPECT_EQ(load.notPuzzle, c.problem) << c.what;
    ExpectUntouched(state, c.what);
  }
  // The limits themselves are a puzzle's.
  std::string full = FileRecord('D', 1, 1, 23, std::string(23, 'W'), std::string(63, 'c'));
  PuzzleState state;
  EXPECT_EQ(Load(state, good + full), 0);
  EXPECT_EQ(state.DownList.Count(), 1u);
}

TEST(XwdFile, SaveAndLoadGiveBackTheSamePuzzle) {
  PuzzleState original = SamplePuzzle();
  // Move numbers that repeat and wrap, as a long session leaves them.
  PostWord(original, Word('M', 0, 0, "ZERO"));
  PostWord(original, Word('M', 0, 2, "TWOAGAIN"));
  const std::string file = Saved(original);

  PuzzleState loaded;
  EXPECT_EQ(Load(loaded, file), 0);
  EXPECT_EQ(Lines(loaded.AcrossList), Lines(original.AcrossList));
  EXPECT_EQ(Lines(loaded.DownList), Lines(original.DownList));
  EXPECT_EQ(Lines(loaded.MoveList),
            (Listing{"M0,2 NEST/Home", "M0,1 MOUSE/Supper", "M0,0 ZERO/", "M0,2 TWOAGAIN/"}));
  EXPECT_EQ(Saved(loaded), file);
}

TEST(XwdFile, ManyMoveEntriesKeepTheirOrderAndNumbers) {
  std::vector<std::string> records;
  for (int n = 0; n < 10000; ++n) records.push_back(FileRecord('M', n % 256, 0, 4, std::to_string(n), ""));
  const std::string file = Join(records);
  PuzzleState state;
  state.Title = "MANY";
  EXPECT_EQ(Load(state, file, 50000), 0);
  EXPECT_EQ(state.MoveList.Count(), 10000u);
  EXPECT_EQ(Unlinked(Saved(state)), Unlinked(FileRecord('A', 0, 0, 21, " ", "MANY") + file));
}

TEST(XwdFile, DamagedRecordsComeBackUnchanged) {
  // Records no editor would make: cells outside any grid, a Len that is not the
  // word's length, stray bytes after the strings, a move entry with a row and no
  // letters.
  std::vector<std::string> kept = {
      FileRecord('A', 1, 24, 3, "ABC", "row past the grid"),
      FileRecord('A', 250, 200, 9, "AB", "x"),
      FileRecord('D', 0, 0, 1, " ", "a header in the down list"),
      FileRecord('D', 255, 255, 255, std::string(23, 'Z'), std::string(63, 'q')),
      FileRecord('M', 9, 77, 0, "", ""),
      FileRecord('M', 3, 0, 2, "OK", "fine"),
  };
  for (std::size_t i = 0; i < kept.size(); ++i) {
    for (std::size_t at : {20u, 27u, 80u, 91u}) kept[i][at] = static_cast<char>(0x80 + 17 * i + at);
  }
  const std::string header = FileRecord('A', 0, 0, 200, " ", std::string(63, 'T'));
  const std::string file =
      header + kept[0] + kept[1] + kept[2] + kept[3] + kept[4] + kept[5] + "\xFF\x01\x02";

  PuzzleState state;
  EXPECT_EQ(Load(state, file), 0);
  EXPECT_EQ(state.Title, std::string(40, 'T'));
  EXPECT_EQ(state.Size, 23);
  EXPECT_EQ(state.AcrossList.Find(24, 1)->WordText(), "ABC");

  // The header is made afresh from the title and size; every other record is
  // written back byte for byte.
  const std::string saved = Saved(state);
  std::string expected = FileRecord('A', 0, 0, 23, " ", std::string(40, 'T'));
  for (const std::string& rec : kept) expected += rec;
  EXPECT_EQ(Unlinked(saved), Unlinked(expected));
}

TEST(XwdFile, AnyBytesLoadAndSaveToAFixedPoint) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> byte(0, 255);
  const char kinds[] = {'A', 'D', 'M'};
  for (int round = 0; round < 20; ++round) {
    std::string file(96 * 500 + round, '\0');
    for (char& c : file) c = static_cast<char>(byte(random));
    for (std::size_t at = 0; at + 96 <= file.size(); at += 96) {
      file[at] = kinds[byte(random) % 3];
      file[at + 4] = static_cast<char>(byte(random) % 24);
      file[at + 28] = static_cast<char>(byte(random) % 64);
      file[at + 1] = static_cast<char>(byte(random) % 6);  // few cells, so words collide
      file[at + 2] = static_cast<char>(byte(random) % 6);
      if (byte(random) < 40) file[at + 3] = 0;  // rubouts
    }
    PuzzleState state;
    ASSERT_EQ(Load(state, file), 0);
    const std::string once = Saved(state);
    EXPECT_EQ(once.size(), 96 * (state.AcrossList.Count() + state.DownList.Count() + state.MoveList.Count()));
    PuzzleState again;
    ASSERT_EQ(Load(again, once), 0);
    EXPECT_EQ(Saved(again), once) << round;
  }
}

}  // namespace
}  // namespace lexigrid
