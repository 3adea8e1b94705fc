/*
 * Writes prompts and reads single keys through the console, and keeps a small record for hiding
 * and showing the cursor. Text is cut to 63 or 80 characters before it is measured or written, so
 * widths and split points refer to the shortened text. The functions share no state of their own:
 * attributes, window and cursor position stay in the console between calls.
 */
#include "crossword/screen/prompts.h"

#include <algorithm>

namespace lexigrid {
namespace {

// The terminal has one cursor shape; this stands for the two-line underline the
// PC showed, and a start line with bit 5 set means "no cursor".
constexpr std::uint16_t kUnderlineCursor = 0x0607;

void WriteIndent(host::Console& con, int indent) {
  con.Write(" ", indent);
}

}  // namespace

bool InYesNoKeys(std::uint8_t key) {
  return key == kEsc || key == 'N' || key == 'Y' || key == 'n' || key == 'y';
}

bool InYesKeys(std::uint8_t key) {
  return key == 'Y' || key == 'y';
}

void OpenScreenArea(host::Console& con, const ScreenArea& area) {
  con.SelectWindow(area.Left, area.Top, area.Right, area.Bottom);
  con.ClearWindow();
  con.SetAttr(area.HighAttr);
}

int CentreWidth(std::string_view text, int left, int right) {
  int length = static_cast<int>(std::min<std::size_t>(text.size(), 63));
  // Text of 10 characters between frame columns 11 and 70 gives (59 + 10) / 2 = 34, so it ends 34
  // cells into the interior.
  return (right - left + length) / 2;
}

void WriteSplitLine(host::Console& con, std::string_view text, std::uint8_t firstAttr,
                    std::uint8_t secondAttr, int n, int indent) {
  text = text.substr(0, 80);
  // A negative n puts all the text in secondAttr, and an n past the end puts it all in firstAttr.
  std::size_t split = n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), text.size());
  con.SetAttr(firstAttr);
  WriteIndent(con, indent);
  con.Write(text.substr(0, split));
  con.SetAttr(secondAttr);
  con.Write(text.substr(split));
  con.EndLine();
}

std::uint8_t PromptKey(host::Console& con, std::string_view text, int indent, std::uint8_t promptAttr,
                       std::uint8_t afterAttr) {
  text = text.substr(0, 63);
  con.SetAttr(promptAttr);
  WriteIndent(con, indent);
  con.Write(text);
  con.SetAttr(afterAttr);
  std::uint8_t key = con.ReadKey();
  // The prompt stays visible until a key arrives; going back to column 1 first lets the clear
  // cover the whole row.
  con.MoveCursor(1, con.CursorRow());
  con.ClearToEndOfRow();
  return key;
}

std::uint8_t AskYesNo(host::Console& con, char mode, std::string_view text) {
  text = text.substr(0, 80);
  if (mode == 'C' || mode == 'c') {
    con.Write(text, static_cast<int>(text.size() / 2) + 40);
  } else {
    con.Write(text);
  }
  std::uint8_t key;
  do {
    key = con.ReadKey();
  } while (!InYesNoKeys(key));
  return key == 'y' ? 'Y' : key == 'n' ? 'N' : key;
}

void Beep(host::Console& con, int count) {
  con.Bell();
  // The first ring is unconditional, so a count of 0 or less still sounds once.
  for (int i = 1; i < count; ++i) {
    con.Pause(50);
    con.Bell();
  }
}

void ToggleCursor(host::Console& con, CursorState& cursor) {
  if (cursor.CursorVisible) {
    // A cursor the console already had hidden is remembered as 0x2000, so the next toggle does not
    // make it visible.
    cursor.SavedCursorShape = con.CursorVisible() ? kUnderlineCursor : 0x2000;
    con.SetCursorVisible(false);
    cursor.CursorVisible = false;
  } else {
    con.SetCursorVisible((cursor.SavedCursorShape & 0x2000) == 0);
    cursor.CursorVisible = true;
  }
}

}  // namespace lexigrid
