/*
 * Turns the word lists into two parallel grids, one of letters and one of cell kinds that ends up
 * holding the clue numbers. Both start all black, each word that fits is laid over them with its
 * first cell marked, and a last scan replaces the marks by numbers. Across words must be laid
 * before down words, and numbering must wait for both.
 */
#include "crossword/puzzle/numbering.h"

namespace lexigrid {

bool WordInGrid(const WordRec& w, int size) {
  if (w.Len == 0) return false;
  // Both ends inside means the whole straight word is inside: at column 13 with length 4 it ends
  // at 13 + 4 - 1 = 16, too far for size 15.
  const int lastRow = w.Kind == 'A' ? w.Row : w.Row + w.Len - 1;
  const int lastCol = w.Kind == 'A' ? w.Col + w.Len - 1 : w.Col;
  return CellInGrid(w.Row, w.Col, size) && CellInGrid(lastRow, lastCol, size);
}

PuzzleGrids NumberPuzzle(const PuzzleState& state) {
  return NumberPuzzle(state, state.Size);
}

PuzzleGrids NumberPuzzle(const PuzzleState& state, int size) {
  PuzzleGrids grids;
  grids.NumberGrid.fill(kBlackSquare);
  grids.LetterGrid.fill(kBlackLetter);
  // A length beyond the word's letters takes what its field holds there, and
  // never more than the field's 23 characters.
  auto letter = [](const WordRec& w, int i) -> std::uint8_t {
    return i <= static_cast<int>(kMaxWordChars) ? w.Word[i] : 0;
  };

  for (const WordRec& w : AcrossWords(state)) {
    if (!WordInGrid(w, size)) continue;
    grids.LetterGrid[GridIndex(w.Row, w.Col)] = letter(w, 1);
    grids.NumberGrid[GridIndex(w.Row, w.Col)] = kWordStart;
    for (int i = 1; i < w.Len; ++i) {
      grids.LetterGrid[GridIndex(w.Row, w.Col + i)] = letter(w, i + 1);
      grids.NumberGrid[GridIndex(w.Row, w.Col + i)] = kLetterCell;
    }
  }
  // Down words come second, so a down letter wins where two words disagree.
  for (const WordRec& w : state.DownList) {
    if (!WordInGrid(w, size)) continue;
    grids.LetterGrid[GridIndex(w.Row, w.Col)] = letter(w, 1);
    grids.NumberGrid[GridIndex(w.Row, w.Col)] = kWordStart;
    for (int i = 1; i < w.Len; ++i) {
      const std::size_t at = GridIndex(w.Row + i, w.Col);
      grids.LetterGrid[at] = letter(w, i + 1);
      // A down word may run through the start of an across word; overwriting that mark would cost
      // the across word its number.
      if (grids.NumberGrid[at] != kWordStart) grids.NumberGrid[at] = kLetterCell;
    }
  }
  std::uint16_t number = 1;
  for (int row = 1; row <= size; ++row)
    for (int col = 1; col <= size; ++col)
      if (grids.NumberGrid[GridIndex(row, col)] == kWordStart)
        grids.NumberGrid[GridIndex(row, col)] = number++;
  return grids;
}

}  // namespace lexigrid
