// Fixed regions of the screen that the full-screen commands draw in.
#pragma once

#include <cstdint>

namespace lexigrid {

struct ScreenArea {
  std::uint8_t Left = 1, Top = 1, Right = 80, Bottom = 25;  // 1-based, inclusive
  std::uint8_t PromptCol = 0, PromptRow = 0;                // the grid editor's prompt position
  std::uint8_t HighAttr = 0x0E;                             // the current attribute once opened
  std::uint8_t NormAttr = 0x03;                             // normal text in colour mode
  bool ColourOn = false;                                    // copied in by the colour toggle
};

// The normal text attribute of a full-screen display: the area's own in colour
// mode, light grey on black otherwise.
inline std::uint8_t NormalAttr(const ScreenArea& area) {
  return area.ColourOn ? area.NormAttr : 0x07;
}
inline std::uint8_t HighAttr(const ScreenArea& area) {
  return area.HighAttr;
}

}  // namespace lexigrid
