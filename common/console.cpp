/*
 * Keeps an in-memory screen of character cells and handles a terminal's output and keys through
 * it, and turns typed text into numbers. Text goes through Write, which acts on four control codes
 * itself and hands other bytes to Put; Put stores the cell and calls LineFeed at the right edge,
 * which scrolls when the cursor is on the window's last row. The screen buffer holds the cursor as
 * zero-based absolute positions, while the window's corners stay one-based, hence the many "- 1"
 * terms. ReadLine builds on ReadKey, Write and EraseLast, and keeps the last line entered for
 * recall.
 */
#include "common/console.h"

#include <limits>

namespace host {

Console::Console(Terminal& terminal) : terminal_(terminal) {
  for (Cell& cell : screen_.cells) cell = Cell{' ', 0x07};
}

void Console::SelectWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows) return;
  if (left > right || top > bottom) return;
  wrapped_ = false;
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  screen_.cursorColumn = left - 1;
  screen_.cursorRow = top - 1;
}

ConsoleState Console::State() const {
  return ConsoleState{left_, top_, right_, bottom_, CursorColumn(), CursorRow(), attr_};
}

// The order matters: SelectWindow homes the cursor, and MoveCursor measures from the window then
// in force.
void Console::Restore(const ConsoleState& state) {
  SelectWindow(state.left, state.top, state.right, state.bottom);
  MoveCursor(state.column, state.row);
  attr_ = state.attr;
}

void Console::ClearWindow() {
  wrapped_ = false;
  for (int r = top_ - 1; r < bottom_; ++r)
    for (int c = left_ - 1; c < right_; ++c) screen_.At(c, r) = Cell{' ', attr_};
  screen_.cursorColumn = left_ - 1;
  screen_.cursorRow = top_ - 1;
}

void Console::ClearToEndOfRow() {
  for (int c = screen_.cursorColumn; c < right_; ++c) screen_.At(c, screen_.cursorRow) = Cell{' ', attr_};
}

void Console::MoveCursor(int column, int row) {
  wrapped_ = false;
  if (column < 1 || row < 1 || column > WindowWidth() || row > WindowHeight()) return;
  // With left_ at 10, column 3 becomes buffer column 9 + 3 - 1 = 11.
  screen_.cursorColumn = left_ - 1 + column - 1;
  screen_.cursorRow = top_ - 1 + row - 1;
}

void Console::ScrollUp() {
  ++scrolls_;
  // Going from the top down, each row is read before it is overwritten. A window of one row skips
  // this loop and is just blanked below.
  for (int r = top_ - 1; r < bottom_ - 1; ++r)
    for (int c = left_ - 1; c < right_; ++c) screen_.At(c, r) = screen_.At(c, r + 1);
  for (int c = left_ - 1; c < right_; ++c) screen_.At(c, bottom_ - 1) = Cell{' ', attr_};
}

void Console::LineFeed() {
  if (screen_.cursorRow + 1 >= bottom_) {
    ScrollUp();
  } else {
    ++screen_.cursorRow;
  }
}

void Console::Put(std::uint8_t ch) {
  screen_.At(screen_.cursorColumn, screen_.cursorRow) = Cell{ch, attr_};
  if (screen_.cursorColumn + 1 >= right_) {
    screen_.cursorColumn = left_ - 1;
    LineFeed();
    // Write clears this flag before each character, so it stays set only while the latest one
    // filled the last column.
    wrapped_ = true;
  } else {
    ++screen_.cursorColumn;
  }
}

void Console::Write(std::uint8_t ch) {
  wrapped_ = false;
  switch (ch) {
    case 7:
      terminal_.Bell(screen_);
      break;
    case 8:
      if (screen_.cursorColumn > left_ - 1) --screen_.cursorColumn;
      break;
    case 10:
      LineFeed();
      break;
    case 13:
      screen_.cursorColumn = left_ - 1;
      break;
    default:
      Put(ch);
      break;
  }
}

void Console::Write(std::string_view text) {
  for (char c : text) Write(static_cast<std::uint8_t>(c));
}

void Console::Write(std::string_view text, int width) {
  // Five characters in width 8 get three blanks first; the cast to int lets the difference go
  // negative, which means no padding.
  for (int pad = width - static_cast<int>(text.size()); pad > 0; --pad) Write(' ');
  Write(text);
}

