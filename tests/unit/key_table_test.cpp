/*
 * Checks the translation of terminal input into pairs of a character byte and a keyboard scan
 * code, one table of inputs and expected pairs per test. The first tests call the stateless
 * translators for names, characters and their Alt forms; the last ones feed the same kinds of
 * input to a KeyDecoder, which has to decide whether an Esc starts an Alt key, a control sequence
 * or nothing more. Decode drives the decoder from a string, and Describe turns results into text,
 * so that both groups compare plain strings. In the decoder tests order matters, because what a
 * character means depends on the escape left open before it.
 */
#include "common/key_table.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

// Both numbers are printed in decimal, so the pair 0x82 and 0 reads "130/0", and a missing key
// compares as text just like a present one.
std::string Describe(const std::optional<BiosKey>& key) {
  if (!key) return "nothing";
  return std::to_string(key->ch) + "/" + std::to_string(key->scan);
}

// KEY_C3 gives the same pair as KEY_NPAGE, 0/81. Names without a key, the empty one among them,
// must give no value rather than a pair of zeros.
TEST(KeyTable, NamedKeysGiveTheirBiosCodes) {
  struct Case {
    const char* name;
    std::optional<BiosKey> key;
  } cases[] = {
      {"KEY_UP", BiosKey{0, 72}},        {"KEY_DOWN", BiosKey{0, 80}},
      {"KEY_LEFT", BiosKey{0, 75}},      {"KEY_RIGHT", BiosKey{0, 77}},
      {"KEY_HOME", BiosKey{0, 71}},      {"KEY_END", BiosKey{0, 79}},
      {"KEY_PPAGE", BiosKey{0, 73}},     {"KEY_NPAGE", BiosKey{0, 81}},
      {"KEY_IC", BiosKey{0, 82}},        {"KEY_DC", BiosKey{0, 83}},
      {"KEY_F(1)", BiosKey{0, 59}},      {"KEY_F(10)", BiosKey{0, 68}},
      {"KEY_F(11)", BiosKey{0, 133}},    {"KEY_F(12)", BiosKey{0, 134}},
      {"KEY_BACKSPACE", BiosKey{8, 14}}, {"KEY_ENTER", BiosKey{13, 28}},
      {"KEY_C3", BiosKey{0, 81}},        {"KEY_MOUSE", std::nullopt},
      {"KEY_F(13)", std::nullopt},       {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(TranslateKeyName(c.name)), Describe(c.key)) << c.name;
  // F1 to F10 have consecutive codes, 58 + 1 = 59 up to 58 + 10 = 68. F11 and F12 continue at 133
  // and 134, so the formula ends at ten and the table above covers them.
  for (int f = 1; f <= 10; ++f) {
    const std::string name = "KEY_F(" + std::to_string(f) + ")";
    EXPECT_EQ(Describe(TranslateKeyName(name)), Describe(BiosKey{0, static_cast<std::uint8_t>(58 + f)}))
        << name;
  }
}

// Control characters carry the scan code of their letter (1 gives A's 30, 26 gives Z's 44), except
// those with a key of their own: 8, 9, 13 and 27. Both 8 and 127 arrive as Backspace, 8/14.
// Accented and block characters change to their code page byte with scan code 0; characters
// outside the code page give no key.
TEST(KeyTable, TypedCharactersBecomeCodePageBytes) {
  struct Case {
    char32_t ch;
    std::optional<BiosKey> key;
  } cases[] = {
      {U'a', BiosKey{'a', 30}},      {U'Z', BiosKey{'Z', 44}},
      {U'~', BiosKey{'~', 41}},      {13, BiosKey{13, 28}},
      {9, BiosKey{9, 15}},           {27, BiosKey{27, 1}},
      {8, BiosKey{8, 14}},           {127, BiosKey{8, 14}},
      {1, BiosKey{1, 30}},  // Ctrl-A
      {26, BiosKey{26, 44}},         {0, BiosKey{0, 3}},
      {U'\u00E9', BiosKey{0x82, 0}}, {U'\u00FC', BiosKey{0x81, 0}},
      {U'\u00A3', BiosKey{0x9C, 0}}, {U'\u2591', BiosKey{0xB0, 0}},
      {U'\u20AC', std::nullopt},     {U'\u4E2D', std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Describe(TranslateChar(c.ch)), Describe(c.key)) << "U+" << std::hex << static_cast<long>(c.ch);
}

// Every key of the main keyboard gives its own scan code, shifted or not, as the
// editor's direction prompt and other readers of whole keys need.
TEST(KeyTable, CharactersCarryTheScanCodeOfTheirKey) {
  // A character's index in its row is its distance from firstScan: the backquote, at index 11 of
  // the third row, expects 30 + 11 = 41. Both strings of a row must have the same length, because
  // the loop below ends with the plain one and indexes the shifted one alongside.
  const struct {
    const char* plain;
    const char* shifted;
    int firstScan;
  } rows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 2},
      {"qwertyuiop[]", "QWERTYUIOP{}", 16},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
  };
  for (const auto& row : rows) {
    for (int i = 0; row.plain[i] != '\0'; ++i) {
      EXPECT_EQ(ScanCodeOfChar(static_cast<std::uint8_t>(row.plain[i])), row.firstScan + i) << row.plain[i];
      EXPECT_EQ(ScanCodeOfChar(static_cast<std::uint8_t>(row.shifted[i])), row.firstScan + i)
          << row.shifted[i];
    }
  }
  // The input here is a code page byte, not what the terminal sent: 127 has no scan code, although
  // TranslateChar turns a typed 127 into 8/14. Ctrl-C (3) gives C's 46.
  const struct {
    std::uint8_t ch;
    int scan;
  } singles[] = {{27, 1}, {8, 14}, {9, 15}, {13, 28}, {' ', 57}, {3, 46}, {0x82, 0}, {0xB0, 0}, {127, 0}};
  for (const auto& single : singles) EXPECT_EQ(ScanCodeOfChar(single.ch), single.scan) << int{single.ch};
}

