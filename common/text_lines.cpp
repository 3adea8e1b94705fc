#include "common/text_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace host {
namespace {

constexpr char kCtrlZ = 26;

bool EndsText(char c) {
  return c == '\r' || c == '\n' || c == kCtrlZ;
}

// The first CR, LF or Ctrl-Z in [p, end), or end.  Eight bytes at a time: a word
// with no byte below 27 holds none of them, and most of a text is such words.
const char* FindStop(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (((word - kOnes * 27) & ~word & kHighs) != 0) {
      for (int i = 0; i < 8; ++i)
        if (EndsText(p[i])) return p + i;
    }
    p += 8;
  }
  while (p < end && !EndsText(*p)) ++p;
  return p;
}

}  // namespace

bool IsUtf8Text(File& file) {
  constexpr std::size_t kSize = std::size_t{1} << 16;
  std::unique_ptr<unsigned char[]> piece(new unsigned char[kSize]);
  int need = 0;                   // continuation bytes still due for the current character
  unsigned lo = 0x80, hi = 0xBF;  // the range the next continuation byte must lie in
  for (;;) {
    std::size_t got = 0;
    if (file.Read(piece.get(), kSize, got) != kDosOk) return false;
    if (got == 0) return need == 0;
    for (std::size_t i = 0; i < got; ++i) {
      const unsigned b = piece[i];
      if (need > 0) {
        if (b < lo || b > hi) return false;
        lo = 0x80;
        hi = 0xBF;
        --need;
      } else if (b < 0x80) {
        if (b == static_cast<unsigned>(kCtrlZ)) return true;
      } else if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
      } else if (b >= 0xE0 && b <= 0xEF) {
        // No overlong forms, no surrogates.
        need = 2;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
      } else if (b >= 0xF0 && b <= 0xF4) {
        // Nothing overlong, nothing past U+10FFFF.
        need = 3;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
      } else {
        return false;
      }
    }
  }
}

std::string ExpandTabs(std::string_view line) {
  std::string row;
  for (char c : line) {
    if (row.size() >= kLineLength) break;
    if (c == '\t') {
      do {
        row.push_back(' ');
      } while (row.size() % 8 != 0);
    } else {
      row.push_back(c);
    }
  }
  if (row.size() > kLineLength) row.resize(kLineLength);
  return row;
}

TextLines::TextLines(File& file, TextEncoding encoding, std::size_t pieceSize)
    : file_(file), encoding_(encoding), size_(std::max<std::size_t>(pieceSize, 1)), piece_(new char[size_]) {}

std::size_t TextLines::Keep(const char* p, std::size_t length) {
  if (encoding_ == TextEncoding::kCp437) {
    const std::size_t n = std::min(length, kLineLength - kept_);
    kept_ += n;
    return n;
  }
  // A character is its first byte and the continuation bytes (10xxxxxx) after
  // it; once a character is left out, so is everything after it.
  if (cut_) return 0;
  std::size_t i = 0;
  for (; i < length; ++i) {
    if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) {
      if (kept_ == kLineLength) {
        cut_ = true;
        break;
      }
      ++kept_;
    }
  }
  return i;
}

bool TextLines::Fill() {
  at_ = filled_ = 0;
  if (ended_) return false;
  std::size_t got = 0;
  error_ = file_.Read(piece_.get(), size_, got);
  if (error_ != kDosOk || got == 0) {
    ended_ = true;
    return false;
  }
  filled_ = got;
  return true;
}

bool TextLines::AtEnd() {
  for (;;) {
    if (at_ == filled_ && !Fill()) return true;
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (piece_[at_] == '\n') {
        ++at_;
        continue;
      }
    }
    return piece_[at_] == kCtrlZ;
  }
}

bool TextLines::Next(std::string_view& line) {
  carry_.clear();
  kept_ = 0;
  cut_ = false;
  bool any = false;  // characters of this line seen, kept or not
  for (;;) {
    if (at_ == filled_ && !Fill()) {
      line = carry_;
      return any;
    }
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (piece_[at_] == '\n') {
        ++at_;
        continue;
      }
    }
    const char* start = piece_.get() + at_;
    const char* end = piece_.get() + filled_;
    const char* stop = FindStop(start, end);
    const auto length = static_cast<std::size_t>(stop - start);
    any = any || length > 0;
    if (stop == end) {
      // The line goes on in the next piece.
      carry_.append(start, Keep(start, length));
      at_ = filled_;
      if (stop_ && stop_()) {
        ended_ = stopped_ = true;
        line = carry_;
        return any;
      }
      continue;
    }
    at_ = static_cast<std::size_t>(stop - piece_.get()) + 1;
    if (*stop == kCtrlZ) {
      // Nothing after a Ctrl-Z belongs to the text.
      ended_ = true;
      at_ = filled_;
    } else {
      skipLineFeed_ = *stop == '\r';
      any = true;
    }
    if (carry_.empty()) {
      line = std::string_view(start, Keep(start, length));
    } else {
      carry_.append(start, Keep(start, length));
      line = carry_;
    }
    return any;
  }
}

}  // namespace host
