#include "common/terminal_view.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(ChooseView, ShowsTheWholeScreenABandOrNothing) {
  struct Case {
    int columns, rows, cursorRow, previousTop;
    TerminalView view;
  } cases[] = {
      {80, 25, 24, 0, {true, 0, 25}},
      {132, 50, 24, 3, {true, 0, 25}},  // larger: the top-left corner
      {79, 25, 0, 0, {false, 0, 0}},
      {80, 19, 0, 0, {false, 0, 0}},
      {72, 24, 0, 0, {false, 0, 0}},
      // 80 x 24: everything but row 25 fits without moving.
      {80, 24, 0, 0, {true, 0, 24}},
      {80, 24, 23, 0, {true, 0, 24}},
      // A prompt on row 25 moves the band down by one, and it stays there
      // while the cursor is inside it, then follows the cursor back up.
      {80, 24, 24, 0, {true, 1, 24}},
      {80, 24, 10, 1, {true, 1, 24}},
      {80, 24, 0, 1, {true, 0, 24}},
      // 80 x 20: the band moves only as far as the cursor needs.
      {80, 20, 22, 0, {true, 3, 20}},
      {80, 20, 24, 3, {true, 5, 20}},
      {80, 20, 4, 5, {true, 4, 20}},
      {80, 20, 5, 5, {true, 5, 20}},
      // A band left from a lower terminal never reaches below row 25.
      {80, 24, 24, 5, {true, 1, 24}},
      {80, 22, 30, 0, {true, 3, 22}},
  };
  for (const Case& c : cases) {
    const TerminalView view = ChooseView(c.columns, c.rows, c.cursorRow, c.previousTop);
    EXPECT_EQ(view, c.view) << c.columns << " x " << c.rows << ", cursor row " << c.cursorRow << ", top was "
                            << c.previousTop << ": got fits " << view.fits << " top " << view.top << " rows "
                            << view.rows;
  }
}

TEST(TooSmallMessage, NamesTheProgramAndBothSizes) {
  struct Case {
    int columns, rows;
    const char* message;
  } cases[] = {
      {72, 24, "Lexigrid needs a terminal of at least 80 x 20 (this one is 72 x 24)"},
      {80, 18, "Lexigrid needs a terminal of at least 80 x 20 (this one is 80 x 18)"},
      // Narrower than the whole line: both sizes stay in sight.
      {60, 20, "Lexigrid needs 80 x 20, not 60 x 20"},
      {30, 10, "Needs 80 x 20, not 30 x 10"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TooSmallMessage("Lexigrid", c.columns, c.rows), c.message) << c.columns;
}

}  // namespace
}  // namespace host
