// The grid editor and the clue editor, the two commands of the main menu that
// change the words of the puzzle.
#pragma once

#include <cstdint>

#include "common/console.h"
#include "common/file_layer.h"
#include "common/printer_device.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/screen/prompts.h"
#include "crossword/screen/screen_area.h"
#include "crossword/screen/window_stack.h"

namespace lexigrid {

// How far one arrow key moves the grid editor's cursor.  It lasts for the whole
// run: the editor opened again goes on at the speed it was left at.
struct CursorSpeed {
  std::int16_t RowStep = 1;
  std::int16_t ColStep = 2;  // area columns: one cell is two columns wide
};

// The full-screen grid editor; returns when the user presses Enter.
void EditPuzzle(host::Console& con, CursorState& cursor, CursorSpeed& speed, const ScreenArea& area,
                PuzzleState& state);

// Walks the across words, then the down words, and takes a new clue for each.
void EditClues(host::Console& con, const ScreenArea& area, PuzzleState& state);

// Shows the word lists a page at a time and offers to copy them to the printer
// or a print file.
void ShowWordLists(host::Console& con, WindowStack& windows, const WindowDef& dialog, host::FileSystem& files,
                   host::PrinterDevice& printer, const ScreenArea& area, const PuzzleState& state);

}  // namespace lexigrid
