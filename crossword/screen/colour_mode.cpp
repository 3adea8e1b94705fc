/*
 * Sets or flips the single colour flag in the screen records, then copies it into the areas and
 * windows, whose own copies later choose their attributes.
 */
#include "crossword/screen/colour_mode.h"

#include "common/terminal.h"

namespace lexigrid {

void SetColourMode(ScreenRecords& screens, ScreenArea& gridArea, bool startingUp, int videoEquipment) {
  if (startingUp) {
    // Monochrome equipment leaves the flag as it was, false by default.
    if (videoEquipment != host::kEquipmentMonochrome) screens.ColourMode = true;
  } else {
    screens.ColourMode = !screens.ColourMode;
  }
  const bool on = screens.ColourMode;
  screens.FullScreenArea.ColourOn = on;
  gridArea.ColourOn = on;
  screens.MainMenuWindow.ColourOn = on;
  screens.LargeWindow.ColourOn = on;
  screens.DialogWindow.ColourOn = on;
  screens.ConfirmWindow.ColourOn = on;
}

}  // namespace lexigrid
