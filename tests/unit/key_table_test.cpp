#include "common/key_table.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

std::string Describe(const std::optional<BiosKey>& key) {
  if (!key) return "nothing";
  return std::to_string(key->ch) + "/" + std::to_string(key->scan);
}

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
  for (int f = 1; f <= 10; ++f) {
    const std::string name = "KEY_F(" + std::to_string(f) + ")";
    EXPECT_EQ(Describe(TranslateKeyName(name)), Describe(BiosKey{0, static_cast<std::uint8_t>(58 + f)}))
        << name;
  }
}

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
  const struct {
    std::uint8_t ch;
    int scan;
  } singles[] = {{27, 1}, {8, 14}, {9, 15}, {13, 28}, {' ', 57}, {3, 46}, {0x82, 0}, {0xB0, 0}, {127, 0}};
  for (const auto& single : singles) EXPECT_EQ(ScanCodeOfChar(single.ch), single.scan) << int{single.ch};
}

TEST(KeyTable, EscapeAndALetterOrDigitIsAlt) {
  // The BIOS scan codes follow the rows of the keyboard.
  const struct {
    const char* row;
    int firstScan;
  } rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"1234567890", 120}};
  for (const auto& row : rows) {
    for (int i = 0; row.row[i] != '\0'; ++i) {
      const BiosKey expected{0, static_cast<std::uint8_t>(row.firstScan + i)};
      EXPECT_EQ(Describe(TranslateAltChar(static_cast<char32_t>(row.row[i]))), Describe(expected))
          << row.row[i];
    }
  }
  EXPECT_EQ(Describe(TranslateAltChar(U'X')), Describe(BiosKey{0, 45}));
  for (char32_t other : {U'[', U' ', U'\r', char32_t{27}, U'\u00E9'})
    EXPECT_EQ(TranslateAltChar(other), std::nullopt) << static_cast<long>(other);
}

}  // namespace
}  // namespace host
