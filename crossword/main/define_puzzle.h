// Defining a new puzzle (mode 'N': title, zap question, size) and renaming the
// current one (any other mode: title only).
#pragma once

#include "crossword/session.h"

namespace lexigrid {

void DefinePuzzle(Session& s, char mode);

}  // namespace lexigrid
