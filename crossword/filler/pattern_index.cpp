#include "crossword/filler/pattern_index.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexigrid::filler {
namespace {

// The letter of a pattern cell, 0 to 25; -1 for any letter; -2 for anything else.
int PatternLetter(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c == '?' || c == '.') return -1;
  return -2;
}

// Whether a word fits a pattern with stars, by the usual backtracking over the
// last star.
bool GlobMatch(std::string_view pattern, std::string_view word) {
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
    p = starP + 1;
    w = ++starW;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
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

// Whether every byte is below 0x80.
bool AsciiOnly(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// A bit for each of the 16 bytes at `p` that is not a letter A to Z or a to z,
// the first byte's the lowest.
std::uint64_t MarkedBytes(const char* p) {
#if defined(__SSE2__)
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // With the case bit set a letter lies in 0x61 to 0x7A; a byte of 0x80 or
  // more is negative as a signed byte and falls outside.
  const __m128i y = _mm_or_si128(x, _mm_set1_epi8(0x20));
  const __m128i letter =
      _mm_and_si128(_mm_cmpgt_epi8(y, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(y, _mm_set1_epi8('z' + 1)));
  return static_cast<std::uint64_t>(~_mm_movemask_epi8(letter) & 0xFFFF);
#else
  std::uint64_t m = 0;
  for (int i = 0; i < 16; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]) | 0x20;
    if (c < 'a' || c > 'z') m |= std::uint64_t{1} << i;
  }
  return m;
#endif
}

}  // namespace

WordSet::WordSet(int length, std::size_t words, bool full)
    : length_(length), words_(words), bits_((words + 63) / 64, full ? ~std::uint64_t{0} : 0) {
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
    if (t.blocks == 0) continue;
    std::size_t L = static_cast<std::size_t>(len);
    t.bits.assign(L * kLetters * t.blocks, 0);
    const char* letters = set.letters.data();
    for (std::size_t w = 0; w < set.Count(); ++w) {
      std::uint64_t bit = std::uint64_t{1} << (w & 63);
      std::size_t block = w >> 6;
      for (std::size_t p = 0; p < L; ++p) {
        std::size_t letter = static_cast<std::size_t>(letters[w * L + p] - 'A');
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
    if (m == kAllLetters) continue;
    std::fill(any.begin(), any.end(), 0);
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
        if (GlobMatch(pattern, words.Word(w))) dst.Insert(w);
      });
    }
  }
  std::vector<WordRef> out;
  for (int len = 0; len <= kMaxWordLetters; ++len)
    found[static_cast<std::size_t>(len)].ForEach([&](std::size_t w) { out.push_back({len, w}); });
  const WordList& list = index.List();
  std::sort(out.begin(), out.end(), [&](const WordRef& a, const WordRef& b) {
    int sa = list.OfLength(a.length).scores[a.index], sb = list.OfLength(b.length).scores[b.index];
    if (sa != sb) return sa > sb;
    std::string_view wa = list.OfLength(a.length).Word(a.index), wb = list.OfLength(b.length).Word(b.index);
    return wa < wb;
  });
  return out;
}

std::vector<ListEntry> FindWordsInText(std::string_view text, const std::vector<std::string>& patterns,
                                       std::optional<int> minScore) {
  struct Pattern {
    std::string_view text;
    bool stars;
    std::size_t cells;
  };
  std::vector<Pattern> ps;
  std::size_t fitLengths = 0;  // a bit for each length some pattern can fit
  for (const std::string& p : patterns) {
    std::size_t stars = static_cast<std::size_t>(std::count(p.begin(), p.end(), '*'));
    ps.push_back({p, stars > 0, p.size() - stars});
    for (std::size_t len = p.size() - stars; len <= static_cast<std::size_t>(kMaxWordLetters); ++len) {
      fitLengths |= std::size_t{1} << len;
      if (stars == 0) break;
    }
  }
  std::vector<ListEntry> found;
  auto consider = [&](std::string_view word, int score) {
    for (const Pattern& p : ps)
      if (Fits(p.text, p.stars, word)) {
        found.push_back({std::string(word), score});
        return;
      }
  };
  std::size_t minFit = kMaxWordLetters + 1;
  for (std::size_t len = 0; len <= static_cast<std::size_t>(kMaxWordLetters); ++len)
    if (fitLengths >> len & 1) minFit = std::min(minFit, len);
  // One pass over the text, 64 bytes at a time, marks every byte that is
  // not a letter A to Z or a to z; only those bytes are looked at one by one.
  // A line between two newlines with no other marked byte is a bare word of
  // plain letters, which only its length may rule out.  Of the other lines, one
  // of plain bytes shorter than any pattern cannot fit, as folding only drops
  // characters, and a possessive is left out at once; the rest go through the
  // whole parse.
  char upper[kMaxWordLetters];
  auto plainLine = [&](const char* s, std::size_t n) {
    if (n < static_cast<std::size_t>(kMinWordLetters) || n > static_cast<std::size_t>(kMaxWordLetters) ||
        !(fitLengths >> n & 1))
      return;
    for (std::size_t i = 0; i < n; ++i) upper[i] = static_cast<char>(s[i] & ~0x20);
    consider(std::string_view(upper, n), kDefaultScore);
  };
  auto otherLine = [&](const char* s, std::size_t n) {
    const std::string_view line(s, n);
    if (n < minFit && AsciiOnly(line)) return;
    if (n >= 2 && line[n - 2] == '\'' && (line[n - 1] | 0x20) == 's') return;
    if (std::optional<ListEntry> e = ParseListLine(line))
      if (fitLengths >> e->word.size() & 1) consider(e->word, e->score);
  };
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* lineStart = begin;
  bool plain = true;
  auto marked = [&](const char* at) {
    if (*at != '\n') {
      plain = false;
      return;
    }
    const std::size_t n = static_cast<std::size_t>(at - lineStart);
    if (plain)
      plainLine(lineStart, n);
    else
      otherLine(lineStart, n);
    lineStart = at + 1;
    plain = true;
  };
  const char* p = begin;
  for (; end - p >= 64; p += 64) {
    std::uint64_t m =
        MarkedBytes(p) | MarkedBytes(p + 16) << 16 | MarkedBytes(p + 32) << 32 | MarkedBytes(p + 48) << 48;
    while (m != 0) {
      marked(p + __builtin_ctzll(m));
      m &= m - 1;
    }
  }
  for (; p < end; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p) | 0x20;
    if (c < 'a' || c > 'z') marked(p);
  }
  if (lineStart < end) {
    if (plain)
      plainLine(lineStart, static_cast<std::size_t>(end - lineStart));
    else
      otherLine(lineStart, static_cast<std::size_t>(end - lineStart));
  }
  // Each word once, with its best score, then best score first and
  // alphabetically.
  std::sort(found.begin(), found.end(), [](const ListEntry& a, const ListEntry& b) {
    return a.word != b.word ? a.word < b.word : a.score > b.score;
  });
  std::vector<ListEntry> out;
  for (ListEntry& e : found) {
    if (!out.empty() && out.back().word == e.word) continue;
    out.push_back(std::move(e));
  }
  if (minScore)
    out.erase(std::remove_if(out.begin(), out.end(), [&](const ListEntry& e) { return e.score < *minScore; }),
              out.end());
  std::stable_sort(out.begin(), out.end(),
                   [](const ListEntry& a, const ListEntry& b) { return a.score > b.score; });
  return out;
}

}  // namespace lexigrid::filler
