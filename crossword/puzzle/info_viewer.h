// The program information viewer behind the main menu's V: pages the text file
// whose path the user gave once and the settings block remembers or, without
// one, the text installed with the program.
#pragma once

#include <string_view>

#include "common/console.h"
#include "common/file_layer.h"
#include "common/text_lines.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/screen/screen_area.h"
#include "crossword/screen/window_stack.h"

namespace lexigrid {

// `installedFile` names the text installed with the program (empty for none).
// A stored InfoPath that works comes first, then the installed text, paged
// without a question and not stored; only without either is the user asked.
void ShowInfoFile(host::Console& con, WindowStack& windows, const WindowDef& window, host::FileSystem& files,
                  const ScreenArea& area, PuzzleState& state, std::string_view installedFile);

// Pages an open text file in the area, 23 lines at a stop on the whole screen
// (on a terminal lower than the screen, as many fewer as it has rows fewer).
// Returns the first read error (0 when the file was read to its end or the user
// stopped).
int PageText(host::Console& con, const ScreenArea& area, host::File& file,
             host::TextEncoding encoding = host::TextEncoding::kCp437);

}  // namespace lexigrid
