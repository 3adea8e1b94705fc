// The search that fills a grid from a word list.
//
// Every run is a variable whose domain is a bit set of the words of its length
// (see pattern_index.h); every cell crossed by two runs keeps the set of letters
// both still allow.  A change to a run's domain narrows the letters of its crossed
// cells and so the domains of the crossing runs, until nothing changes (arc
// consistency between crossing runs).  The search takes the run with the fewest
// words left for its weight (the runs that caused the most dead ends weigh most),
// tries its words with better-scored ones first and, among equal scores, those
// that leave the crossing runs the most words (give or take a little chosen by
// the seed), and restarts after a number of dead ends that grows by half at
// each restart, with the weights learned so far, so that one bad early choice
// does not sink the whole run while a run long enough to prove that there is no
// fill still comes soon.  Restarts are counted in dead ends, never in time: the
// same grid, list and seed give the same fill anywhere.
//
// A grid that has no fill is told apart by its reason: a run no word fits, two
// crossing runs whose words share no letter at their cell, a fill that exists
// only with a word used twice, or none at all after a complete search.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "crossword/filler/fill_grid.h"
#include "crossword/filler/pattern_index.h"

namespace lexigrid::filler {

struct FillProgress {
  int runsFilled = 0;  // runs with a word now
  int runsTotal = 0;
  int mostFilled = 0;  // the most runs with a word at once so far
  double seconds = 0;
};

struct FillOptions {
  std::uint64_t seed = 1;
  // Seconds of search before giving up; 0 or less: no limit.
  double timeLimitSeconds = 60;
  // No word twice in the grid (a run complete in the grid counts as used).
  bool uniqueWords = true;
  // Polled often during the search; true stops it (FillOutcome::kCancelled).
  std::function<bool()> cancelled;
  // Called about ten times a second while the search runs.
  std::function<void(const FillProgress&)> progress;
};

enum class FillOutcome {
  kFilled,
  kNoWordFits,      // `run`: no word of the list fits its letters
  kNoCommonLetter,  // `run` and `otherRun` allow no common letter at `cell`
  kRepeatedWord,    // a fill exists only with `word` used twice
  kNoFill,          // the complete search found none
  kTimeLimit,
  kCancelled,
};

struct FillResult {
  FillOutcome outcome = FillOutcome::kNoFill;
  FillGrid grid;              // the filled grid when kFilled; the input otherwise
  std::vector<GridRun> runs;  // the grid's runs (FindRuns)
  int run = -1;               // the runs the reason names, indexes into `runs`
  int otherRun = -1;
  int cell = -1;            // row * cols + col
  std::string word;         // the repeated word
  std::string message;      // the reason in words, e.g. "no fill exists for this shape and list"
  std::uint64_t steps = 0;  // words tried
  double seconds = 0;

  bool Filled() const { return outcome == FillOutcome::kFilled; }
};

// Fills every empty cell of `grid`.  Fixed letters stay; a white cell in no run
// takes an A.  Never throws for any grid of FillGrid's form.
FillResult FillGridWords(const FillGrid& grid, const PatternIndex& index, const FillOptions& options);

// What arc consistency alone tells about a grid, without searching: for a screen
// that shows which runs and cells are still possible.
struct GridAnalysis {
  FillOutcome outcome = FillOutcome::kFilled;  // kFilled: no contradiction found
  std::vector<GridRun> runs;
  std::vector<std::size_t> candidates;  // words left for each run
  std::vector<LetterMask> letters;      // letters left for each cell (0 for a block)
  int run = -1, otherRun = -1, cell = -1;
  std::string message;
};
GridAnalysis AnalyzeGrid(const FillGrid& grid, const PatternIndex& index);

}  // namespace lexigrid::filler
