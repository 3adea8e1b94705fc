#include "common/terminal_attr.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(AnsiColour, SwapsRedAndBlueOfEveryIbmColour) {
  // IBM: black, blue, green, cyan, red, magenta, brown, grey, then the bright ones.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(AnsiColour(colour), expected[colour]) << colour;
}

TEST(StyleForAttr, MapsAttributesByWhatTheTerminalCanShow) {
  struct Case {
    std::uint8_t attr;
    ColourDepth depth;
    TerminalStyle style;
  } cases[] = {
      // Sixteen colours: bright foregrounds and (bit 7) bright backgrounds as colours.
      {0x07, ColourDepth::kSixteen, {7, 0, false, false, false}},
      {0x1F, ColourDepth::kSixteen, {15, 4, false, false, false}},  // bright white on blue
      {0x4F, ColourDepth::kSixteen, {15, 1, false, false, false}},  // bright white on red
      {0x0E, ColourDepth::kSixteen, {11, 0, false, false, false}},  // yellow
      {0x03, ColourDepth::kSixteen, {6, 0, false, false, false}},   // cyan
      {0x70, ColourDepth::kSixteen, {0, 7, false, false, false}},   // black on grey
      {0xC1, ColourDepth::kSixteen, {4, 9, false, false, false}},   // blue on bright red, no blink
      {0x00, ColourDepth::kSixteen, {0, 0, false, false, false}},   // black on black
      // Eight colours: a bright foreground is bold, a bright background is lost.
      {0x1F, ColourDepth::kEight, {7, 4, true, false, false}},
      {0x0E, ColourDepth::kEight, {3, 0, true, false, false}},
      {0xC1, ColourDepth::kEight, {4, 1, false, false, false}},
      {0x17, ColourDepth::kEight, {7, 4, false, false, false}},
      // No colour: as a monochrome adapter shows them.
      {0x07, ColourDepth::kNone, {-1, -1, false, false, false}},
      {0x0F, ColourDepth::kNone, {-1, -1, true, false, false}},
      {0x0E, ColourDepth::kNone, {-1, -1, true, false, false}},
      {0x1F, ColourDepth::kNone, {-1, -1, true, false, false}},
      {0x17, ColourDepth::kNone, {-1, -1, false, false, false}},
      {0x40, ColourDepth::kNone, {-1, -1, false, false, false}},
      {0x70, ColourDepth::kNone, {-1, -1, false, true, false}},
      {0xF0, ColourDepth::kNone, {-1, -1, false, true, false}},
      {0x00, ColourDepth::kNone, {-1, -1, false, false, true}},
      {0x08, ColourDepth::kNone, {-1, -1, false, false, true}},
  };
  for (const Case& c : cases) {
    const TerminalStyle style = StyleForAttr(c.attr, c.depth);
    EXPECT_EQ(style, c.style) << "attribute 0x" << std::hex << int{c.attr} << " at depth "
                              << static_cast<int>(c.depth) << ": got " << std::dec << style.foreground << "/"
                              << style.background << " bold " << style.bold << " reverse " << style.reverse
                              << " invisible " << style.invisible;
  }
}

}  // namespace
}  // namespace host
