// The stack of framed pop-up windows.  Opening a window saves the cells under its
// frame, draws the frame with its caption and makes the interior the console's text
// window; closing it puts the cells and the console state back.  The window on top
// has a double-line frame, the one just below it a single-line frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "crossword/screen/window_def.h"

namespace lexigrid {

// Top-left corner, top edge, top-right corner, left edge, right edge, bottom-left
// corner, bottom edge, bottom-right corner.
using FrameSet = std::array<std::uint8_t, 8>;
inline constexpr FrameSet DoubleFrame = {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC};
inline constexpr FrameSet SingleFrame = {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9};

// Direct writes to the screen, bypassing the console's cursor and attribute.  x and
// y are relative to the console's current text window; whatever falls outside it is
// left out, and nothing wraps.
void FastWrite(host::Console& con, int x, int y, std::string_view text, std::uint8_t attr);
void FastFill(host::Console& con, int x, int y, int count, std::uint8_t ch, std::uint8_t attr);
void FillWindow(host::Console& con, std::uint8_t ch, std::uint8_t attr);
// The cells of the current text window, row by row, character then attribute.
int RegionSize(const host::Console& con);
void SaveRegion(const host::Console& con, std::vector<std::uint8_t>& buffer);
void RestoreRegion(host::Console& con, const std::vector<std::uint8_t>& buffer);

class WindowStack {
 public:
  explicit WindowStack(host::Console& con) : con_(con) {}
  WindowStack(const WindowStack&) = delete;
  WindowStack& operator=(const WindowStack&) = delete;

  void InitWindows() { nodes_.clear(); }
  void OpenWindow(const WindowDef& def);
  // Does nothing when no window is open.
  void CloseWindow();
  // Paints the interior of the window just opened with `def` and gives the
  // highlight and normal text attributes of its dialog.
  void SetWindowColours(const WindowDef& def, std::uint8_t background, std::uint8_t& highAttr,
                        std::uint8_t& normAttr);
  // Draws a frame around the current text window, then shrinks the window to its
  // interior.
  void DrawFrame(std::string_view caption, const FrameSet& frame, std::uint8_t titleAttr,
                 std::uint8_t frameAttr);
  void RedrawTopFrame(bool active);

  bool Empty() const { return nodes_.empty(); }
  std::size_t Depth() const { return nodes_.size(); }

 private:
  struct WindowNode {
    host::ConsoleState Saved;  // the console as it was before the window opened
    std::string TitleCopy;
    std::uint8_t TitleAttr = 0;
    std::uint8_t FrameAttr = 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // the frame rectangle
    std::vector<std::uint8_t> Under;               // the cells under the frame rectangle
  };

  host::Console& con_;
  std::vector<WindowNode> nodes_;  // the top window last
};

}  // namespace lexigrid
