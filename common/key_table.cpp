#include "common/key_table.h"

#include <array>

#include "common/cp437.h"

namespace host {
namespace {

struct NamedKey {
  std::string_view name;
  BiosKey key;
  std::uint8_t altScan;  // the scan code with Alt; 0 for none of its own
};

constexpr BiosKey Scan(int scan) {
  return BiosKey{0, static_cast<std::uint8_t>(scan)};
}
BiosKey Char(int ch) {
  const auto byte = static_cast<std::uint8_t>(ch);
  return BiosKey{byte, ScanCodeOfChar(byte)};
}

const std::array kNamedKeys = {
    NamedKey{"KEY_UP", Scan(72), 152},
    NamedKey{"KEY_DOWN", Scan(80), 160},
    NamedKey{"KEY_LEFT", Scan(75), 155},
    NamedKey{"KEY_RIGHT", Scan(77), 157},
    NamedKey{"KEY_HOME", Scan(71), 151},
    NamedKey{"KEY_END", Scan(79), 159},
    NamedKey{"KEY_PPAGE", Scan(73), 153},
    NamedKey{"KEY_NPAGE", Scan(81), 161},
    NamedKey{"KEY_IC", Scan(82), 162},
    NamedKey{"KEY_DC", Scan(83), 163},
    NamedKey{"KEY_BTAB", Scan(15), 0},  // Shift-Tab
    // The corners of the numeric keypad, where the terminal names them so; with
    // Alt the keypad's digits make up a character code instead.
    NamedKey{"KEY_A1", Scan(71), 0},
    NamedKey{"KEY_A3", Scan(73), 0},
    NamedKey{"KEY_C1", Scan(79), 0},
    NamedKey{"KEY_C3", Scan(81), 0},
    NamedKey{"KEY_F(1)", Scan(59), 104},
    NamedKey{"KEY_F(2)", Scan(60), 105},
    NamedKey{"KEY_F(3)", Scan(61), 106},
    NamedKey{"KEY_F(4)", Scan(62), 107},
    NamedKey{"KEY_F(5)", Scan(63), 108},
    NamedKey{"KEY_F(6)", Scan(64), 109},
    NamedKey{"KEY_F(7)", Scan(65), 110},
    NamedKey{"KEY_F(8)", Scan(66), 111},
    NamedKey{"KEY_F(9)", Scan(67), 112},
    NamedKey{"KEY_F(10)", Scan(68), 113},
    NamedKey{"KEY_F(11)", Scan(133), 139},
    NamedKey{"KEY_F(12)", Scan(134), 140},
    NamedKey{"KEY_ENTER", Char(13), 166},  // the keypad's Enter
    NamedKey{"KEY_BACKSPACE", Char(8), 14},
};

// The scan codes of the letter keys, A to Z, as Ctrl with a letter gives them.
constexpr std::array<std::uint8_t, 26> kLetterScans = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The keys of the main keyboard, row by row, unshifted and shifted, with the scan
// code of each row's first key and the one the BIOS gives for it with Alt: the
// digit row has codes of its own with Alt, the other rows keep theirs.
struct KeyRow {
  std::uint8_t firstScan;
  std::string_view plain;
  std::string_view shifted;
  std::uint8_t firstAltScan;
};
constexpr std::array kKeyRows = {
    KeyRow{2, "1234567890-=", "!@#$%^&*()_+", 120},
    KeyRow{16, "qwertyuiop[]", "QWERTYUIOP{}", 16},
    KeyRow{30, "asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    KeyRow{43, "\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
};

// The keys whose character is a control character, and the space bar: the
// character, its key's scan code and what Alt with the key gives.
struct ControlKey {
  std::uint8_t ch;
  std::uint8_t scan;
  BiosKey alt;
};
constexpr std::array kControlKeys = {
    ControlKey{27, 1, Scan(1)},    // Esc
    ControlKey{8, 14, Scan(14)},   // Backspace
    ControlKey{9, 15, Scan(165)},  // Tab
    ControlKey{13, 28, Scan(28)},  // Enter
    ControlKey{' ', 57, BiosKey{' ', 57}},
};

const ControlKey* FindControlKey(std::uint8_t ch) {
  for (const ControlKey& key : kControlKeys)
    if (key.ch == ch) return &key;
  return nullptr;
}

// The row of the main keyboard holding `ch` and its place in the row.
const KeyRow* FindKeyRow(char32_t ch, std::size_t& at) {
  if (ch < 0x21 || ch > 0x7E) return nullptr;
  for (const KeyRow& row : kKeyRows) {
    for (const std::string_view keys : {row.plain, row.shifted}) {
      at = keys.find(static_cast<char>(ch));
      if (at != std::string_view::npos) return &row;
    }
  }
  return nullptr;
}

}  // namespace

std::uint8_t ScanCodeOfChar(std::uint8_t ch) {
  if (const ControlKey* key = FindControlKey(ch)) return key->scan;
  // Ctrl with a letter gives the letter's own scan code.
  if (ch >= 1 && ch <= 26) return kLetterScans[ch - 1];
  std::size_t at = 0;
  if (const KeyRow* row = FindKeyRow(ch, at)) return static_cast<std::uint8_t>(row->firstScan + at);
  return 0;
}

std::optional<BiosKey> TranslateKeyName(std::string_view name) {
  for (const NamedKey& entry : kNamedKeys)
    if (entry.name == name) return entry.key;
  return std::nullopt;
}

std::optional<BiosKey> TranslateChar(char32_t ch) {
  if (ch == 127) return Char(8);
  // Ctrl-Space (and Ctrl-2) give a NUL; the BIOS reports that key as scan code 3.
  if (ch == 0) return Scan(3);
  std::optional<std::uint8_t> byte = UnicodeToCp437(ch);
  if (!byte) return std::nullopt;
  return Char(*byte);
}

std::optional<BiosKey> TranslateAltChar(char32_t ch) {
  if (ch == 127) ch = 8;  // Delete is the Backspace key, as in TranslateChar
  if (ch < 0x80) {
    if (const ControlKey* key = FindControlKey(static_cast<std::uint8_t>(ch))) return key->alt;
  }
  std::size_t at = 0;
  if (const KeyRow* row = FindKeyRow(ch, at)) return Scan(static_cast<int>(row->firstAltScan + at));
  return std::nullopt;
}

std::optional<BiosKey> TranslateAltKeyName(std::string_view name) {
  for (const NamedKey& entry : kNamedKeys)
    if (entry.name == name) return entry.altScan != 0 ? std::optional(Scan(entry.altScan)) : std::nullopt;
  return std::nullopt;
}

void KeyDecoder::TakeChar(char32_t ch) {
  if (EscapeOpen() && TakeIntoEscape(ch)) return;
  if (ch == 27) {
    state_ = State::kEsc;
    return;
  }
  if (std::optional<BiosKey> key = TranslateChar(ch)) keys_.push_back(*key);
}

void KeyDecoder::TakeNamed(std::string_view name) {
  if (state_ == State::kEsc) {
    if (std::optional<BiosKey> alt = TranslateAltKeyName(name)) {
      Settle(alt);
      return;
    }
  }
  TakeSilence();
  if (std::optional<BiosKey> key = TranslateKeyName(name)) keys_.push_back(*key);
}

void KeyDecoder::TakeSilence() {
  switch (state_) {
    case State::kIdle:
      break;
    case State::kEsc:
      Settle(TranslateChar(27));
      break;
    case State::kCsiStart:
      Settle(TranslateAltChar('['));
      break;
    case State::kSs3Start:
      Settle(TranslateAltChar('O'));
      break;
    case State::kParameters:
      Settle(std::nullopt);  // a sequence cut short goes whole
      break;
  }
}

bool KeyDecoder::TakeIntoEscape(char32_t ch) {
  if (state_ == State::kEsc) {
    if (ch == '[' || ch == 'O') {
      state_ = ch == '[' ? State::kCsiStart : State::kSs3Start;
      csi_ = ch == '[';
      return true;
    }
    std::optional<BiosKey> alt = TranslateAltChar(ch);
    Settle(alt ? alt : TranslateChar(27));
    return alt.has_value();
  }
  const bool parameter = ch >= (csi_ ? 0x20 : 0x30) && ch <= 0x3F;
  if (parameter) {
    state_ = State::kParameters;
    return true;
  }
  if (ch >= 0x40 && ch <= 0x7E) {
    Settle(std::nullopt);  // the final byte: the sequence goes whole
    return true;
  }
  // Anything else ends the sequence before it and is a key of its own.
  TakeSilence();
  return false;
}

void KeyDecoder::Settle(std::optional<BiosKey> key) {
  if (key) keys_.push_back(*key);
  state_ = State::kIdle;
}

}  // namespace host
