// Unsaved work at a forced end: the puzzle written to a rescue file beside its
// own file (never over it), and a later start told that one is waiting.
#pragma once

#include <string>
#include <string_view>

#include "common/file_layer.h"
#include "common/settings_store.h"
#include "crossword/puzzle/puzzle_state.h"

namespace lexigrid {

// The rescue file of a puzzle file: "NAME.Xwd" gives "NAME.save.Xwd", in the
// same folder; a name without an extension gets ".save.Xwd".
std::string RescueName(std::string_view puzzlePath);

// Writes the puzzle to the rescue file of its own file (for a puzzle without a
// name, "lexigrid.save.Xwd" in the working folder), or, when that cannot be
// written, to a file of the same name in the settings folder.  Returns the
// name written, or an empty string when neither could be.
std::string WriteRescue(host::FileSystem& files, host::SettingsStore& settings, PuzzleState& state,
                        const std::string& fileFolder);

// The rescue file beside `puzzlePath` when there is one written later than the
// puzzle file itself (or the puzzle file is gone); empty otherwise.
std::string NewerRescue(host::FileSystem& files, const std::string& puzzlePath);

}  // namespace lexigrid
