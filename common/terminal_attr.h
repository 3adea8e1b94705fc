// How an IBM text attribute looks on a real terminal, by what the terminal can
// show: 16 colours, 8 colours (bright foregrounds as bold), or none at all (the way
// a monochrome adapter shows attributes).  Colours are given in the terminal's own
// (ANSI) order, 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7
// white, and 8 to 15 their bright forms.
#pragma once

#include <cstdint>

namespace host {

enum class ColourDepth { kNone, kEight, kSixteen };

struct TerminalStyle {
  int foreground = -1;  // -1 without colour
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool invisible = false;  // shown as a blank
  friend bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

// The terminal colour of IBM colour `colour` (0..15): red and blue trade places.
int AnsiColour(int colour);

// Bit 7 of the attribute is a bright background, never blinking.
TerminalStyle StyleForAttr(std::uint8_t attr, ColourDepth depth);

}  // namespace host
