// The definition of a kind of pop-up window.
#pragma once

#include <cstdint>
#include <string>

namespace lexigrid {

struct WindowDef {
  std::uint8_t Left, Top, Right, Bottom;  // the frame, 1-based screen columns and rows
  std::uint8_t ColourTitleAttr;           // caption in colour mode; base of the highlight attribute
  std::uint8_t ColourFrameAttr;           // frame in colour mode; base of the normal attribute
  std::uint8_t MonoTitleAttr;             // caption and highlight in monochrome
  std::uint8_t MonoFrameAttr;             // frame and normal text in monochrome
  std::string Caption;                    // at most 63 characters
  bool ColourOn = false;                  // copied in by the colour toggle
};

}  // namespace lexigrid
