/*
 * Cuts a file's bytes down to its JSON text, measures the nesting in one flat scan and only then
 * hands the text to the parser, which reports bad input by a discarded value rather than an
 * exception. The text stays a view into the caller's bytes.
 */
#include "crossword/filler/ipuz_json.h"

namespace lexigrid::filler {

std::string_view IpuzJsonText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!bytes.empty() && blank(bytes.front())) bytes.remove_prefix(1);
  while (!bytes.empty() && blank(bytes.back())) bytes.remove_suffix(1);
  // The 6 bytes dropped are the five of the opening and the closing bracket: "ipuz({})" has 8
  // bytes and leaves "{}".
  if (bytes.substr(0, 5) == "ipuz(" && !bytes.empty() && bytes.back() == ')')
    bytes = bytes.substr(5, bytes.size() - 6);
  return bytes;
}

bool IpuzNestsWithinBounds(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // The escaped character is stepped over, or the quote in \" would end the string too
        // early.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The 64th level still passes; the 65th opening bracket ends the scan.
      if (++depth > kMostIpuzNesting) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

nlohmann::json ParseIpuzJson(std::string_view bytes) {
  const std::string_view text = IpuzJsonText(bytes);
  if (text.empty() || text.front() != '{' || !IpuzNestsWithinBounds(text))
    return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace lexigrid::filler
