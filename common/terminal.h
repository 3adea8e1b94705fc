// The seam between the programs and the machine they run on.  A terminal back end
// shows the screen buffer and delivers keys as the PC BIOS would; the console is its
// only caller.  Two back ends exist: the real terminal (ncursesw) and the scripted
// one the tests drive.
#pragma once

#include <cstdint>

#include "common/screen_buffer.h"

namespace host {

// One key as the BIOS reports it: a character code, or 0 and a scan code for a key
// that has no character (cursor and function keys, Alt+letter).
struct BiosKey {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const BiosKey&, const BiosKey&) = default;
};

// Video equipment as the BIOS equipment byte gives it (bits 4 and 5).
inline constexpr int kEquipmentColour = 0;
inline constexpr int kEquipmentMonochrome = 3;

// Thrown by a back end at a key wait after a termination signal (the terminal
// closed, or the program told to end) that it was asked to hold off, so that the
// program can put its unsaved work somewhere before it ends.
struct TerminationRequested {
  int signal = 0;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows `screen` and blocks until a key arrives.
  virtual BiosKey WaitKey(const ScreenBuffer& screen) = 0;
  // True when a key can be read without waiting.  A back end may show `screen`
  // here, but no more often than about 30 times a second.
  virtual bool KeyWaiting(const ScreenBuffer& screen) = 0;
  // Shows `screen`, then sounds the bell once.
  virtual void Bell(const ScreenBuffer& screen) = 0;
  // Shows `screen`, then sleeps.
  virtual void Pause(int milliseconds, const ScreenBuffer& screen) = 0;
  // kEquipmentColour or kEquipmentMonochrome, decided once when the back end starts.
  virtual int VideoEquipment() const = 0;
  // How many rows of the screen the terminal shows at once: all 25, or on a
  // lower terminal only a band of them (at least 20).  A pager asks it before
  // every page, so that each page fits the band of a short terminal.
  virtual int ShownRows() const { return kScreenRows; }
};

}  // namespace host
