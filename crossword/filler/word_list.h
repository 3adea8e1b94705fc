// Word lists for the grid filler: one entry a line, each folded to the capitals A
// to Z, kept by length with its score.
//
// A line is one of
//   WORD            scores kDefaultScore
//   WORD;SCORE      the usual form of constructors' lists
//   WORD<tab>SCORE
//   WORD SCORE      exactly two blank-separated fields, the second an integer
// Anything else on a line is the word itself, so that "ICE CREAM" is the phrase
// ICECREAM.  Folding turns small letters into capitals, takes accents off (É is
// E, ß is SS, Æ is AE) and drops every other character that is not a letter
// (blanks, hyphens, apostrophes, dashes, quotation marks).  A line is skipped when
// it ends in "'s" (a possessive in a dictionary), holds a digit or a letter that
// folding cannot spell with A to Z (Greek, Cyrillic), has a score that is not an
// integer, or folds to fewer than 2 or more than 23 letters.  A word listed twice
// keeps its highest score.
//
// Nothing here touches the console or the screen; reading a file goes through the
// host layer's whole-file reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexigrid::filler {

inline constexpr int kMinWordLetters = 2;
inline constexpr int kMaxWordLetters = 23;
inline constexpr int kDefaultScore = 50;

struct ListEntry {
  std::string word;  // A to Z only
  int score = kDefaultScore;
  friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

// One line of a list (without its line end; a trailing CR is ignored).  Empty
// when the line is skipped.
std::optional<ListEntry> ParseListLine(std::string_view line);

// The words of one length, best score first, then alphabetically.  Word i is
// letters[i * length .. (i + 1) * length).
struct LengthWords {
  int length = 0;
  std::vector<char> letters;
  std::vector<int> scores;
  std::size_t Count() const { return scores.size(); }
  std::string_view Word(std::size_t i) const {
    return {letters.data() + i * static_cast<std::size_t>(length), static_cast<std::size_t>(length)};
  }
};

class WordList {
 public:
  WordList();
  // Every usable line of `text`; entries scoring below `minScore` are dropped.
  static WordList FromText(std::string_view text, std::optional<int> minScore = std::nullopt);
  // From entries already folded (tests, a list built in memory); the same rules
  // for duplicates and scores.
  static WordList FromEntries(const std::vector<ListEntry>& entries,
                              std::optional<int> minScore = std::nullopt);

  // Words of every length.
  std::size_t Size() const;
  bool Empty() const { return Size() == 0; }
  // Words of `length` letters; an empty set outside 2 to 23.
  const LengthWords& OfLength(int length) const;
  // The position of `word` among the words of its length, or -1.
  std::int64_t Find(std::string_view word) const;

 private:
  void Finish(std::optional<int> minScore);
  std::vector<LengthWords> byLength_;  // index = length, 0 to 23
};

// Where the list comes from when the command names none: the user's own list in
// the data folder when it exists, then Debian's large English list, then the
// system's words file.  `dataHome` is $XDG_DATA_HOME, `home` is $HOME (either may
// be empty); `exists` tells whether a path names a readable file.
std::string DefaultListPath(const std::string& dataHome, const std::string& home,
                            bool (*exists)(const std::string& path));

// Reads and parses a list file.  False, with a one-line reason naming the file,
// when it cannot be read or holds no usable entry.
bool LoadWordList(const std::string& path, std::optional<int> minScore, WordList& list, std::string& reason);

}  // namespace lexigrid::filler
