#include "crossword/filler/word_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>

#include "common/host_files.h"
#include "crossword/filler/byte_marks.h"
#include "crossword/filler/nearly_sorted.h"

namespace lexigrid::filler {
namespace {

// Latin-1 letters from U+00C0 to U+00FF, by their base letter; '-' for the two
// signs in the range (× and ÷) and '*' for the letters that become two (Æ, ß, æ,
// Þ, þ).
constexpr std::string_view kLatin1 =
    "AAAAAA*CEEEEIIII"   // C0-CF
    "DNOOOOO-OUUUUY**"   // D0-DF
    "AAAAAA*CEEEEIIII"   // E0-EF
    "DNOOOOO-OUUUUY*Y";  // F0-FF
// Latin Extended-A, U+0100 to U+017F, two code points (capital, small) a letter
// for most of the range; '*' for the ligatures.
constexpr std::string_view kLatinExtA =
    "AAAAAACCCCCCCCDD"   // 100-10F
    "DDEEEEEEEEEEGGGG"   // 110-11F
    "GGGGHHHHIIIIIIII"   // 120-12F
    "II**JJKKKLLLLLLL"   // 130-13F
    "LLLNNNNNNNNNOOOO"   // 140-14F
    "OO**RRRRRRSSSSSS"   // 150-15F
    "SSTTTTTTUUUUUUUU"   // 160-16F
    "UUUUWWYYYZZZZZZS";  // 170-17F

// What a code point folds to: letters appended to `out`; false when the entry
// cannot be spelled with A to Z.
bool FoldCodePoint(std::uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    if (cp >= 'a' && cp <= 'z')
      out.push_back(static_cast<char>(cp - 'a' + 'A'));
    else if (cp >= 'A' && cp <= 'Z')
      out.push_back(static_cast<char>(cp));
    else if (cp >= '0' && cp <= '9')
      return false;
    return true;
  }
  if (cp < 0xC0) return true;  // signs and symbols of Latin-1
  if (cp <= 0xFF) {
    char c = kLatin1[cp - 0xC0];
    if (c == '-') return true;
    if (c != '*') {
      out.push_back(c);
      return true;
    }
    switch (cp) {
      case 0xC6:
      case 0xE6:
        out += "AE";
        return true;
      case 0xDF:
        out += "SS";
        return true;
      default:
        out += "TH";
        return true;  // Þ þ
    }
  }
  if (cp <= 0x17F) {
    char c = kLatinExtA[cp - 0x100];
    if (c != '*') {
      out.push_back(c);
      return true;
    }
    if (cp == 0x132 || cp == 0x133)
      out += "IJ";
    else
      out += "OE";  // Œ œ
    return true;
  }
  if (cp >= 0x300 && cp <= 0x36F) return true;    // combining accents of a decomposed letter
  if (cp >= 0x2000 && cp <= 0x206F) return true;  // dashes, quotation marks, spaces
  if (cp == 0xFEFF) return true;                  // a byte-order mark
  return false;
}

// The next code point of `s` from `i`: UTF-8 when the bytes are, otherwise the
// byte itself read as Latin-1, so that an old list in that encoding folds too.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = b >= 0xC2 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xF0 && b < 0xF5 ? 3 : 0;
  if (extra == 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return b;
  }
  std::uint32_t cp = b & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = byte(i + static_cast<std::size_t>(k));
    if ((c & 0xC0) != 0x80) {
      ++i;
      return b;
    }
    cp = cp << 6 | (c & 0x3Fu);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// An integer, optionally signed; out-of-range values are held at a billion.
std::optional<int> ParseScore(std::string_view s) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  long long value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min<long long>(value * 10 + (c - '0'), 1'000'000'000);
  }
  return static_cast<int>(negative ? -value : value);
}

bool EndsInPossessive(std::string_view word) {
  if (word.size() >= 2 && (word.back() == 's' || word.back() == 'S')) {
    std::string_view rest = word.substr(0, word.size() - 1);
    if (rest.back() == '\'') return true;
    if (rest.size() >= 3 && rest.substr(rest.size() - 3) == "\xE2\x80\x99") return true;  // ’
  }
  return false;
}

