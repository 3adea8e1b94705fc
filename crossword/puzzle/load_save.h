// The dialog behind "Load saved puzzle from disk." and "Save current puzzle to
// disk.", and the quiet reload of the last puzzle at start-up.
#pragma once

#include <string>

#include "common/console.h"
#include "common/file_layer.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/screen/window_def.h"
#include "crossword/screen/window_stack.h"

namespace lexigrid {

// What the dialog works with, handed over by the run that opens it.
struct LoadSaveContext {
  host::Console& con;
  WindowStack& windows;
  const WindowDef& dialog;
  host::FileSystem& files;
  PuzzleState& state;
  // The folder FileName was typed in; empty when none is known.
  std::string& fileFolder;
};

// The dialog's two modes, by their letters.
enum class FileMode : char { kLoad = 'R', kSave = 'W' };

void LoadSaveDialog(LoadSaveContext& ctx, FileMode mode);

// Start-up: loads FileName (in `fileFolder`) without a window.  A file that
// cannot be opened or holds no puzzle leaves FileName and Title empty.
void ReloadLastPuzzle(host::FileSystem& files, PuzzleState& state, const std::string& fileFolder);

// The name the puzzle's own file is opened by: FileName in the folder it was
// typed in, or as it stands when it is absolute or no folder is known.
std::string PuzzlePath(const PuzzleState& state, const std::string& fileFolder);

}  // namespace lexigrid
