// The back end the tests drive: keys come from a script, one for every blocking
// read, exactly as a person types; the screen, cursor, bells and pauses are kept for
// the test to read at every point where the program waited for a key.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/terminal.h"

namespace host {

// Thrown when the program waits for a key and the script has none left.
class ScriptExhausted : public std::runtime_error {
 public:
  explicit ScriptExhausted(const std::string& what) : std::runtime_error(what) {}
};

// The screen as text, one line per row, glyphs in UTF-8 and the cursor marked.
std::string DumpScreen(const ScreenBuffer& screen);

class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(int equipment = kEquipmentColour) : equipment_(equipment) {}

  // Script building.  Every character of `text` is one key, with the scan code
  // its key has on a PC keyboard.
  ScriptedTerminal& Type(std::string_view text);
  ScriptedTerminal& Key(std::uint8_t ch);
  // A key without a character code: 0, then `scan`.
  ScriptedTerminal& Extended(std::uint8_t scan);
  // Keys that are already waiting when the program looks (the typeahead a fast
  // typist makes); only these answer KeyWaiting with true.
  ScriptedTerminal& TypeAhead(std::string_view text);

  // What happened.
  std::size_t KeysLeft() const { return script_.size(); }
  // The screen at every WaitKey, in order.
  const std::vector<ScreenBuffer>& Waits() const { return waits_; }
  const ScreenBuffer& LastScreen() const { return last_; }
  int Bells() const { return bells_; }
  const std::vector<int>& Pauses() const { return pauses_; }
  // Called at every WaitKey, before the key is taken.
  std::function<void(const ScreenBuffer&)> onWait;

  BiosKey WaitKey(const ScreenBuffer& screen) override;
  bool KeyWaiting(const ScreenBuffer& screen) override;
  void Bell(const ScreenBuffer& screen) override;
  void Pause(int milliseconds, const ScreenBuffer& screen) override;
  int VideoEquipment() const override { return equipment_; }
  int ShownRows() const override { return shownRows_; }
  // The rows a terminal of that height would show (20 to 25).
  ScriptedTerminal& ShowRows(int rows) {
    shownRows_ = rows;
    return *this;
  }

 private:
  struct Entry {
    BiosKey key;
    bool typedAhead = false;
  };
  int equipment_;
  int shownRows_ = kScreenRows;
  std::deque<Entry> script_;
  std::vector<ScreenBuffer> waits_;
  ScreenBuffer last_;
  int bells_ = 0;
  std::vector<int> pauses_;
};

}  // namespace host