// Splits a line into the word and its score.
bool SplitLine(std::string_view line, std::string_view& word, int& score) {
  line = Trim(line);
  score = kDefaultScore;
  if (std::size_t semi = line.find(';'); semi != std::string_view::npos) {
    std::optional<int> s = ParseScore(line.substr(semi + 1));
    if (!s) return false;
    score = *s;
    word = Trim(line.substr(0, semi));
    return true;
  }
  if (std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
    std::optional<int> s = ParseScore(line.substr(tab + 1));
    if (!s) return false;
    score = *s;
    word = Trim(line.substr(0, tab));
    return true;
  }
  word = line;
  std::size_t blank = line.find(' ');
  if (blank != std::string_view::npos) {
    std::string_view second = Trim(line.substr(blank));
    if (second.find(' ') == std::string_view::npos) {
      if (std::optional<int> s = ParseScore(second)) {
        score = *s;
        word = Trim(line.substr(0, blank));
      }
    }
  }
  return true;
}

// The folded word of a line into `out` (cleared first); false when skipped.
bool ParseInto(std::string_view line, std::string& out, int& score) {
  out.clear();
  std::string_view word;
  if (!SplitLine(line, word, score)) return false;
  if (EndsInPossessive(word)) return false;
  std::size_t i = 0;
  while (i < word.size()) {
    unsigned char b = static_cast<unsigned char>(word[i]);
    if (b < 0x80) {
      // The common case, a byte at a time.
      if (b >= 'A' && b <= 'Z')
        out.push_back(static_cast<char>(b));
      else if (b >= 'a' && b <= 'z')
        out.push_back(static_cast<char>(b - 'a' + 'A'));
      else if (b >= '0' && b <= '9')
        return false;
      ++i;
      continue;
    }
    if (!FoldCodePoint(NextCodePoint(word, i), out)) return false;
  }
  return out.size() >= static_cast<std::size_t>(kMinWordLetters) &&
         out.size() <= static_cast<std::size_t>(kMaxWordLetters);
}

const LengthWords kNoWords{};

}  // namespace

std::optional<ListEntry> ParseListLine(std::string_view line) {
  ListEntry entry;
  if (!ParseInto(line, entry.word, entry.score)) return std::nullopt;
  return entry;
}

WordList::WordList() : byLength_(kMaxWordLetters + 1) {
  for (int len = 0; len <= kMaxWordLetters; ++len) byLength_[static_cast<std::size_t>(len)].length = len;
}

