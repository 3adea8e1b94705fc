// What one call of the grid editor works with, shared by the screen code and the
// word operations.
#pragma once

#include <cstdint>

#include "crossword/editor/editor.h"

namespace lexigrid {

struct EditorContext {
  EditorContext(host::Console& console, CursorState& cursorState, CursorSpeed& cursorSpeed,
                const ScreenArea& screenArea, PuzzleState& puzzle)
      : con(console), cursor(cursorState), speed(cursorSpeed), area(screenArea), state(puzzle) {}

  host::Console& con;
  CursorState& cursor;
  CursorSpeed& speed;
  const ScreenArea& area;
  PuzzleState& state;

  std::int16_t CursorX = 0;  // column inside GridArea, always even
  std::int16_t CursorY = 0;  // row inside GridArea = grid row
  std::uint8_t NormalAttr = 0x07;
  std::uint8_t HighAttr = 0x0E;
  std::uint8_t LastKey = ' ';
  WordRec EntryRec;
};

// Screen building (grid_editor.cpp).
void FullRebuild(EditorContext& ed);
void GridRedraw(EditorContext& ed);
void DrawWord(EditorContext& ed, const WordRec& w);
void SelectGridArea(EditorContext& ed);
// The side panel's lines; its prompt row goes into PanelArea.
void DrawEditorPanel(EditorContext& ed);

// Word operations and symmetry guides (word_entry.cpp).
bool AskEntry(EditorContext& ed, std::uint8_t key, WordRec& rec);
std::uint8_t ReadDirectionKey(host::Console& con);
void InsertWord(EditorContext& ed);
void RuboutWord(EditorContext& ed);
void FetchWord(EditorContext& ed);
void MarkDiagonal(EditorContext& ed, const WordRec& w);
void MarkLateral(EditorContext& ed, const WordRec& w);

// The move-list screen (move_list.cpp).  True when `rec` holds the chosen word and
// the entry has left the move list; false leaves the list as it was, with rec.Kind
// 'Z' when the user quit.
bool ChooseFromMoveList(host::Console& con, const ScreenArea& area, PuzzleState& state, WordRec& rec);

}  // namespace lexigrid
