/*
 * Answers every glyph lookup from one table of 256 entries that is built at compile time. Each
 * byte first gets its ASCII look-alike, then those in the line-drawing list get a letter as well.
 * Both stay in the entry, so a caller can choose by what the terminal is able to draw.
 */
#include "common/terminal_glyphs.h"

#include <array>
#include <string_view>
#include <utility>

namespace host {
namespace {

// ASCII look-alikes of bytes 0x00-0x1F and 0x80-0xFF.
constexpr std::string_view kLowAscii = " oO*****#o#*****><|!PS_|^v><L-^v";
// One row for each high nibble from 8 to F, one column for each low nibble: 0xC4 is offset 68, the
// fifth character of the fifth row, a '-'.
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_[]~"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
// BuildTable indexes both strings by byte value, so a character too few or too many would shift
// the look-alikes after it.
static_assert(kLowAscii.size() == 32 && kHighAscii.size() == 128);

// Bytes with a line-drawing look-alike.  Double lines become single ones.
constexpr std::pair<std::uint8_t, char> kLineDrawing[] = {
    {0xB3, 'x'}, {0xBA, 'x'},                                                      // verticals
    {0xC4, 'q'}, {0xCD, 'q'},                                                      // horizontals
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},                            // top-left
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB7, 'k'}, {0xB8, 'k'},                            // top-right
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD3, 'm'}, {0xD4, 'm'},                            // bottom-left
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'},                            // bottom-right
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},                            // left tees
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},                            // right tees
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},                            // top tees
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},                            // bottom tees
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD7, 'n'}, {0xD8, 'n'},                            // crosses
    {0xB0, 'h'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xDB, '0'},                            // shades, block
    {0x04, '`'}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','}, {0x1E, '-'},  // diamond, arrows
    {0x1F, '.'}, {0x10, '+'}, {0x11, ','}, {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'},  //
    {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'}, {0xF9, '~'}, {0xFA, '~'}, {0x07, '~'},  // and the rest
};

constexpr std::array<NarrowGlyph, 256> BuildTable() {
  std::array<NarrowGlyph, 256> table{};
  for (int b = 0; b < 256; ++b) {
    // Printable ASCII stands for itself; 0x7F needs its own case because it is a control code in
    // ASCII.
    char ascii = b < 0x20    ? kLowAscii[static_cast<std::size_t>(b)]
                 : b == 0x7F ? '^'
                 : b < 0x80  ? static_cast<char>(b)
                             : kHighAscii[static_cast<std::size_t>(b - 0x80)];
    table[static_cast<std::size_t>(b)] = NarrowGlyph{0, ascii};
  }
  // Sets only the letter and leaves the ASCII character alone: 0xC4 ends as 'q' with '-', while
  // 'A' keeps 0 for its letter.
  for (const auto& [byte, letter] : kLineDrawing) table[byte].lineDrawing = letter;
  return table;
}

constexpr std::array<NarrowGlyph, 256> kTable = BuildTable();

}  // namespace

NarrowGlyph NarrowGlyphFor(std::uint8_t byte) {
  // A byte cannot exceed 255, so the index needs no check.
  return kTable[byte];
}

}  // namespace host
