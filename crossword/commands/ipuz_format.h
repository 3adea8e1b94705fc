// ipuz crossword files: JSON with the grid as numbers, blocks and empty cells,
// the solution, and the clues by direction as [number, text].
#pragma once

#include <string>
#include <string_view>

#include "crossword/commands/exchange_grid.h"

namespace lexigrid {

// The file of a crossword (version http://ipuz.org/v2, kind crossword#1).  False,
// with an error, when a letter is the block mark "#".
bool WriteIpuz(const ExchangePuzzle& puzzle, std::string& text, ExchangeReport& report);

// Whether the bytes are a JSON object (perhaps wrapped as "ipuz(...)"), as an
// ipuz file is; which kind of puzzle it holds is for ReadIpuz to tell.
bool LooksLikeIpuz(std::string_view bytes);

// The crossword of a file, its clues matched to the grid's runs by number.
// False with the reason when it is not an ipuz crossword, its grid or solution
// does not match its dimensions, a white cell has no letter, or its clues do not
// match its runs.
bool ReadIpuz(std::string_view bytes, ExchangePuzzle& puzzle, ExchangeReport& report);

}  // namespace lexigrid