WordList WordList::FromText(std::string_view text, std::optional<int> minScore) {
  WordList list;
  std::string word;
  int score = 0;
  const char* const begin = text.data();
  // Most lines of most lists are a bare word of plain letters: those go
  // straight in, the others through the whole parse.  The line ends and the
  // bytes that are not letters are marked 64 bytes at a time (an apostrophe
  // among them, which the marks leave out before a final "s").
  // Each length's letters are written at `filled`, with room for a whole word
  // more kept after them, so that a word goes in as three 8-byte words.
  std::array<std::size_t, kMaxWordLetters + 1> filled{};
  auto room = [&](LengthWords& set, std::size_t n) -> char* {
    const std::size_t at = filled[static_cast<std::size_t>(set.length)];
    if (set.letters.size() < at + n + 24)
      set.letters.resize(std::max<std::size_t>(2 * set.letters.size(), 4096));
    filled[static_cast<std::size_t>(set.length)] += n;
    return set.letters.data() + at;
  };
  const char* const end = begin + text.size();
  auto line = [&](std::size_t from, std::size_t to, bool plain) {
    const std::size_t n = to - from;
    const char* p = begin + from;
    if (plain && n >= static_cast<std::size_t>(kMinWordLetters) &&
        n <= static_cast<std::size_t>(kMaxWordLetters)) {
      LengthWords& set = list.byLength_[n];
      char* out = room(set, n);
      if (end - p >= 24) {
        // Capitals by clearing the case bit of every byte, the bytes after the
        // word written over by the next.
        for (int k = 0; k < 3; ++k) {
          std::uint64_t eight = 0;
          std::memcpy(&eight, p + 8 * k, 8);
          eight &= ~std::uint64_t{0x2020202020202020};
          std::memcpy(out + 8 * k, &eight, 8);
        }
      } else {
        for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(p[i] & ~0x20);
      }
      set.scores.push_back(kDefaultScore);
    } else if (!plain && ParseInto(std::string_view(p, n), word, score)) {
      LengthWords& set = list.byLength_[word.size()];
      std::memcpy(room(set, word.size()), word.data(), word.size());
      set.scores.push_back(score);
    }
  };
  const MarkFunction mark = ChooseMarks();
  const char apostrophe = '\'';
  constexpr std::size_t kGroup = 1024;  // blocks marked at a time
  std::uint64_t marks[kGroup * 3];
  char tail[256] = {};
  std::size_t lineStart = 0;
  bool dirty = false;  // a byte that is not a letter since the line's start
  for (std::size_t at = 0; at < text.size();) {
    // The blocks whose marks read only bytes of the text, else the rest from
    // a copy with room after it.
    std::size_t blocks = std::min(kGroup, (text.size() - at) >= 66 ? (text.size() - at - 2) / 64 : 0);
    if (blocks > 0) {
      mark(begin + at, blocks, &apostrophe, 1, marks);
    } else {
      const std::size_t left = text.size() - at;
      std::memcpy(tail, begin + at, left);
      blocks = (left + 63) / 64;
      mark(tail, blocks, &apostrophe, 1, marks);
      if (left % 64 != 0) {
        const std::uint64_t valid = (std::uint64_t{1} << (left % 64)) - 1;
        for (std::size_t i = 0; i < 3; ++i) marks[(blocks - 1) * 3 + i] &= valid;
      }
    }
    for (std::size_t b = 0; b < blocks; ++b, at += 64) {
      const std::uint64_t* m = marks + 3 * b;
      const std::uint64_t bad = m[1] | m[2];
      for (std::uint64_t ends = m[0]; ends != 0; ends &= ends - 1) {
        const int j = __builtin_ctzll(ends);
        std::uint64_t inLine = (std::uint64_t{1} << j) - 1;
        if (lineStart > at) inLine &= ~((std::uint64_t{1} << (lineStart - at)) - 1);
        line(lineStart, at + static_cast<std::size_t>(j), !dirty && (bad & inLine) == 0);
        lineStart = at + static_cast<std::size_t>(j) + 1;
        dirty = false;
      }
      const std::size_t from = lineStart > at ? lineStart - at : 0;
      if (from < 64) dirty = dirty || (bad >> from) != 0;
    }
  }
  if (lineStart < text.size()) line(lineStart, text.size(), !dirty);
  for (LengthWords& set : list.byLength_) set.letters.resize(filled[static_cast<std::size_t>(set.length)]);
  list.Finish(minScore);
  return list;
}

