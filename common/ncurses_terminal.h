// The real terminal: shows the screen buffer through ncursesw and terminfo, and
// reads the keys.  Only one can exist at a time, since it owns the terminal and the
// signals that must give the terminal back.
#pragma once

#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/key_table.h"
#include "common/terminal.h"
#include "common/terminal_attr.h"
#include "common/terminal_view.h"

namespace host {

// The terminal cannot be driven (an unknown terminal type, for instance).
class TerminalUnavailable : public std::runtime_error {
 public:
  explicit TerminalUnavailable(const std::string& what) : std::runtime_error(what) {}
};

class NcursesTerminal : public Terminal {
 public:
  // `program` names the program in the message a too small terminal shows.  The
  // terminal is the one on standard input and output unless `input` and `output`
  // are given.
  explicit NcursesTerminal(std::string program, std::FILE* input = nullptr, std::FILE* output = nullptr);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // Gives the terminal back as it was found; nothing after this shows or reads.
  // The destructor does the same; a second call does nothing.
  void Shutdown();
  // From now on the first SIGTERM or SIGHUP does not end the program: the next
  // key wait throws TerminationRequested instead.  A second one ends it as before.
  void DeferTermination();

  BiosKey WaitKey(const ScreenBuffer& screen) override;
  bool KeyWaiting(const ScreenBuffer& screen) override;
  void Bell(const ScreenBuffer& screen) override;
  void Pause(int milliseconds, const ScreenBuffer& screen) override;
  int VideoEquipment() const override { return equipment_; }
  int ShownRows() const override;

 private:
  class Writer;  // the terminal output, kept out of this header with ncurses

  void Show(const ScreenBuffer& screen);
  void SetCursor(bool visible);
  // Reads what the terminal has (waiting for it when `block`) into the key queue;
  // false when nothing came.
  bool ReadInput(bool block);
  // One thing ncurses read: a character, or with KEY_CODE_YES a key it decoded.
  void TakeInput(int status, unsigned code);
  // Moves the keys the decoder has finished into the queue.
  void QueueDecodedKeys();
  void Resized();

  std::string program_;
  std::unique_ptr<Writer> writer_;
  void* screen_ = nullptr;  // ncurses's SCREEN
  bool active_ = false;
  ColourDepth depth_ = ColourDepth::kNone;
  int equipment_ = kEquipmentColour;

  KeyDecoder decoder_;
  std::deque<BiosKey> keys_;
  ScreenBuffer shown_;       // what the terminal shows now
  bool shownValid_ = false;  // false: the next show draws every cell anew
  TerminalView view_;
  bool tooSmallShown_ = false;
  int cursorMode_ = -1;  // the last curs_set
  std::chrono::steady_clock::time_point lastShow_{};
  int failedReads_ = 0;
};

}  // namespace host
