// What the compose screen asks of a word list: the words that fit an entry,
// whether any does, and a fill of the grid's empty cells.  The screen sees only
// this; the list, its index and the search behind it are the grid filler's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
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
  // How many words fit `pattern`, without listing them.
  virtual std::size_t CountFitting(std::string_view pattern) const = 0;
  // Fills every empty cell of `grid` (blocks and letters stay), or says why not.
  virtual FillAnswer Fill(const DraftGrid& grid, const FillCalls& calls) const = 0;
};

// The words of the grid's complete entries (a letter in every cell) but
// `except`'s: the words a fill may not use again, since no word stands twice in
// a grid.
std::set<std::string> WordsInGrid(const Composition& c, const Entry* except);

// Whether writing `word` into `entry` keeps the fill possible one step ahead:
// `word` is none of `used` (the other complete entries' words), and every entry
// that crosses it at an empty cell is left a word of the list that fits and is
// not in the grid yet (an entry the word completes must be such a word itself).
bool KeepsCrossingsFillable(const ComposeWords& words, const Composition& c, const Entry& entry,
                            std::string_view word, const std::set<std::string>& used);

}  // namespace lexigrid::compose
