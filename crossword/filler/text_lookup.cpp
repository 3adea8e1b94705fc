#include "crossword/filler/text_lookup.h"

#include <algorithm>
#include <cstring>

#include "crossword/filler/byte_marks.h"
#include "crossword/filler/nearly_sorted.h"
#include "crossword/filler/pattern_index.h"

namespace lexigrid::filler {
namespace {

// Bytes before and after the text in the buffer: the byte just before is a line
// end, so that a line is found back to its start without a test for the edge,
// and the marks of the last 64 bytes may read past the text's end.
constexpr std::size_t kPad = 128;
constexpr std::size_t kMaxLine = static_cast<std::size_t>(kMaxWordLetters);
constexpr std::size_t kMarkedLetters = 4;  // at most, of a pattern

bool IsLetter(char c) {
  const unsigned char l = static_cast<unsigned char>(c) | 0x20;
  return l >= 'a' && l <= 'z';
}

bool AsciiOnly(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

TextLookup::TextLookup(const std::vector<std::string>& patterns, std::optional<int> minScore,
                       std::size_t piece, Marking marking)
    : minScore_(minScore), room_(std::max<std::size_t>(piece, 64)) {
  auto slotOf = [&](char letter) {
    const char small = static_cast<char>(letter | 0x20);
    auto at = std::find(wanted_.begin(), wanted_.end(), small);
    if (at == wanted_.end()) at = wanted_.insert(wanted_.end(), small);
    return static_cast<int>(at - wanted_.begin());
  };
  minFit_ = kMaxLine + 1;
  for (const std::string& p : patterns) {
    const std::size_t stars = static_cast<std::size_t>(std::count(p.begin(), p.end(), '*'));
    const std::size_t cells = p.size() - stars;
    for (std::size_t len = cells; len <= kMaxLine; ++len) {
      fitLengths_ |= std::uint32_t{1} << len;
      if (stars == 0) break;
    }
    minFit_ = std::min(minFit_, cells);
    Plan plan;
    plan.pattern = p;
    plan.anyWord = std::none_of(p.begin(), p.end(), IsLetter);
    plan.cells = cells;
    if (stars == 0) {
      // The line end, the line end before it, and every fixed letter, all at
      // their places back from the line end.
      const int n = static_cast<int>(p.size());
      plan.lineShift = n + 1;
      for (int k = 0; k < n; ++k)
        if (IsLetter(p[static_cast<std::size_t>(k)]))
          plan.letters.emplace_back(p[static_cast<std::size_t>(k)], n - k);
      plans_.push_back(std::move(plan));
      continue;
    }
    // The run of cells with the most fixed letters: those before the first
    // star, back to the line end before the line; those after the last star,
    // back from the line end; or a run between two stars, wherever it stands.
    // A tie goes to the ends, whose places are known.
    const std::size_t head = p.find('*'), tail = p.size() - 1 - p.rfind('*');
    auto lettersIn = [&](std::size_t from, std::size_t count) {
      return std::count_if(p.begin() + static_cast<std::ptrdiff_t>(from),
                           p.begin() + static_cast<std::ptrdiff_t>(from + count), IsLetter);
    };
    std::size_t insideFrom = 0, insideCount = 0;
    for (std::size_t i = head; i < p.size() - tail;) {
      std::size_t j = i;
      while (j < p.size() && p[j] != '*') ++j;
      if (lettersIn(i, j - i) > lettersIn(insideFrom, insideCount)) {
        insideFrom = i;
        insideCount = j - i;
      }
      i = j + 1;
    }
    const auto headLetters = lettersIn(0, head), tailLetters = lettersIn(p.size() - tail, tail);
    const auto insideLetters = lettersIn(insideFrom, insideCount);
    auto takeRun = [&](std::size_t from, std::size_t count, int after) {
      // Each letter of the run by its distance back from the run's last cell,
      // plus `after`.
      for (std::size_t k = 0; k < count; ++k)
        if (IsLetter(p[from + k]))
          plan.letters.emplace_back(p[from + k], static_cast<int>(count - 1 - k) + after);
    };
    if (insideLetters > headLetters && insideLetters > tailLetters) {
      plan.anchor = Anchor::kInside;
      takeRun(insideFrom, insideCount, 0);
    } else if (headLetters > tailLetters) {
      plan.anchor = Anchor::kLead;
      plan.lead = static_cast<int>(head);
      plan.lineShift = plan.lead;
      takeRun(0, head, 0);
    } else {
      takeRun(p.size() - tail, tail, 1);
    }
    plans_.push_back(std::move(plan));
  }
  // A few letters a pattern narrow the lines enough; the lines left are
  // checked whole, and each letter more costs a mark of every byte.
  for (Plan& plan : plans_)
    if (plan.letters.size() > kMarkedLetters) plan.letters.resize(kMarkedLetters);
  for (Plan& plan : plans_)
    for (auto& [slot, by] : plan.letters) slot = slotOf(static_cast<char>(slot));
  mark_ = ChooseMarks(marking);
  buffer_.assign(kPad + room_ + kPad, 0);
  buffer_[kPad - 1] = '\n';
}

char* TextLookup::Room(std::size_t& size) {
  if (held_ == room_) {
    // A line longer than the room: twice the room.
    room_ *= 2;
    buffer_.resize(kPad + room_ + kPad, 0);
  }
  size = room_ - held_;
  return buffer_.data() + kPad + held_;
}

void TextLookup::Took(std::size_t n) {
  char* const text = buffer_.data() + kPad;
  const std::size_t before = held_;
  held_ += n;
  // Only whole lines are looked through; the unfinished last line moves to the
  // front to wait for the rest.
  const void* last = ::memrchr(text + before, '\n', n);
  if (!last) return;
  const std::size_t lines = static_cast<std::size_t>(static_cast<const char*>(last) - text) + 1;
  Scan(text, lines);
  std::memmove(text, text + lines, held_ - lines);
  held_ -= lines;
}

void TextLookup::Add(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t size = 0;
    char* at = Room(size);
    size = std::min(size, bytes.size());
    std::memcpy(at, bytes.data(), size);
    Took(size);
    bytes.remove_prefix(size);
  }
}

void TextLookup::Keep(std::string_view letters, int score) {
  Match m;
  m.score = score;
  const std::size_t n = letters.size(), first = std::min<std::size_t>(n, 12);
  for (std::size_t i = 0; i < first; ++i)  // 1 for A or a
    m.head |= static_cast<std::uint64_t>(static_cast<unsigned char>(letters[i]) & 0x1F) << (55 - 5 * i);
  for (std::size_t i = 12; i < n; ++i)
    m.rest |= static_cast<std::uint64_t>(static_cast<unsigned char>(letters[i]) & 0x1F) << (110 - 5 * i);
  matches_.push_back(m);
}

void TextLookup::PlainLine(const Plan& plan, const char* s, std::size_t n) {
  if (n < static_cast<std::size_t>(kMinWordLetters) || n > kMaxLine || !(fitLengths_ >> n & 1)) return;
  if (!plan.anyWord) {
    char upper[kMaxLine];
    for (std::size_t i = 0; i < n; ++i) upper[i] = static_cast<char>(s[i] & ~0x20);
    if (!WordFitsPattern(plan.pattern, std::string_view(upper, n))) return;
  } else if (n < plan.cells) {
    return;
  }
  Keep(std::string_view(s, n), kDefaultScore);
}

void TextLookup::OtherLine(const char* s, std::size_t n) {
  const std::string_view line(s, n);
  if (n < minFit_ && AsciiOnly(line)) return;  // folding only drops characters
  if (n >= 2 && line[n - 2] == '\'' && (line[n - 1] | 0x20) == 's') return;
  const std::optional<ListEntry> e = ParseListLine(line);
  if (!e || !(fitLengths_ >> e->word.size() & 1)) return;
  for (const Plan& plan : plans_)
    if (WordFitsPattern(plan.pattern, e->word)) {
      Keep(e->word, e->score);
      return;
    }
}

void TextLookup::Probe(const char* begin, std::size_t size) {
  // The first few lines, until one is a usable entry.
  const char* p = begin;
  const char* const end = begin + size;
  for (int line = 0; line < 16 && p < end && !usable_; ++line) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!nl) nl = end;
    const std::optional<ListEntry> e = ParseListLine(std::string_view(p, static_cast<std::size_t>(nl - p)));
    if (e && (!minScore_ || e->score >= *minScore_)) usable_ = true;
    p = nl + 1;
  }
}

