// What the importers of other programs' crossword files must hold to, whatever
// the bytes: a refusal gives its reason; a crossword read is consistent (cells
// for the whole grid, clues on runs inside it, texts in UTF-8); a puzzle made
// of it fits the grid and saves and loads as any other; and exporting that
// puzzle and importing the file again gives the same puzzle.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "crossword/commands/exchange_grid.h"
#include "crossword/output/output.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_state.h"

namespace fuzz_import {

using lexigrid::ExchangePuzzle;
using lexigrid::ExchangeReport;
using lexigrid::PuzzleState;

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "import fuzz target: %s\n", what);
  std::abort();
}

inline bool Utf8(std::string_view text) {
  std::u32string codes;
  return lexigrid::DecodeUtf8(text, codes);
}

inline void CheckCrossword(const ExchangePuzzle& p) {
  if (p.width < 0 || p.height < 0) Fail("a negative size");
  const auto cells = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
  if (p.cells.size() != cells) Fail("cells that do not fill the grid");
  if (!p.circled.empty() && p.circled.size() != cells) Fail("circles that do not fit the grid");
  for (const std::string& cell : p.cells)
    if (!Utf8(cell)) Fail("a cell that is not UTF-8");
  if (!Utf8(p.title) || !Utf8(p.author) || !Utf8(p.copyright)) Fail("a text that is not UTF-8");
  for (const lexigrid::ExchangeClue& clue : p.clues) {
    const lexigrid::GridRun& run = clue.run;
    const int lastRow = run.across ? run.row : run.row + run.length - 1;
    const int lastCol = run.across ? run.col + run.length - 1 : run.col;
    if (run.length < 2 || run.row < 1 || run.col < 1 || lastRow > p.height || lastCol > p.width)
      Fail("a clue on a run outside the grid");
    for (int i = 0; i < run.length; ++i) {
      const int row = run.across ? run.row : run.row + i;
      const int col = run.across ? run.col + i : run.col;
      if (p.Cell(row, col).empty()) Fail("a clue on a run through a block");
    }
    if (!Utf8(clue.text)) Fail("a clue that is not UTF-8");
  }
}

// The puzzle a crossword becomes, checked as a puzzle; false when it did not
// become one.
inline bool ImportedPuzzle(const ExchangePuzzle& crossword, PuzzleState& state, std::string& xwd) {
  ExchangeReport report;
  if (!lexigrid::PuzzleFromExchange(crossword, state, report)) {
    if (report.errors.empty()) Fail("a crossword refused without a reason");
    return false;
  }
  if (state.Size < 13 || state.Size > 23) Fail("an imported size outside 13..23");
  if (state.Title.size() > lexigrid::kMaxTitleChars) Fail("an imported title longer than its field");
  for (const lexigrid::WordRec& w : state.AcrossList)
    if (w.Col != 0 && !lexigrid::WordInGrid(w, state.Size)) Fail("an imported across word outside the grid");
  for (const lexigrid::WordRec& w : state.DownList)
    if (!lexigrid::WordInGrid(w, state.Size)) Fail("an imported down word outside the grid");

  xwd = lexigrid::PuzzleToBytes(state);
  PuzzleState reloaded;
  if (!lexigrid::PuzzleFromBytes(xwd, reloaded).Loaded()) Fail("an imported puzzle does not load");
  if (lexigrid::PuzzleToBytes(reloaded) != xwd) Fail("an imported puzzle changes when saved again");
  lexigrid::PrepareGrids(state);
  lexigrid::ClueListBytes(state);
  return true;
}

// Runs a reader over the bytes and everything after it.  `write` and `read`
// are the format's writer and reader.
template <typename Read, typename Write>
void CheckImport(std::string_view bytes, Read read, Write write) {
  ExchangePuzzle crossword;
  ExchangeReport report;
  if (!read(bytes, crossword, report)) {
    if (report.errors.empty()) Fail("a file refused without a reason");
    return;
  }
  CheckCrossword(crossword);
  PuzzleState state;
  std::string xwd;
  if (!ImportedPuzzle(crossword, state, xwd)) return;

  // Exported again (where the puzzle's words are all the grid's runs and every
  // text fits the format), the file imports as the same puzzle.
  ExchangePuzzle exported;
  ExchangeReport exportReport;
  if (!lexigrid::ExchangeFromPuzzle(state, exported, exportReport)) return;
  std::string file;
  if (!write(exported, file, exportReport)) return;
  ExchangePuzzle again;
  ExchangeReport againReport;
  if (!read(file, again, againReport)) Fail("an exported file does not read back");
  CheckCrossword(again);
  PuzzleState second;
  std::string secondXwd;
  if (!ImportedPuzzle(again, second, secondXwd)) Fail("an exported file does not import back");
  if (secondXwd != xwd) Fail("an exported file imports as another puzzle");
}

}  // namespace fuzz_import
