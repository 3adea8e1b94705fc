// The dialog behind "Load saved puzzle from disk." and "Save current puzzle to
// disk.", and its quiet form that reloads the last puzzle at start-up.
#pragma once

#include "crossword/session.h"

namespace lexigrid {

// mode 'R' loads, 'W' saves; quiet (start-up only) loads FileName without a window.
void LoadSaveDialog(Session& s, char mode, bool quiet);

// The name the puzzle's own file is opened by: FileName in the folder it was
// typed in, or as it stands when it is absolute or no folder is known.
std::string PuzzlePath(const Session& s);

}  // namespace lexigrid
