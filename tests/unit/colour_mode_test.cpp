/*
 * Checks SetColourMode through snapshots: Read gathers the ColourOn flags into one Flags value,
 * which is compared whole with kAllOn or kAllOff after a start-up call and after each of two
 * toggles.
 */
#include "crossword/screen/colour_mode.h"

#include <gtest/gtest.h>

#include <ostream>

#include "common/terminal.h"

namespace lexigrid {
namespace {

// The ColourOn of the six records that carry the mode, and of the panel area,
// which does not.
struct Flags {
  bool full, grid, mainMenu, large, dialog, confirm, panel;
  friend bool operator==(const Flags&, const Flags&) = default;
};
// The panel is a separate area that SetColourMode is never given; its flag is read to show that it
// stays off.
Flags Read(const ScreenRecords& s, const ScreenArea& grid, const ScreenArea& panel) {
  return Flags{s.FullScreenArea.ColourOn,
               grid.ColourOn,
               s.MainMenuWindow.ColourOn,
               s.LargeWindow.ColourOn,
               s.DialogWindow.ColourOn,
               s.ConfirmWindow.ColourOn,
               panel.ColourOn};
}
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; kAllOn
// prints as 111111/0.
void PrintTo(const Flags& f, std::ostream* os) {
  *os << f.full << f.grid << f.mainMenu << f.large << f.dialog << f.confirm << "/" << f.panel;
}

// The last flag, the panel, is false here too.
constexpr Flags kAllOn{true, true, true, true, true, true, false};
constexpr Flags kAllOff{false, false, false, false, false, false, false};

TEST(ColourModeTest, StartUpDecidesFromTheEquipmentAndEveryLaterCallFlips) {
  struct Case {
    int equipment;
    bool colour;  // at start-up
  } cases[] = {{host::kEquipmentColour, true}, {1, true}, {2, true}, {host::kEquipmentMonochrome, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equipment);
    ScreenRecords screens;
    ScreenArea grid, panel;
    SetColourMode(screens, grid, true, c.equipment);
    EXPECT_EQ(screens.ColourMode, c.colour);
    EXPECT_EQ(Read(screens, grid, panel), c.colour ? kAllOn : kAllOff);
    // The toggle ignores the equipment: a monochrome screen can still get colour.
    SetColourMode(screens, grid, false, c.equipment);
    EXPECT_EQ(screens.ColourMode, !c.colour);
    EXPECT_EQ(Read(screens, grid, panel), c.colour ? kAllOff : kAllOn);
    // A second toggle must return to the start-up state: monochrome goes off, on, off, and the
    // others on, off, on.
    SetColourMode(screens, grid, false, c.equipment);
    EXPECT_EQ(Read(screens, grid, panel), c.colour ? kAllOn : kAllOff);
  }
}

}  // namespace
}  // namespace lexigrid