// With Alt every key of the main keyboard gives 0 and a code of its own, whether
// Shift is down or not: the digit row 120 to 131, the others their scan codes.
TEST(KeyTable, EscapeAndAKeyOfTheMainKeyboardIsAlt) {
  // Only the first row differs from the plain scan codes: minus is at index 10 and gives 120 + 10
  // = 130, where without Alt it gives 12.
  const struct {
    const char* plain;
    const char* shifted;
    int firstAltScan;
  } rows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 120},
      {"qwertyuiop[]", "QWERTYUIOP{}", 16},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
  };
  for (const auto& row : rows) {
    for (int i = 0; row.plain[i] != '\0'; ++i) {
      const BiosKey expected{0, static_cast<std::uint8_t>(row.firstAltScan + i)};
      for (char ch : {row.plain[i], row.shifted[i]})
        EXPECT_EQ(Describe(TranslateAltChar(static_cast<char32_t>(ch))), Describe(expected)) << ch;
    }
  }
  // Tab has an Alt code of its own, 165, and not its scan code 15. The inputs without a value
  // matter to the decoder, which then reports Esc and the character as two keys.
  const struct {
    char32_t ch;
    std::optional<BiosKey> key;
  } cases[] = {
      {U'x', BiosKey{0, 45}},    {U'X', BiosKey{0, 45}},  {U'-', BiosKey{0, 130}}, {U'=', BiosKey{0, 131}},
      {U'[', BiosKey{0, 26}},    {U']', BiosKey{0, 27}},  {U';', BiosKey{0, 39}},  {U'\'', BiosKey{0, 40}},
      {U'`', BiosKey{0, 41}},    {U'\\', BiosKey{0, 43}}, {U',', BiosKey{0, 51}},  {U'.', BiosKey{0, 52}},
      {U'/', BiosKey{0, 53}},    {127, BiosKey{0, 14}},  // Backspace, as the terminal sends it
      {8, BiosKey{0, 14}},       {13, BiosKey{0, 28}},    {9, BiosKey{0, 165}},    {27, BiosKey{0, 1}},
      {U' ', BiosKey{' ', 57}},  // Alt leaves the space bar a blank
      {1, std::nullopt},         {26, std::nullopt},      {0, std::nullopt},       {U'\u00E9', std::nullopt},
      {U'\u2591', std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Describe(TranslateAltChar(c.ch)), Describe(c.key)) << static_cast<long>(c.ch);
}

