// The program's fixed window definitions and the full-screen area, and the colour
// mode they all carry a copy of.
#pragma once

#include "crossword/screen/screen_area.h"
#include "crossword/screen/window_def.h"

namespace lexigrid {

struct ScreenRecords {
  WindowDef MainMenuWindow{22, 2, 59, 24, 0x0F, 0x07, 0x0F, 0x07, " Lexigrid Main Menu ", false};
  WindowDef LargeWindow{6, 5, 75, 21, 0x0F, 0x07, 0x0F, 0x07, " Lexigrid ", false};
  WindowDef DialogWindow{11, 7, 70, 19, 0x0F, 0x07, 0x0F, 0x07, " Lexigrid ", false};
  WindowDef ConfirmWindow{9, 10, 72, 16, 0x0F, 0x07, 0x0F, 0x07, " Lexigrid ", false};
  ScreenArea FullScreenArea{1, 1, 80, 25, 0, 0, 0x0E, 0x03, false};
  bool ColourMode = false;
};

// At start-up (startingUp true) colour is chosen unless the video equipment says
// monochrome (3); afterwards every call flips the mode.  Either way the mode is then
// copied into the full-screen area, the grid area and the four windows.
void SetColourMode(ScreenRecords& screens, ScreenArea& gridArea, bool startingUp, int videoEquipment);

}  // namespace lexigrid
