// The JSON of an ipuz file, read the one way every reader of ipuz files here
// shares: the exchange commands, the filler's shapes and compose's drafts.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace lexigrid::filler {

// How deep an ipuz file's arrays and objects may nest; a crossword needs a
// handful of levels.  Deeper input is refused before it is parsed, since
// writing such a value out again (or walking it) recurses once a level.
constexpr int kMostIpuzNesting = 64;

// The JSON text of a file: without a byte order mark, surrounding blanks and
// the "ipuz(...)" wrapper some files come in.
std::string_view IpuzJsonText(std::string_view bytes);

// Whether the text's arrays and objects nest no deeper than kMostIpuzNesting,
// counted without recursion (strings skipped, escapes and all).
bool IpuzNestsWithinBounds(std::string_view text);

// The file's JSON object; a discarded value when the text is no JSON object or
// nests deeper than kMostIpuzNesting.
nlohmann::json ParseIpuzJson(std::string_view bytes);

}  // namespace lexigrid::filler