void TextLookup::Scan(const char* begin, std::size_t size) {
  // `begin` starts a line and the text ends with a line end; the marks of the
  // last block read the buffer's bytes after it.
  if (!usable_) Probe(begin, size);
  const std::size_t slots = wanted_.size(), stride = 2 + slots;
  const std::size_t blocks = (size + 63) / 64;
  // The marks of every block, after those of a block before the text that has
  // only a line end at its last byte.
  marks_.resize((blocks + 1) * stride);
  std::fill(marks_.begin(), marks_.begin() + static_cast<std::ptrdiff_t>(stride), 0);
  marks_[0] = std::uint64_t{1} << 63;
  mark_(begin, blocks, wanted_.data(), slots, marks_.data() + stride);
  if (size % 64 != 0) {
    // Nothing of the last block's bytes after the text.
    const std::uint64_t valid = (std::uint64_t{1} << (size % 64)) - 1;
    for (std::size_t i = 0; i < stride; ++i) marks_[blocks * stride + i] &= valid;
  }
  done_.assign(plans_.size(), begin);
  const char* const end = begin + size;
  const char* lineStart = begin;
  const char* done = begin;  // the lines with other bytes before it are taken
  for (std::size_t b = 0; b < blocks; ++b) {
    const char* const p = begin + 64 * b;
    const std::uint64_t* const prev = marks_.data() + b * stride;
    const std::uint64_t* const cur = prev + stride;
    // A mark `by` bytes back (0 to 63), from this block or the one before.
    auto back = [&](std::size_t mark, int by) { return cur[mark] << by | (prev[mark] >> 1) >> (63 - by); };
    const std::uint64_t nl = cur[0];
    for (std::size_t k = 0; k < plans_.size(); ++k) {
      const Plan& plan = plans_[k];
      std::uint64_t m = plan.anchor == Anchor::kEnd ? nl : ~std::uint64_t{0};
      if (plan.lineShift != 0) m &= back(0, plan.lineShift);
      for (const auto& [slot, by] : plan.letters) m &= back(2 + static_cast<std::size_t>(slot), by);
      for (; m != 0; m &= m - 1) {
        const char* at = p + __builtin_ctzll(m);
        // The line of letters around the anchor, if it is one.
        const char* s = at;
        const char* e = at;
        switch (plan.anchor) {
          case Anchor::kEnd:
            while (at - s <= static_cast<std::ptrdiff_t>(kMaxLine) && IsLetter(s[-1])) --s;
            if (s[-1] != '\n') continue;
            break;
          case Anchor::kLead:
            s = e = at - (plan.lead - 1);
            while (e - s <= static_cast<std::ptrdiff_t>(kMaxLine) && IsLetter(*e)) ++e;
            if (*e != '\n') continue;
            break;
          case Anchor::kInside:
            if (at < done_[k]) continue;  // a line already looked at
            while (at - s <= static_cast<std::ptrdiff_t>(kMaxLine) && IsLetter(s[-1])) --s;
            if (s[-1] != '\n') continue;
            while (e - s <= static_cast<std::ptrdiff_t>(kMaxLine) && IsLetter(*e)) ++e;
            if (*e != '\n') continue;
            done_[k] = e;
            break;
        }
        PlainLine(plan, s, static_cast<std::size_t>(e - s));
      }
    }
    for (std::uint64_t m = cur[1]; m != 0; m &= m - 1) {
      const int j = __builtin_ctzll(m);
      const char* at = p + j;
      if (at < done) continue;
      const std::uint64_t before = nl & ((std::uint64_t{1} << j) - 1);
      const char* s = before ? p + (63 - __builtin_clzll(before)) + 1 : lineStart;
      const char* e = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      OtherLine(s, static_cast<std::size_t>(e - s));
      done = e + 1;
    }
    if (nl) lineStart = p + (63 - __builtin_clzll(nl)) + 1;
  }
}