WordList WordList::FromEntries(const std::vector<ListEntry>& entries, std::optional<int> minScore) {
  WordList list;
  for (const ListEntry& e : entries) {
    std::size_t len = e.word.size();
    if (len < static_cast<std::size_t>(kMinWordLetters) || len > static_cast<std::size_t>(kMaxWordLetters))
      continue;
    if (!std::all_of(e.word.begin(), e.word.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) continue;
    LengthWords& set = list.byLength_[len];
    set.letters.insert(set.letters.end(), e.word.begin(), e.word.end());
    set.scores.push_back(e.score);
  }
  list.Finish(minScore);
  return list;
}

void WordList::Finish(std::optional<int> minScore) {
  for (LengthWords& set : byLength_) {
    const std::size_t n = set.Count();
    if (n == 0) continue;
    const std::size_t len = static_cast<std::size_t>(set.length);
    const char* base = set.letters.data();
    // Each word by its first twelve letters packed five bits each (1 for A)
    // into a number, which orders like the letters themselves, and its place;
    // the rest compared only on a tie.
    struct Key {
      std::uint64_t head;
      std::uint32_t word;
    };
    std::vector<Key> keys(n);
    const std::size_t headLetters = std::min<std::size_t>(len, 12);
    for (std::size_t w = 0; w < n; ++w) {
      std::uint64_t head = 0;
      const char* letters = base + w * len;
      for (std::size_t i = 0; i < headLetters; ++i)
        head |= static_cast<std::uint64_t>(letters[i] - 'A' + 1) << (55 - 5 * i);
      keys[w] = {head, static_cast<std::uint32_t>(w)};
    }
    auto rest = [&](const Key& a, const Key& b) {
      return len <= 12 ? 0 : std::memcmp(base + a.word * len + 12, base + b.word * len + 12, len - 12);
    };
    // Alphabetically, and the best score first among equal words, so that the
    // first of each run of equal words is the one kept.
    auto before = [&](const Key& a, const Key& b) {
      if (a.head != b.head) return a.head < b.head;
      int c = rest(a, b);
      if (c != 0) return c < 0;
      if (set.scores[a.word] != set.scores[b.word]) return set.scores[a.word] > set.scores[b.word];
      return a.word < b.word;
    };
    SortNearlySorted(keys, before);
    std::vector<std::uint32_t> kept;
    kept.reserve(n);
    const Key* last = nullptr;
    for (const Key& k : keys) {
      if (last && last->head == k.head && rest(*last, k) == 0) continue;
      last = &k;
      if (minScore && set.scores[k.word] < *minScore) continue;
      kept.push_back(k.word);
    }
    // Best score first; the alphabetical order stays among equal scores.
    const bool oneScore = std::all_of(kept.begin(), kept.end(),
                                      [&](std::uint32_t w) { return set.scores[w] == set.scores[kept[0]]; });
    if (!oneScore)
      std::stable_sort(kept.begin(), kept.end(),
                       [&](std::uint32_t a, std::uint32_t b) { return set.scores[a] > set.scores[b]; });
    LengthWords sorted;
    sorted.length = set.length;
    sorted.letters.resize(kept.size() * len);
    sorted.scores.resize(kept.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
      std::memcpy(sorted.letters.data() + k * len, base + kept[k] * len, len);
      sorted.scores[k] = set.scores[kept[k]];
    }
    set = std::move(sorted);
  }
}

std::size_t WordList::Size() const {
  std::size_t n = 0;
  for (const LengthWords& set : byLength_) n += set.Count();
  return n;
}

const LengthWords& WordList::OfLength(int length) const {
  if (length < 0 || length > kMaxWordLetters) return kNoWords;
  return byLength_[static_cast<std::size_t>(length)];
}

std::int64_t WordList::Find(std::string_view word) const {
  const LengthWords& set = OfLength(static_cast<int>(word.size()));
  for (std::size_t i = 0; i < set.Count(); ++i)
    if (set.Word(i) == word) return static_cast<std::int64_t>(i);
  return -1;
}

std::string DefaultListPath(const std::string& dataHome, const std::string& home,
                            bool (*exists)(const std::string& path)) {
  std::string userList;
  if (!dataHome.empty() && dataHome.front() == '/')
    userList = dataHome + "/lexigrid/words.txt";
  else if (!home.empty())
    userList = home + "/.local/share/lexigrid/words.txt";
  if (!userList.empty() && exists(userList)) return userList;
  if (exists("/usr/share/dict/american-english-large")) return "/usr/share/dict/american-english-large";
  return "/usr/share/dict/words";
}

bool LoadWordList(const std::string& path, std::optional<int> minScore, WordList& list, std::string& reason) {
  std::string bytes;
  std::string why;
  if (!host::ReadHostFile(path, bytes, why)) {
    reason = "cannot read the word list " + path + ": " + why;
    return false;
  }
  list = WordList::FromText(bytes, minScore);
  if (list.Empty()) {
    reason = "the word list " + path + " holds no usable word";
    return false;
  }
  return true;
}

}  // namespace lexigrid::filler
