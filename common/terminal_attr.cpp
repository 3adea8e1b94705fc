#include "common/terminal_attr.h"

namespace host {

int AnsiColour(int colour) {
  // IBM order is blue, green, red in bits 0 to 2; the terminal's is red, green, blue.
  return (colour & 0x0A) | ((colour & 1) << 2) | ((colour & 4) >> 2);
}

TerminalStyle StyleForAttr(std::uint8_t attr, ColourDepth depth) {
  const int fore = attr & 0x0F;
  const int back = (attr >> 4) & 0x0F;
  TerminalStyle style;
  switch (depth) {
    case ColourDepth::kSixteen:
      style.foreground = AnsiColour(fore);
      style.background = AnsiColour(back);
      break;
    case ColourDepth::kEight:
      style.foreground = AnsiColour(fore & 7);
      style.background = AnsiColour(back & 7);
      style.bold = (fore & 8) != 0;
      break;
    case ColourDepth::kNone:
      // A monochrome adapter knows three looks: nothing (black on black), inverse
      // (black on light grey) and normal text, the last two bright when the
      // foreground's intensity bit is set.  Other colours count as normal text.
      if ((fore & 7) == 0 && (back & 7) == 0) {
        style.invisible = true;
      } else if ((fore & 7) == 0 && (back & 7) == 7) {
        style.reverse = true;
      } else {
        style.bold = (fore & 8) != 0;
      }
      break;
  }
  return style;
}

}  // namespace host