void TextLookup::Finish() {
  if (held_ > 0) {
    char* const text = buffer_.data() + kPad;
    text[held_] = '\n';  // the room after the text has space for it
    Scan(text, held_ + 1);
    held_ = 0;
  }
  // Each word once, with its best score, then best score first and
  // alphabetically.
  SortNearlySorted(matches_, [](const Match& a, const Match& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.rest != b.rest) return a.rest < b.rest;
    return a.score > b.score;
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < matches_.size(); ++i) {
    const Match& m = matches_[i];
    if (i > 0 && m.head == matches_[i - 1].head && m.rest == matches_[i - 1].rest) continue;
    if (minScore_ && m.score < *minScore_) continue;
    matches_[kept++] = m;
  }
  matches_.resize(kept);
  const bool oneScore = std::all_of(matches_.begin(), matches_.end(),
                                    [&](const Match& m) { return m.score == matches_[0].score; });
  if (!oneScore)
    std::stable_sort(matches_.begin(), matches_.end(),
                     [](const Match& a, const Match& b) { return a.score > b.score; });
}

ListEntry TextLookup::Entry(std::size_t i) const {
  const Match& m = matches_[i];
  ListEntry e;
  e.score = m.score;
  for (std::size_t k = 0; k < kMaxLine; ++k) {
    const std::uint64_t v = k < 12 ? m.head >> (55 - 5 * k) & 31 : m.rest >> (50 - 5 * (k - 12)) & 31;
    if (v == 0) break;
    e.word.push_back(static_cast<char>('A' - 1 + v));
  }
  return e;
}

std::vector<ListEntry> FindWordsInText(std::string_view text, const std::vector<std::string>& patterns,
                                       std::optional<int> minScore) {
  TextLookup lookup(patterns, minScore);
  lookup.Add(text);
  lookup.Finish();
  std::vector<ListEntry> out;
  for (std::size_t i = 0; i < lookup.Count(); ++i) out.push_back(lookup.Entry(i));
  return out;
}

}  // namespace lexigrid::filler
