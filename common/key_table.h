// Keys as the terminal reports them, turned into the keys the PC BIOS reports.  A
// key without a character comes from the terminal by name (the key names of
// ncurses, "KEY_UP", "KEY_F(1)"); a typed character comes as its Unicode code.
#pragma once

#include <cstdint>
#include <deque>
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

// Esc followed at once by `ch` is how a terminal sends Alt with the key of `ch`:
// any key of the main keyboard, shifted or not (the BIOS ignores Shift with Alt),
// and Esc, Backspace (or Delete), Tab, Enter and the space bar.  Nothing when `ch`
// is no such key (then the two are an Esc and a key of their own).
std::optional<BiosKey> TranslateAltChar(char32_t ch);

// Esc followed at once by a named key: that key with Alt; nothing when the BIOS
// gives the key no code of its own with Alt.
std::optional<BiosKey> TranslateAltKeyName(std::string_view name);

// Escape delay: how long the rest of an escape sequence may take to arrive.
inline constexpr int kEscapeDelayMs = 25;

// Turns what the terminal sends, as ncurses reads it, into BIOS keys.  ncurses
// decodes the sequences the terminal's description names; what follows an Esc
// that it left undecoded comes here:
// - Esc and then, at once, a key is that key with Alt;
// - Esc "[" (CSI, parameter bytes 0x20-0x3F, then a final byte 0x40-0x7E) or Esc
//   "O" (SS3, parameter bytes 0x30-0x3F, then a final byte) is a sequence of a key
//   this host does not know: it is consumed whole and gives nothing, also when it
//   is cut short; Esc "[" or Esc "O" alone is Alt with "[" or "O";
// - an Esc that nothing follows within the wait is Esc.
class KeyDecoder {
 public:
  // A character read from the terminal.
  void TakeChar(char32_t ch);
  // A key that ncurses decoded, by its name.
  void TakeNamed(std::string_view name);
  // Nothing more came: the read asked for by EscapeOpen timed out.
  void TakeSilence();

  // An Esc or a sequence is open: what comes at once still belongs to it, so the
  // next read should not block but wait for no more than WaitMs.
  bool EscapeOpen() const { return state_ != State::kIdle; }
  // How long that read waits: nothing right after the Esc (ncurses has waited the
  // escape delay for it already), the escape delay inside a sequence.
  int WaitMs() const { return state_ == State::kEsc ? 0 : kEscapeDelayMs; }

  // The keys decoded so far, oldest first.
  std::deque<BiosKey>& Keys() { return keys_; }

 private:
  enum class State {
    kIdle,
    kEsc,        // an Esc, nothing after it yet
    kCsiStart,   // Esc "["
    kSs3Start,   // Esc "O"
    kParameters  // a sequence with parameter bytes, waiting for its final byte
  };
  // Takes `ch` into the open escape; false when it belongs to none (the escape has
  // been settled and `ch` is a key of its own).
  bool TakeIntoEscape(char32_t ch);
  void Settle(std::optional<BiosKey> key);

  State state_ = State::kIdle;
  bool csi_ = false;  // the open sequence is CSI, not SS3
  std::deque<BiosKey> keys_;
};

}  // namespace host
