// The start-up banner, the main menu and the quit command.
#pragma once

#include <cstdint>
#include <string_view>

#include "crossword/screen/version_label.h"
#include "crossword/session.h"

namespace lexigrid {

// Start-up, then the main loop until the quit command ends the run; returns the
// exit status.
int RunSession(Session& s);
// Shows the logo and the notice line and waits for one key.
void ShowBanner(Session& s, std::string_view label);
// Shows the main menu and returns the chosen command letter, upper case.
std::uint8_t MainMenu(Session& s);
// Asks the quit questions when the puzzle is modified; true when the program is to
// end (the settings block has then been stored and the screen cleared).
bool QuitProgram(Session& s, const ScreenArea& area);

}  // namespace lexigrid