void Console::WriteNumber(long value, int width) {
  Write(std::to_string(value), width);
}

// In an 80-column window, 80 characters already leave the cursor at the start of the next row, so
// a further EndLine would add an empty row.
void Console::EndTextLine() {
  if (wrapped_) {
    wrapped_ = false;
    return;
  }
  EndLine();
}

void Console::EndLine() {
  Write(std::uint8_t{13});
  Write(std::uint8_t{10});
}

std::uint8_t Console::ReadKey() {
  if (pendingScan_) {
    std::uint8_t scan = *pendingScan_;
    pendingScan_.reset();
    return scan;
  }
  BiosKey key = terminal_.WaitKey(screen_);
  // The scan code is held here so that the next ReadKey or ReadBiosKey returns it before asking
  // the terminal for another key.
  if (key.ch == 0) pendingScan_ = key.scan;
  return key.ch;
}

BiosKey Console::ReadBiosKey() {
  if (pendingScan_) {
    BiosKey key{0, *pendingScan_};
    pendingScan_.reset();
    return key;
  }
  return terminal_.WaitKey(screen_);
}

bool Console::KeyWaiting() {
  return pendingScan_.has_value() || terminal_.KeyWaiting(screen_);
}

// Takes the last character off the line and its echo off the screen.  The echo may
// have wrapped: with the cursor at the window's left edge the character sits at the
// right edge of the row above (a backspace would stop at the edge and leave it
// there).  Once the cursor reaches the window's top-left corner the rest of the line
// has scrolled out of the window and there is no cell left to blank.
void Console::EraseLast(std::string& line) {
  // The line must not be empty; ReadLine checks this before each call.
  line.pop_back();
  int column = screen_.cursorColumn;
  int row = screen_.cursorRow;
  if (column > left_ - 1) {
    --column;
  } else if (row > top_ - 1) {
    column = right_ - 1;
    --row;
  } else {
    return;
  }
  screen_.At(column, row) = Cell{' ', attr_};
  screen_.cursorColumn = column;
  screen_.cursorRow = row;
}

std::string Console::ReadLine() {
  constexpr std::uint8_t kCtrlA = 1, kCtrlD = 4, kCtrlF = 6, kBackspace = 8, kEnter = 13, kCtrlS = 19,
                         kEsc = 27;
  std::string line;
  auto recall = [&] {
    // The line's length is also the index of the next character to recall: after "HA" is typed
    // over a previous "HELLO", the next one is the "L" at index 2.
    if (line.size() >= previousLine_.size() || line.size() >= kMaxLineInput) return false;
    char c = previousLine_[line.size()];
    line.push_back(c);
    Write(c);
    return true;
  };
  for (;;) {
    std::uint8_t key = ReadKey();
    switch (key) {
      case kBackspace:
      case kCtrlS:
        if (!line.empty()) EraseLast(line);
        break;
      case kEsc:
      case kCtrlA:
        while (!line.empty()) EraseLast(line);
        break;
      case kCtrlD:
        recall();
        break;
      case kCtrlF:
        while (recall()) {
        }
        break;
      case kEnter:
        EndLine();
        // An empty line replaces the previous one too, leaving nothing to recall.
        previousLine_ = line;
        return line;
      default:
        // The zero of a key without a character code is ignored like any control
        // character; its scan code arrives next and is taken as typed.
        if (key >= 32 && line.size() < kMaxLineInput) {
          // Control codes never enter the line, so each stored character takes one cell, as
          // EraseLast expects.
          line.push_back(static_cast<char>(key));
          Write(key);
        }
        break;
    }
  }
}

void Console::Pause(int milliseconds) {
  terminal_.Pause(milliseconds, screen_);
}

bool ConvertNumber(std::string_view text, long& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  // Blanks, a sign or "$" with no digit after them fail here, and as with every failure, value
  // keeps its old content.
  if (i == text.size()) return false;
  long long result = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    result = result * base + digit;
    // Checking after each digit keeps result far from overflowing. The limit is one above the
    // largest positive value, so that "-2147483648" gets through; the same digits without the
    // minus are refused below.
    if (result > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1) return false;
  }
  if (negative) result = -result;
  if (result > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<long>(result);
  return true;
}

}  // namespace host
