// What the compose screen asks of a word list: the words that fit an entry,
// whether any does, and a fill of the grid's empty cells.  The screen sees only
// this; the list, its index and the search behind it are the grid filler's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/compose/draft_grid.h"

namespace lexigrid::compose {

struct FillAnswer {
  bool filled = false;
  bool cancelled = false;
  // Row-major: the letter of every cell that was empty, kEmptyCell elsewhere.
  std::vector<std::uint8_t> letters;
  std::string reason;  // why there is no fill, as the fill command says it
};

struct FillCalls {
  std::function<bool()> cancelled;                      // polled during the search
  std::function<void(int filled, int total)> progress;  // a few times a second
};

class ComposeWords {
 public:
  virtual ~ComposeWords() = default;
  // The list's name for the status line.
  virtual const std::string& Name() const = 0;
  // The words that fit `pattern` (letters, '.' for any), best first: `count` of
  // them from the `first`; returns how many fit in all.
  virtual std::size_t Fitting(std::string_view pattern, std::size_t first, std::size_t count,
                              std::vector<std::string>& words) const = 0;
  virtual bool Fillable(std::string_view pattern) const = 0;
  // Fills every empty cell of `grid` (blocks and letters stay), or says why not.
  virtual FillAnswer Fill(const DraftGrid& grid, const FillCalls& calls) const = 0;
};

// Whether writing `word` into `entry` leaves every entry that crosses it at an
// empty cell with a word of the list that fits.
bool KeepsCrossingsFillable(const ComposeWords& words, const Composition& c, const Entry& entry,
                            std::string_view word);

}  // namespace lexigrid::compose
