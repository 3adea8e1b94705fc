#include "common/key_table.h"

#include <array>

#include "common/cp437.h"

namespace host {
namespace {

struct NamedKey {
  std::string_view name;
  BiosKey key;
};

constexpr BiosKey Scan(int scan) {
  return BiosKey{0, static_cast<std::uint8_t>(scan)};
}
BiosKey Char(int ch) {
  const auto byte = static_cast<std::uint8_t>(ch);
  return BiosKey{byte, ScanCodeOfChar(byte)};
}

const std::array kNamedKeys = {
    NamedKey{"KEY_UP", Scan(72)},
    NamedKey{"KEY_DOWN", Scan(80)},
    NamedKey{"KEY_LEFT", Scan(75)},
    NamedKey{"KEY_RIGHT", Scan(77)},
    NamedKey{"KEY_HOME", Scan(71)},
    NamedKey{"KEY_END", Scan(79)},
    NamedKey{"KEY_PPAGE", Scan(73)},
    NamedKey{"KEY_NPAGE", Scan(81)},
    NamedKey{"KEY_IC", Scan(82)},
    NamedKey{"KEY_DC", Scan(83)},
    NamedKey{"KEY_BTAB", Scan(15)},  // Shift-Tab
    // The corners of the numeric keypad, where the terminal names them so.
    NamedKey{"KEY_A1", Scan(71)},
    NamedKey{"KEY_A3", Scan(73)},
    NamedKey{"KEY_C1", Scan(79)},
    NamedKey{"KEY_C3", Scan(81)},
    NamedKey{"KEY_F(1)", Scan(59)},
    NamedKey{"KEY_F(2)", Scan(60)},
    NamedKey{"KEY_F(3)", Scan(61)},
    NamedKey{"KEY_F(4)", Scan(62)},
    NamedKey{"KEY_F(5)", Scan(63)},
    NamedKey{"KEY_F(6)", Scan(64)},
    NamedKey{"KEY_F(7)", Scan(65)},
    NamedKey{"KEY_F(8)", Scan(66)},
    NamedKey{"KEY_F(9)", Scan(67)},
    NamedKey{"KEY_F(10)", Scan(68)},
    NamedKey{"KEY_F(11)", Scan(133)},
    NamedKey{"KEY_F(12)", Scan(134)},
    NamedKey{"KEY_ENTER", Char(13)},
    NamedKey{"KEY_BACKSPACE", Char(8)},
};

// The scan codes of the letter keys, A to Z, as the BIOS gives them with Alt.
constexpr std::array<std::uint8_t, 26> kLetterScans = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The keys of the main keyboard, row by row, unshifted and shifted, with the scan
// code of each row's first key.
struct KeyRow {
  std::uint8_t firstScan;
  std::string_view plain;
  std::string_view shifted;
};
constexpr std::array kKeyRows = {
    KeyRow{2, "1234567890-=", "!@#$%^&*()_+"},
    KeyRow{16, "qwertyuiop[]", "QWERTYUIOP{}"},
    KeyRow{30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    KeyRow{43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

}  // namespace

std::uint8_t ScanCodeOfChar(std::uint8_t ch) {
  switch (ch) {
    case 27:
      return 1;  // Esc
    case 8:
      return 14;  // Backspace
    case 9:
      return 15;  // Tab
    case 13:
      return 28;  // Enter
    case ' ':
      return 57;
    default:
      break;
  }
  // Ctrl with a letter gives the letter's own scan code.
  if (ch >= 1 && ch <= 26) return kLetterScans[ch - 1];
  for (const KeyRow& row : kKeyRows) {
    for (const std::string_view keys : {row.plain, row.shifted}) {
      if (auto at = keys.find(static_cast<char>(ch)); at != std::string_view::npos)
        return static_cast<std::uint8_t>(row.firstScan + at);
    }
  }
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
  if (ch >= 'a' && ch <= 'z') return Scan(kLetterScans[ch - 'a']);
  if (ch >= 'A' && ch <= 'Z') return Scan(kLetterScans[ch - 'A']);
  // Alt with 1 to 9 gives 120 to 128, Alt-0 gives 129.
  if (ch >= '1' && ch <= '9') return Scan(static_cast<int>(120 + (ch - '1')));
  if (ch == '0') return Scan(129);
  return std::nullopt;
}

}  // namespace host