// The cursor and editing keys give their plain code plus 80 (KEY_UP 72 + 80 = 152), F1 and F10
// plus 45, F11 and F12 plus 6. KEY_ENTER gives 166, while a typed carriage return with Alt gives
// 28. KEY_C3 has a plain code but no Alt code.
TEST(KeyTable, EscapeAndANamedKeyIsAlt) {
  struct Case {
    const char* name;
    std::optional<BiosKey> key;
  } cases[] = {
      {"KEY_UP", BiosKey{0, 152}},    {"KEY_DOWN", BiosKey{0, 160}},
      {"KEY_LEFT", BiosKey{0, 155}},  {"KEY_RIGHT", BiosKey{0, 157}},
      {"KEY_HOME", BiosKey{0, 151}},  {"KEY_END", BiosKey{0, 159}},
      {"KEY_PPAGE", BiosKey{0, 153}}, {"KEY_NPAGE", BiosKey{0, 161}},
      {"KEY_IC", BiosKey{0, 162}},    {"KEY_DC", BiosKey{0, 163}},
      {"KEY_F(1)", BiosKey{0, 104}},  {"KEY_F(10)", BiosKey{0, 113}},
      {"KEY_F(11)", BiosKey{0, 139}}, {"KEY_F(12)", BiosKey{0, 140}},
      {"KEY_ENTER", BiosKey{0, 166}}, {"KEY_BACKSPACE", BiosKey{0, 14}},
      {"KEY_BTAB", std::nullopt},     {"KEY_C3", std::nullopt},
      {"KEY_MOUSE", std::nullopt},    {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(TranslateAltKeyName(c.name)), Describe(c.key)) << c.name;
}

// What ncurses reads, run through the decoder: characters, named keys between
// angle brackets ("<KEY_UP>"), and an ellipsis (U+2026) where the wait for more
// ran out.  The
// result lists the keys as character/scan.
std::string Decode(std::u32string_view input) {
  KeyDecoder decoder;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == U'\u2026') {
      decoder.TakeSilence();
    } else if (input[i] == U'<' && input.find(U'>', i) != std::u32string_view::npos) {
      // A '<' with no '>' after it fails the condition above and is taken as a typed character.
      const std::size_t close = input.find(U'>', i);
      std::string name;
      for (char32_t ch : input.substr(i + 1, close - i - 1)) name.push_back(static_cast<char>(ch));
      decoder.TakeNamed(name);
      // Leaves the index on the '>', which the loop's increment then skips.
      i = close;
    } else {
      decoder.TakeChar(input[i]);
    }
  }
  // A read that waits for more is always made while an escape is open, and
  // the input ends with it timing out.
  if (decoder.EscapeOpen()) decoder.TakeSilence();
  std::string keys;
  for (const BiosKey& key : decoder.Keys()) {
    if (!keys.empty()) keys += ' ';
    keys += Describe(key);
  }
  return keys;
}

