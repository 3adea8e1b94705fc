#include "common/text_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

TextLines::TextLines(File& file, std::size_t pieceSize)
    : file_(file), size_(std::max<std::size_t>(pieceSize, 1)), piece_(new char[size_]) {}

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
      carry_.append(start, std::min(length, kLineLength - carry_.size()));
      at_ = filled_;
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
      line = std::string_view(start, std::min(length, kLineLength));
    } else {
      carry_.append(start, std::min(length, kLineLength - carry_.size()));
      line = carry_;
    }
    return any;
  }
}

}  // namespace host
