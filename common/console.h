// The text console that both programs write the screen and read the keyboard
// through: a current text window, a cursor inside it and a current attribute, over
// the 80 x 25 screen buffer.  Positions are 1-based; the cursor is relative to the
// text window, as a DOS program sees it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/screen_buffer.h"
#include "common/terminal.h"

namespace host {

// Everything a pop-up window saves and gives back: the text window's corners
// (absolute, 1-based), the cursor (relative to that window) and the attribute.
struct ConsoleState {
  int left = 1, top = 1, right = kScreenColumns, bottom = kScreenRows;
  int column = 1, row = 1;
  std::uint8_t attr = 0x07;
  friend bool operator==(const ConsoleState&, const ConsoleState&) = default;
};

// The longest line ReadLine takes.
inline constexpr std::size_t kMaxLineInput = 126;

class Console {
 public:
  explicit Console(Terminal& terminal);

  ScreenBuffer& Screen() { return screen_; }
  const ScreenBuffer& Screen() const { return screen_; }
  Terminal& Device() { return terminal_; }

  // Text window.  Corners outside the screen, or a left beyond the right or a top
  // below the bottom, are ignored; a valid window puts the cursor at its top-left.
  void SelectWindow(int left, int top, int right, int bottom);
  int WindowLeft() const { return left_; }
  int WindowTop() const { return top_; }
  int WindowRight() const { return right_; }
  int WindowBottom() const { return bottom_; }
  int WindowWidth() const { return right_ - left_ + 1; }
  int WindowHeight() const { return bottom_ - top_ + 1; }

  ConsoleState State() const;
  // Window corners, then the cursor relative to them, then the attribute.
  void Restore(const ConsoleState& state);

  // Blanks in the current attribute; ClearWindow homes the cursor, ClearToEndOfRow
  // leaves it where it is.
  void ClearWindow();
  void ClearToEndOfRow();

  // A move outside the text window is ignored.
  void MoveCursor(int column, int row);
  int CursorColumn() const { return screen_.cursorColumn - (left_ - 1) + 1; }
  int CursorRow() const { return screen_.cursorRow - (top_ - 1) + 1; }

  std::uint8_t Attr() const { return attr_; }
  void SetAttr(std::uint8_t attr) { attr_ = attr; }

  // How many times the text window has scrolled up since the console was made; a
  // caller that remembered a position learns by how many rows it has moved up.
  long Scrolls() const { return scrolls_; }

  void SetCursorVisible(bool visible) { screen_.cursorVisible = visible; }
  bool CursorVisible() const { return screen_.cursorVisible; }

  // Output.  A character takes the current attribute and advances the cursor,
  // wrapping at the right edge and scrolling below the bottom; 7 rings the bell,
  // 8 moves one column left (not past the edge), 10 one row down, 13 to column 1.
  void Write(std::uint8_t ch);
  void Write(char ch) { Write(static_cast<std::uint8_t>(ch)); }
  void Write(std::string_view text);
  // Right-aligned in `width` columns; a narrower width writes the text whole.
  void Write(std::string_view text, int width);
  void WriteNumber(long value, int width = 0);
  // Carriage return and line feed.
  void EndLine();
  void WriteLine(std::string_view text) {
    Write(text);
    EndLine();
  }
  // Ends a line of a paged text: as EndLine, except right after a character
  // that filled the window's last column and so took the cursor to the next row
  // already, since a line as wide as the window takes one row, never two.
  void EndTextLine();
  // How many rows of the screen the terminal shows at once (25, or the band of a
  // shorter terminal).
  int ShownRows() const { return terminal_.ShownRows(); }

  // Input.  ReadKey waits for one character without echo; a key without a
  // character code yields 0 and then its scan code.
  std::uint8_t ReadKey();
  bool KeyWaiting();
  // One whole key with its scan code, as the BIOS keyboard service gives it; the
  // scan code still due from a key half read by ReadKey comes as that key.
  BiosKey ReadBiosKey();
  // One echoed line, ended by Enter, of at most kMaxLineInput characters.
  std::string ReadLine();

  void Pause(int milliseconds);
  void Bell() { Write(std::uint8_t{7}); }

 private:
  void Put(std::uint8_t ch);
  void LineFeed();
  void ScrollUp();
  void EraseLast(std::string& line);

  Terminal& terminal_;
  ScreenBuffer screen_;
  int left_ = 1, top_ = 1, right_ = kScreenColumns, bottom_ = kScreenRows;
  std::uint8_t attr_ = 0x07;
  long scrolls_ = 0;
  bool wrapped_ = false;  // the last character written filled a row's last column
  std::optional<std::uint8_t> pendingScan_;
  std::string previousLine_;
};

// Number entry: leading blanks, an optional sign, then decimal digits or "$" and
// hexadecimal digits, and nothing after them.  False when the text is anything
// else or the value does not fit in 32 bits.
bool ConvertNumber(std::string_view text, long& value);

}  // namespace host
