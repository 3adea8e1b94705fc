// The compose screen: one puzzle built cell by cell, with the words of a list
// that fit the current entry, fills, clues and undo, on the program's own
// screen and in its look.
#pragma once

#include <string>

#include "common/file_layer.h"
#include "common/terminal.h"
#include "crossword/compose/compose_words.h"
#include "crossword/compose/draft_document.h"
#include "crossword/compose/draft_grid.h"

namespace lexigrid::compose {

struct ComposeHost {
  host::Terminal& terminal;
  host::FileSystem& files;
  // The name the draft is saved under, for `files` (CP437); empty asks for one.
  std::string fileName;
  // The draft to compose; the grid as it was left when the screen ends.
  DraftGrid grid;
  DraftDocument document;
  // The word list; null when there is none.
  const ComposeWords* words = nullptr;
};

// Runs the screen until the user leaves it; the exit status (0).
int RunCompose(ComposeHost& host);

}  // namespace lexigrid::compose
