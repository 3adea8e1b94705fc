// The words of a list by letter and position: for each length, each position and
// each letter, one bit per word of that length (in the list's order, best score
// first) that has the letter there.  The words that fit a pattern are the AND of
// the sets of its fixed letters, so a lookup costs a few passes over bit words
// however long the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/filler/word_list.h"

namespace lexigrid::filler {

inline constexpr int kLetters = 26;
// A set of letters, bit 0 for A.
using LetterMask = std::uint32_t;
inline constexpr LetterMask kAllLetters = (1u << kLetters) - 1;

// A set of the words of one length, one bit per word.
class WordSet {
 public:
  WordSet() = default;
  WordSet(int length, std::size_t words, bool full);
  int Length() const { return length_; }
  std::size_t Capacity() const { return words_; }
  std::size_t Count() const;
  bool Empty() const;
  bool Contains(std::size_t word) const { return bits_[word >> 6] >> (word & 63) & 1; }
  void Insert(std::size_t word) { bits_[word >> 6] |= std::uint64_t{1} << (word & 63); }
  void Erase(std::size_t word) { bits_[word >> 6] &= ~(std::uint64_t{1} << (word & 63)); }
  // The words in the set in ascending order (the list's order), calling f(word).
  template <typename F>
  void ForEach(F f) const {
    for (std::size_t b = 0; b < bits_.size(); ++b)
      for (std::uint64_t m = bits_[b]; m != 0; m &= m - 1)
        f(b * 64 + static_cast<std::size_t>(__builtin_ctzll(m)));
  }
  std::vector<std::uint64_t>& Bits() { return bits_; }
  const std::vector<std::uint64_t>& Bits() const { return bits_; }

 private:
  int length_ = 0;
  std::size_t words_ = 0;
  std::vector<std::uint64_t> bits_;
};

class PatternIndex {
 public:
  // The list must outlive the index.
  explicit PatternIndex(const WordList& list);

  const WordList& List() const { return *list_; }
  std::size_t Words(int length) const { return List().OfLength(length).Count(); }
  // Bit words of a set of words of `length`.
  std::size_t Blocks(int length) const;
  // The words of `length` with `letter` (0 for A) at `position` (0 for the first).
  const std::uint64_t* LetterBits(int length, int position, int letter) const;

  // A pattern of one length: letters (either case) and '?' or '.' for any letter.
  // The words of that length it fits; an empty set of length 0 for a pattern with
  // anything else in it or of a length outside 2 to 23.
  WordSet Matching(std::string_view pattern) const;
  std::size_t CountMatching(std::string_view pattern) const;
  // Whether any word fits, without building the set.
  bool Fillable(std::string_view pattern) const;
  // The words of `length` whose letters lie in the masks, one for each position.
  WordSet MatchingMasks(int length, const LetterMask* masks) const;

 private:
  struct Table {
    std::size_t blocks = 0;
    std::vector<std::uint64_t> bits;  // [position][letter][block]
  };
  const WordList* list_;
  std::vector<Table> tables_;  // by length
};

// A word of the list: its length and its place among the words of that length.
struct WordRef {
  int length = 0;
  std::size_t index = 0;
};

// Whether `pattern` is a pattern for `lexigrid words`: letters, '?', '.' and '*'
// (any run of letters, none included), at most 23 cells besides the stars.
// False with the reason when not.
bool ValidWordPattern(std::string_view pattern, std::string& reason);

// The words that fit any of the patterns (each valid), best score first, then
// alphabetically, each once.
std::vector<WordRef> FindWords(const PatternIndex& index, const std::vector<std::string>& patterns);

// Whether a word of capitals fits a valid pattern.
bool WordFitsPattern(std::string_view pattern, std::string_view word);

}  // namespace lexigrid::filler
