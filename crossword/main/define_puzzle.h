// Defining a new puzzle (title, zap question, size) and renaming the current
// one (title only).
#pragma once

#include "crossword/session.h"

namespace lexigrid {

// The two modes, by their letters.
enum class DefineMode : char { kNew = 'N', kRename = 'E' };

void DefinePuzzle(Session& s, DefineMode mode);

}  // namespace lexigrid
