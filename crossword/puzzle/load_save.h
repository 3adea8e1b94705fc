// The dialog behind "Load saved puzzle from disk." and "Save current puzzle to
// disk.", and its quiet form that reloads the last puzzle at start-up.
#pragma once

#include "crossword/session.h"

namespace lexigrid {

// mode 'R' loads, 'W' saves; quiet (start-up only) loads FileName without a window.
void LoadSaveDialog(Session& s, char mode, bool quiet);

}  // namespace lexigrid
