// The crossword as other programs' files hold it: a grid of letter and block
// cells, the title, author and copyright, and the clues numbered in reading
// order.  The .puz and ipuz formats are read into it and written from it; it is
// made from a puzzle for export and turned into one on import.  Texts here are
// Unicode (UTF-8); the puzzle's own strings are CP437.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/puzzle/puzzle_state.h"

namespace lexigrid {

// A run of two or more white cells along a row (across) or down a column, which
// solvers' programs take for a word.  Rows and columns count from 1.
struct GridRun {
  bool across = true;
  int number = 0;
  int row = 0;
  int col = 0;
  int length = 0;
};

// The runs of a grid (`white` row-major, width x height), numbered in reading
// order the way every crossword program numbers them: a cell that starts an
// across or a down run (or both) takes the next number.  Listed by number, the
// across run before the down run of a shared number: the order of a .puz file's
// clues.
std::vector<GridRun> FindRuns(int width, int height, const std::vector<bool>& white);

struct ExchangeClue {
  GridRun run;
  std::string text;  // UTF-8
};

struct ExchangePuzzle {
  int width = 0;
  int height = 0;
  // Row-major.  A block is the empty string; a white cell holds its solution (on
  // import possibly several letters, a rebus).
  std::vector<std::string> cells;
  std::vector<bool> circled;  // row-major; empty when no cell is circled
  std::string title, author, copyright;
  std::string notes;  // the notes for the solver, which only import reads
  // By number, across before down for a shared number.
  std::vector<ExchangeClue> clues;

  const std::string& Cell(int row, int col) const {
    return cells[static_cast<std::size_t>((row - 1) * width + (col - 1))];
  }
  std::vector<bool> WhiteCells() const;
};

// What a conversion has to say: warnings, and errors that stop it.  One line
// each, without the "warning:" or "error:" in front.
struct ExchangeReport {
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
  bool Failed() const { return !errors.empty(); }
};

// The crossword of a puzzle that has passed its check.  The grid's runs must be
// exactly the puzzle's words (every word two letters or more, standing alone,
// with the same letters where words cross), as the formats know a word only as
// such a run; an error for each word or run that is not.
bool ExchangeFromPuzzle(const PuzzleState& state, ExchangePuzzle& out, ExchangeReport& report);

// The puzzle of a crossword read from a file: a square grid of 13 to 23 cells a
// side, every run of `in.clues` a word with its clue.  Title and clues are cut to
// 40 and 63 characters and a rebus keeps its first letter, each with a warning;
// a character without a CP437 form becomes "?" with a warning.  `state` must be
// fresh.
bool PuzzleFromExchange(const ExchangePuzzle& in, PuzzleState& state, ExchangeReport& report);

// Text conversions at the edge of the program.
// CP437 bytes to UTF-8, every byte as the glyph the screen shows for it.
std::string Cp437ToUnicode(std::string_view cp437);
// Splits UTF-8 into code points; false when it is not well-formed UTF-8.
bool DecodeUtf8(std::string_view text, std::u32string& codes);
std::string EncodeUtf8(std::u32string_view codes);
// ISO-8859-1 bytes to UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);
// Windows-1252 bytes as UTF-8: ISO-8859-1 but for 0x80 to 0x9F, which hold
// the quotes, dashes, bullet and the other signs Windows puts there (the five
// bytes it leaves unused stay control characters).
std::string Cp1252ToUtf8(std::string_view bytes);
// UTF-8 to ISO-8859-1; false at the first character without an ISO-8859-1 form
// (or that is no character), which `bad` then holds.
bool Utf8ToLatin1(std::string_view text, std::string& bytes, std::string& bad);

// "12 across", for messages.
std::string RunName(const GridRun& run);
// "row 3, column 5", for messages.
std::string CellName(int row, int col);

}  // namespace lexigrid
