/*
 * Turns a word list into bit tables and answers patterns by combining their rows. The constructor
 * fills one table for each length; Matching and MatchingMasks start from a full set and clear
 * words position by position, while Fillable works a block at a time and stops at the first hit.
 * FindWords relies on Matching alone for patterns without stars, and uses it as a sieve before
 * GlobMatch for the others. Bit numbers are places in the list, so they mean nothing once the list
 * changes.
 */
#include "crossword/filler/pattern_index.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace lexigrid::filler {
namespace {

// The letter of a pattern cell, 0 to 25; -1 for any letter; -2 for anything else.
int PatternLetter(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c == '?' || c == '.') return -1;
  // A star ends up here too, so callers that allow stars test for them first, and Matching refuses
  // them.
  return -2;
}

// Whether a word fits a pattern with stars, by the usual backtracking over the
// last star.
bool GlobMatch(std::string_view pattern, std::string_view word) {
  // starP is the last star seen and starW the place in the word where the letters it has taken
  // end. With "*AB" and "AAB" the star first takes nothing, B then fails against the second A, the
  // star takes one letter, and AB matches the rest.
  std::size_t p = 0, w = 0, starP = std::string_view::npos, starW = 0;
  while (w < word.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starW = w;
      continue;
    }
    if (p < pattern.size()) {
      int l = PatternLetter(pattern[p]);
      if (l == -1 || l == word[w] - 'A') {
        ++p;
        ++w;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    // On a mismatch the last star takes one letter more and matching resumes right after it.
    // Earlier stars need no second try, since their shortest match leaves the most letters for
    // what follows.
    p = starP + 1;
    w = ++starW;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Cells left over here, other than stars, mean that the word was too short.
  return p == pattern.size();
}

// Whether a word of capitals fits a pattern with or without stars.
bool Fits(std::string_view pattern, bool stars, std::string_view word) {
  if (stars) return GlobMatch(pattern, word);
  if (pattern.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    int l = PatternLetter(pattern[i]);
    if (l >= 0 && l != word[i] - 'A') return false;
  }
  return true;
}

}  // namespace

WordSet::WordSet(int length, std::size_t words, bool full)
    : length_(length), words_(words), bits_((words + 63) / 64, full ? ~std::uint64_t{0} : 0) {
  // Bits past the last word must stay 0, or Count and ForEach would report words that do not
  // exist. With 70 words the second block keeps its low 6 bits.
  if (full && words % 64 != 0) bits_.back() = (std::uint64_t{1} << (words % 64)) - 1;
}

std::size_t WordSet::Count() const {
  std::size_t n = 0;
  for (std::uint64_t b : bits_) n += static_cast<std::size_t>(__builtin_popcountll(b));
  return n;
}

bool WordSet::Empty() const {
  return std::all_of(bits_.begin(), bits_.end(), [](std::uint64_t b) { return b == 0; });
}

PatternIndex::PatternIndex(const WordList& list) : list_(&list), tables_(kMaxWordLetters + 1) {
  for (int len = kMinWordLetters; len <= kMaxWordLetters; ++len) {
    const LengthWords& set = list.OfLength(len);
    Table& t = tables_[static_cast<std::size_t>(len)];
    t.blocks = (set.Count() + 63) / 64;
    // A length without words keeps 0 blocks, so the loops over blocks in the lookups do nothing
    // for it.
    if (t.blocks == 0) continue;
    std::size_t L = static_cast<std::size_t>(len);
    t.bits.assign(L * kLetters * t.blocks, 0);
    const char* letters = set.letters.data();
    for (std::size_t w = 0; w < set.Count(); ++w) {
      std::uint64_t bit = std::uint64_t{1} << (w & 63);
      std::size_t block = w >> 6;
      for (std::size_t p = 0; p < L; ++p) {
        std::size_t letter = static_cast<std::size_t>(letters[w * L + p] - 'A');
        // Words lie back to back, L letters each. Word 70 with a C at position 1 sets bit 6 of
        // block 1 in row 1 * 26 + 2 = 28. The letters must be capitals, or the row would be wrong.
        t.bits[(p * kLetters + letter) * t.blocks + block] |= bit;
      }
    }
  }
}

std::size_t PatternIndex::Blocks(int length) const {
  if (length < 0 || length > kMaxWordLetters) return 0;
  return tables_[static_cast<std::size_t>(length)].blocks;
}

const std::uint64_t* PatternIndex::LetterBits(int length, int position, int letter) const {
  // Nothing is checked here: the length must have a table, the position must lie below the length
  // and the letter in 0 to 25. The row returned has Blocks(length) bit words.
  const Table& t = tables_[static_cast<std::size_t>(length)];
  return t.bits.data() +
         (static_cast<std::size_t>(position) * kLetters + static_cast<std::size_t>(letter)) * t.blocks;
}

WordSet PatternIndex::MatchingMasks(int length, const LetterMask* masks) const {
  if (length < kMinWordLetters || length > kMaxWordLetters) return {};
  WordSet set(length, Words(length), true);
  std::size_t blocks = Blocks(length);
  std::uint64_t* out = set.Bits().data();
  std::vector<std::uint64_t> any(blocks);
  for (int p = 0; p < length; ++p) {
    LetterMask m = masks[p] & kAllLetters;
    // A position open to all letters rules out no word, so its 26 rows need not be joined.
    if (m == kAllLetters) continue;
    std::fill(any.begin(), any.end(), 0);
    // Each round drops the lowest letter of the mask: for A and C (binary 101) it joins rows 0 and
    // 2. An empty mask joins none, and the set ends up empty.
    for (LetterMask r = m; r != 0; r &= r - 1) {
      const std::uint64_t* bits = LetterBits(length, p, __builtin_ctz(r));
      for (std::size_t b = 0; b < blocks; ++b) any[b] |= bits[b];
    }
    for (std::size_t b = 0; b < blocks; ++b) out[b] &= any[b];
  }
  return set;
}

WordSet PatternIndex::Matching(std::string_view pattern) const {
  int length = static_cast<int>(pattern.size());
  if (length < kMinWordLetters || length > kMaxWordLetters) return {};
  WordSet set(length, Words(length), true);
  std::size_t blocks = Blocks(length);
  std::uint64_t* out = set.Bits().data();
  for (int p = 0; p < length; ++p) {
    int l = PatternLetter(pattern[static_cast<std::size_t>(p)]);
    // The length of 0 lets FindWords tell a refused pattern from one that no word fits.
    if (l == -2) return {};
    if (l < 0) continue;
    const std::uint64_t* bits = LetterBits(length, p, l);
    for (std::size_t b = 0; b < blocks; ++b) out[b] &= bits[b];
  }
  return set;
}

std::size_t PatternIndex::CountMatching(std::string_view pattern) const {
  return Matching(pattern).Count();
}

bool PatternIndex::Fillable(std::string_view pattern) const {
  int length = static_cast<int>(pattern.size());
  if (length < kMinWordLetters || length > kMaxWordLetters) return false;
  std::vector<const std::uint64_t*> fixed;
  for (int p = 0; p < length; ++p) {
    int l = PatternLetter(pattern[static_cast<std::size_t>(p)]);
    if (l == -2) return false;
    if (l >= 0) fixed.push_back(LetterBits(length, p, l));
  }
  std::size_t blocks = Blocks(length);
  if (fixed.empty()) return blocks > 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    std::uint64_t m = ~std::uint64_t{0};
    // The unused high bits of the last block need no masking, since the letter rows set bits for
    // real words only.
    for (const std::uint64_t* bits : fixed) m &= bits[b];
    if (m != 0) return true;
  }
  return false;
}

