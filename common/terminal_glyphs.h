// What a code page 437 byte shows as on a terminal that cannot show Unicode (a
// locale that is not UTF-8): a character of the terminal's line-drawing set where
// one looks alike, else an ASCII look-alike.  Every byte keeps one cell, so the
// layout stays.
#pragma once

#include <cstdint>

namespace host {

struct NarrowGlyph {
  // The VT100 line-drawing character (the letter that names it in the terminal's
  // alternate character set, 'q' for a horizontal line), or 0 when none looks alike.
  char lineDrawing = 0;
  // A printable ASCII character, for a terminal without line drawing too.
  char ascii = ' ';
};

NarrowGlyph NarrowGlyphFor(std::uint8_t byte);

}  // namespace host
