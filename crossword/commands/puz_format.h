// Across Lite .puz files, version 1.3: a fixed header with four checksums, the
// solution and the player's grid, then the texts, each ended by a NUL byte, in
// ISO-8859-1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "crossword/commands/exchange_grid.h"

namespace lexigrid {

// The format's running checksum of `bytes`, starting from `sum`.
std::uint16_t PuzChecksum(std::string_view bytes, std::uint16_t sum);

// Whether the bytes carry the .puz file's mark.
bool LooksLikePuz(std::string_view bytes);

// The file of a crossword, with an empty player's grid.  False, with an error for
// each, when a text or letter has no ISO-8859-1 form or a letter is the block
// mark ".".
bool WritePuz(const ExchangePuzzle& puzzle, std::string& bytes, ExchangeReport& report);

// The crossword of a file, its clues matched to the grid's runs.  False with the
// reason when the file is cut short, its checksums are wrong, it is scrambled, or
// its clues do not match its runs.  A rebus cell holds the whole rebus, a circled
// cell is marked.  Texts are ISO-8859-1, or UTF-8 in files of version 2.
bool ReadPuz(std::string_view bytes, ExchangePuzzle& puzzle, ExchangeReport& report);

}  // namespace lexigrid
