/*
 * Checks how CP437 screen bytes turn into Unicode characters, or into a line-drawing letter and an
 * ASCII look-alike. The frame bytes come from the window code's own tables, so changing a table
 * entry can fail these tests just as changing a mapping can.
 */
#include "common/terminal_glyphs.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "crossword/screen/window_stack.h"

namespace host {
namespace {

TEST(FrameGlyphs, RoundTripThroughUnicode) {
  const char32_t doubleLines[8] = {U'╔', U'═', U'╗', U'║', U'║', U'╚', U'═', U'╝'};
  const char32_t singleLines[8] = {U'┌', U'─', U'┐', U'│', U'│', U'└', U'─', U'┘'};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(Cp437ToUnicode(lexigrid::DoubleFrame[i]), doubleLines[i]) << i;
    EXPECT_EQ(UnicodeToCp437(doubleLines[i]), lexigrid::DoubleFrame[i]) << i;
    EXPECT_EQ(Cp437ToUnicode(lexigrid::SingleFrame[i]), singleLines[i]) << i;
    EXPECT_EQ(UnicodeToCp437(singleLines[i]), lexigrid::SingleFrame[i]) << i;
  }
  // One way only: 0x20 is a space too, so a space cannot lead back to both bytes.
  EXPECT_EQ(Cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(Cp437ToUnicode(0xB2), U'▓');  // the banner's letter strokes
}

TEST(NarrowGlyphs, FramesUseLineDrawingInTheSameShape) {
  // Corners, edges: l k m j are the corners, q the horizontal, x the vertical line.
  const char shape[8] = {'l', 'q', 'k', 'x', 'x', 'm', 'q', 'j'};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(NarrowGlyphFor(lexigrid::DoubleFrame[i]).lineDrawing, shape[i]) << i;
    EXPECT_EQ(NarrowGlyphFor(lexigrid::SingleFrame[i]).lineDrawing, shape[i]) << i;
  }
}

TEST(NarrowGlyphs, EveryByteHasAPrintableAsciiLookAlike) {
  // An int counter, since a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int b = 0; b < 256; ++b) {
    const char ascii = NarrowGlyphFor(static_cast<std::uint8_t>(b)).ascii;
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "byte " << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(ascii, static_cast<char>(b)) << "byte " << b;
    }
  }
  // Double and single horizontals stay distinct in ASCII, 0xCD as '=' and 0xC4 as '-', though both
  // share the line-drawing letter q.
  const struct {
    std::uint8_t byte;
    char ascii;
  } cases[] = {{0x00, ' '}, {0x82, 'e'}, {0x9A, 'U'}, {0xC9, '+'}, {0xCD, '='}, {0xBA, '|'},
               {0xC4, '-'}, {0xB3, '|'}, {0xB2, '#'}, {0xFF, ' '}, {0xE1, 'B'}, {0xF8, 'o'}};
  for (const auto& c : cases) EXPECT_EQ(NarrowGlyphFor(c.byte).ascii, c.ascii) << int{c.byte};
}

}  // namespace
}  // namespace host
