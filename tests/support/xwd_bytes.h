// Building .Xwd file contents record by record, from the record layout itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexigrid::testing {

// One 96-byte record: kind, column, row, length, the word and the clue as
// length-prefixed strings, and the link field.
inline std::string XwdRecord(char kind, std::uint8_t col, std::uint8_t row, std::uint8_t len,
                             std::string_view word, std::string_view clue, std::uint32_t next = 0) {
  std::string rec(96, '\0');
  rec[0] = kind;
  rec[1] = static_cast<char>(col);
  rec[2] = static_cast<char>(row);
  rec[3] = static_cast<char>(len);
  rec[4] = static_cast<char>(word.size());
  rec.replace(5, word.size(), word);
  rec[28] = static_cast<char>(clue.size());
  rec.replace(29, clue.size(), clue);
  for (int i = 0; i < 4; ++i)
    rec[static_cast<std::size_t>(92 + i)] = static_cast<char>((next >> (8 * i)) & 0xFF);
  return rec;
}

inline std::string XwdHeader(std::uint8_t size, std::string_view title) {
  return XwdRecord('A', 0, 0, size, " ", title);
}

}  // namespace lexigrid::testing
