// Code page 437, the PC's character set, and its Unicode glyphs.  Bytes stay bytes
// inside the programs; they become Unicode only at the edge (terminal, host file
// names, text print jobs).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The glyph a byte shows as on the PC screen.  Byte 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The byte whose glyph is `code`, if code page 437 has one.  Printable ASCII maps to
// itself; control characters below 0x20 map to themselves too, so that line ends and
// form feeds survive a round trip.
std::optional<std::uint8_t> UnicodeToCp437(char32_t code);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t code);
// CP437 bytes to UTF-8, every byte by its glyph (bytes below 0x20 and 0x7F too).
std::string Cp437ToUtf8Glyphs(std::string_view bytes);
// CP437 bytes to UTF-8 text: bytes below 0x80 pass unchanged, the others become
// their glyphs.  Used for host file names and plain-text print jobs.
std::string Cp437ToUtf8Text(std::string_view bytes);
// UTF-8 to CP437 bytes; characters without a CP437 form become '?'.  Invalid UTF-8
// bytes are taken one by one as CP437 bytes.
std::string Utf8ToCp437(std::string_view text);

}  // namespace host