bool ValidWordPattern(std::string_view pattern, std::string& reason) {
  std::size_t cells = 0;
  for (char c : pattern) {
    if (c == '*') continue;
    if (PatternLetter(c) == -2) {
      reason = "a pattern holds letters, ? or . for one letter and * for any letters, not '" +
               std::string(1, c) + "'";
      return false;
    }
    ++cells;
  }
  if (pattern.empty()) {
    reason = "a pattern is not empty";
    return false;
  }
  // Stars were not counted, so a pattern with more than 23 characters can pass, and "*" alone
  // passes with 0 cells.
  if (cells > static_cast<std::size_t>(kMaxWordLetters)) {
    reason = "a pattern is at most 23 letters long";
    return false;
  }
  return true;
}

std::vector<WordRef> FindWords(const PatternIndex& index, const std::vector<std::string>& patterns) {
  // One flag set per length: a word fitting two patterns is listed once.
  std::vector<WordSet> found(kMaxWordLetters + 1);
  for (int len = 0; len <= kMaxWordLetters; ++len)
    found[static_cast<std::size_t>(len)] = WordSet(len, index.Words(len), false);
  for (const std::string& pattern : patterns) {
    std::size_t stars = static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '*'));
    if (stars == 0) {
      WordSet m = index.Matching(pattern);
      if (m.Length() == 0) continue;
      auto& dst = found[static_cast<std::size_t>(m.Length())].Bits();
      // Both sets are sized by the word count of the same length, so their blocks line up.
      for (std::size_t b = 0; b < dst.size(); ++b) dst[b] |= m.Bits()[b];
      continue;
    }
    std::size_t cells = pattern.size() - stars;
    // Leading and trailing fixed cells narrow each length through the index
    // before the words left are matched one by one.
    std::size_t head = pattern.find('*'), tail = pattern.size() - 1 - pattern.rfind('*');
    for (int len = std::max<int>(kMinWordLetters, static_cast<int>(cells)); len <= kMaxWordLetters; ++len) {
      std::string fixedPart(static_cast<std::size_t>(len), '?');
      for (std::size_t i = 0; i < head; ++i) fixedPart[i] = pattern[i];
      for (std::size_t i = 0; i < tail; ++i)
        fixedPart[static_cast<std::size_t>(len) - tail + i] = pattern[pattern.size() - tail + i];
      WordSet m = index.Matching(fixedPart);
      if (m.Length() == 0) continue;
      const LengthWords& words = index.List().OfLength(len);
      auto& dst = found[static_cast<std::size_t>(len)];
      m.ForEach([&](std::size_t w) {
        // The sieve knows nothing of cells between two stars, so the whole pattern is matched
        // again.
        if (GlobMatch(pattern, words.Word(w))) dst.Insert(w);
      });
    }
  }
  std::vector<WordRef> out;
  for (int len = 0; len <= kMaxWordLetters; ++len)
    found[static_cast<std::size_t>(len)].ForEach([&](std::size_t w) { out.push_back({len, w}); });
  const WordList& list = index.List();
  // The words were gathered length by length, so scores and spelling must be compared across
  // lengths.
  std::sort(out.begin(), out.end(), [&](const WordRef& a, const WordRef& b) {
    int sa = list.OfLength(a.length).scores[a.index], sb = list.OfLength(b.length).scores[b.index];
    if (sa != sb) return sa > sb;
    std::string_view wa = list.OfLength(a.length).Word(a.index), wb = list.OfLength(b.length).Word(b.index);
    return wa < wb;
  });
  return out;
}

bool WordFitsPattern(std::string_view pattern, std::string_view word) {
  return Fits(pattern, pattern.find('*') != std::string_view::npos, word);
}

}  // namespace lexigrid::filler
