/*
 * Plays scripted keys to a program and records what it showed. The builders append to one queue
 * and WaitKey takes from its front, so keys come out in the order they were scripted, typed ahead
 * or not. Each call that is handed a screen keeps a copy as the last one, but only WaitKey adds it
 * to the list of waits.
 */
#include "common/scripted_terminal.h"

#include "common/cp437.h"
#include "common/key_table.h"

namespace host {

std::string DumpScreen(const ScreenBuffer& screen) {
  std::string out;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      if (r == screen.cursorRow && c == screen.cursorColumn && screen.cursorVisible) {
        out += "\u2588";  // the cursor shows as a full block in the dump
        continue;
      }
      AppendUtf8(out, Cp437ToUnicode(screen.At(c, r).ch));
    }
    out += '\n';
  }
  return out;
}

ScriptedTerminal& ScriptedTerminal::Type(std::string_view text) {
  for (char c : text) Key(static_cast<std::uint8_t>(c));
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Key(std::uint8_t ch) {
  script_.push_back(Entry{BiosKey{ch, ScanCodeOfChar(ch)}, false});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Extended(std::uint8_t scan) {
  script_.push_back(Entry{BiosKey{0, scan}, false});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::TypeAhead(std::string_view text) {
  for (char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    script_.push_back(Entry{BiosKey{ch, ScanCodeOfChar(ch)}, true});
  }
  return *this;
}

BiosKey ScriptedTerminal::WaitKey(const ScreenBuffer& screen) {
  last_ = screen;
  waits_.push_back(screen);
  // Runs before the script is checked, so the callback can still add the key that this very call
  // returns.
  if (onWait) onWait(screen);
  if (script_.empty()) {
    throw ScriptExhausted("the program waits for a key after the last scripted one; the screen:\n" +
                          DumpScreen(screen));
  }
  BiosKey key = script_.front().key;
  script_.pop_front();
  return key;
}

// Looks at the front entry only: a typed-ahead key behind an ordinary one stays hidden until
// WaitKey has taken that one.
bool ScriptedTerminal::KeyWaiting(const ScreenBuffer& screen) {
  last_ = screen;
  return !script_.empty() && script_.front().typedAhead;
}

void ScriptedTerminal::Bell(const ScreenBuffer& screen) {
  last_ = screen;
  ++bells_;
}

void ScriptedTerminal::Pause(int milliseconds, const ScreenBuffer& screen) {
  last_ = screen;
  pauses_.push_back(milliseconds);
}

}  // namespace host
