// Small screen services every dialog shares: screen areas, centring, a line in two
// attributes, one-key prompts, yes/no questions, the bell and the cursor toggle.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/console.h"
#include "crossword/screen/screen_area.h"

namespace lexigrid {

inline constexpr std::uint8_t kEsc = 27;

// The keys AskYesNo waits for, and the ones that mean yes.
bool InYesNoKeys(std::uint8_t key);
bool InYesKeys(std::uint8_t key);

// The text window becomes the area, is cleared with the attribute in force before
// the call, and the attribute becomes the area's HighAttr.
void OpenScreenArea(host::Console& con, const ScreenArea& area);
// The width of a right-aligned field that centres `text` between two frame columns.
int CentreWidth(std::string_view text, int left, int right);
// An indented line whose first n characters take firstAttr and the rest secondAttr.
void WriteSplitLine(host::Console& con, std::string_view text, std::uint8_t firstAttr,
                    std::uint8_t secondAttr, int n, int indent);
// Writes a prompt, waits for one key, erases the row and gives the key as read.
std::uint8_t PromptKey(host::Console& con, std::string_view text, int indent, std::uint8_t promptAttr,
                       std::uint8_t afterAttr);
// Writes the question (centred on the row for mode 'C') and waits for y, n or Esc:
// returns 'Y', 'N' or 27.
std::uint8_t AskYesNo(host::Console& con, char mode, std::string_view text);
void Beep(host::Console& con, int count);

// The text cursor's visibility, kept for the whole run.
struct CursorState {
  bool CursorVisible = true;
  std::uint16_t SavedCursorShape = 0;
};
// Hides the cursor when it shows, shows it again when hidden.
void ToggleCursor(host::Console& con, CursorState& cursor);

}  // namespace lexigrid
