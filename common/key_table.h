// Keys as the terminal reports them, turned into the keys the PC BIOS reports.  A
// key without a character comes from the terminal by name (the key names of
// ncurses, "KEY_UP", "KEY_F(1)"); a typed character comes as its Unicode code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/terminal.h"

namespace host {

// The scan code the PC keyboard (US layout) gives with a character, shifted or
// not, and with Ctrl for the control characters; 0 for a character that has no key
// of its own.  A terminal cannot tell the numeric keypad from the main keys, so
// the main keys' codes stand for both.
std::uint8_t ScanCodeOfChar(std::uint8_t ch);

// The BIOS key of a named key; nothing for a key the PC keyboard does not have.
std::optional<BiosKey> TranslateKeyName(std::string_view name);

// The BIOS key of a typed character: Delete (127) is Backspace, other characters
// their code page 437 byte; nothing when code page 437 lacks the character.
std::optional<BiosKey> TranslateChar(char32_t ch);

// Esc followed at once by `ch` is how a terminal sends Alt with a letter or digit;
// nothing when `ch` is no such key (then the two are an Esc and a key of their own).
std::optional<BiosKey> TranslateAltChar(char32_t ch);

}  // namespace host