// An open sequence yields no key once it has a parameter: "[12" followed by silence disappears,
// and a carriage return that breaks it still counts as a key itself. With nothing after the "[",
// silence or a named key makes it Alt-[ instead, 0/26. A complete sequence is swallowed up to its
// final byte, so in "[29~ab" only a and b remain.
TEST(KeyDecoder, EscapesBecomeAltKeysOrVanishWhole) {
  struct Case {
    const char* what;
    std::u32string input;
    const char* keys;
  } cases[] = {
      {"typed characters", U"a\x7f\r", "97/30 8/14 13/28"},
      {"a named key", U"<KEY_UP>", "0/72"},
      {"a lone Esc after the delay", U"\x1b\u2026a", "27/1 97/30"},
      {"a lone Esc at the end", U"\x1b", "27/1"},
      {"two Escs apart", U"\x1b\u2026\x1b\u2026", "27/1 27/1"},
      {"Alt-X", U"\x1bx", "0/45"},
      {"Alt-Backspace", U"\x1b\x7f", "0/14"},
      {"Alt-Enter", U"\x1b\r", "0/28"},
      {"Alt-Tab", U"\x1b\t", "0/165"},
      {"Alt-Esc", U"\x1b\x1b", "0/1"},
      {"Alt-minus and Alt-equals", U"\x1b-\x1b=", "0/130 0/131"},
      {"Alt-semicolon, -quote, -backquote", U"\x1b;\x1b'\x1b`", "0/39 0/40 0/41"},
      {"Alt-comma, -period, -slash, -backslash", U"\x1b,\x1b.\x1b/\x1b\\", "0/51 0/52 0/53 0/43"},
      {"Alt-[ alone", U"\x1b[\u2026x", "0/26 120/45"},
      {"Alt-O alone", U"\x1bO\u2026x", "0/24 120/45"},
      {"Alt-]", U"\x1b]", "0/27"},
      {"Alt with a named key", U"\x1b<KEY_F(1)>\x1b<KEY_DC>", "0/104 0/163"},
      {"Esc and a named key without an Alt code", U"\x1b<KEY_BTAB>", "27/1 0/15"},
      {"Esc and a key ncurses cannot name", U"\x1b<KEY_MOUSE>a", "27/1 97/30"},
      {"Esc and Ctrl-A are two keys", U"\x1b\x01", "27/1 1/30"},
      {"Esc and a letter with no key", U"\x1b\u00e9", "27/1 130/0"},
      {"an unknown CSI sequence", U"\x1b[29~", ""},
      {"an unknown CSI sequence, then typing", U"\x1b[29~ab", "97/30 98/48"},
      {"CSI with parameters and intermediates", U"\x1b[?1;2 qz", "122/44"},
      {"CSI with a final byte alone", U"\x1b[Iz", "122/44"},
      {"CSI cut short", U"\x1b[12\u2026z", "122/44"},
      {"CSI broken by a control character", U"\x1b[12\rz", "13/28 122/44"},
      {"CSI broken by another Esc", U"\x1b[12\x1b[29~z", "122/44"},
      {"CSI broken by a named key", U"\x1b[1<KEY_UP>", "0/72"},
      {"Esc [ and a named key", U"\x1b[<KEY_UP>", "0/26 0/72"},
      {"an unknown SS3 sequence", U"\x1bOxz", "122/44"},
      {"SS3 with a parameter", U"\x1bO5Pz", "122/44"},
      {"SS3 does not take a blank", U"\x1bO z", "0/24 32/57 122/44"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.input), c.keys) << c.what;
}

// A single decoder goes through two escapes in a row, so this also shows that finishing the first
// leaves no state behind that affects the second.
TEST(KeyDecoder, WaitsForTheRestOnlyWhileAnEscapeIsOpen) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.EscapeOpen());
  decoder.TakeChar(27);
  EXPECT_TRUE(decoder.EscapeOpen());
  EXPECT_EQ(decoder.WaitMs(), 0);  // ncurses has waited the escape delay for this one
  decoder.TakeChar('[');
  // After "[" the input may still be Alt-[ or a longer sequence, so the decoder now asks for a
  // real wait.
  EXPECT_EQ(decoder.WaitMs(), kEscapeDelayMs);
  decoder.TakeChar('2');
  EXPECT_EQ(decoder.WaitMs(), kEscapeDelayMs);
  decoder.TakeChar('~');
  EXPECT_FALSE(decoder.EscapeOpen());
  decoder.TakeChar(27);
  decoder.TakeChar('a');
  EXPECT_FALSE(decoder.EscapeOpen());
  // The sequence ended by '~' added no key; the one counted here is Alt-A.
  EXPECT_EQ(decoder.Keys().size(), 1u);
}

}  // namespace
}  // namespace host
