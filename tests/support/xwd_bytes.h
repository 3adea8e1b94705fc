// Word records and .Xwd file contents for tests, built from the record layout
// itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "crossword/puzzle/puzzle_state.h"

namespace lexigrid::testing {

// A word record as the editor would post it: Len from the word.
inline WordRec MakeWord(char kind, int row, int col, std::string_view word, std::string_view clue = "") {
  WordRec rec;
  rec.Kind = static_cast<std::uint8_t>(kind);
  rec.Row = static_cast<std::uint8_t>(row);
  rec.Col = static_cast<std::uint8_t>(col);
  rec.Len = static_cast<std::uint8_t>(word.size());
  rec.SetWord(word);
  rec.SetClue(clue);
  return rec;
}

// One 96-byte record: kind, column, row, length, the word and the clue as
// length-prefixed strings, and the link field.
inline std::string XwdRecord(char kind, int col, int row, int len, std::string_view word,
                             std::string_view clue, std::uint32_t next = 0) {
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
