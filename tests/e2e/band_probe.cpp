// A small program for the end-to-end tests of the terminal band: it numbers the 25
// screen rows, then moves the cursor to row 25 for a prompt and back to row 1,
// waiting for a key at each step, the way a program's prompt on the last row would.
#include "common/console.h"
#include "common/ncurses_terminal.h"

int main() {
  host::NcursesTerminal terminal("band_probe");
  host::Console con(terminal);
  for (int row = 1; row <= 24; ++row) {
    con.MoveCursor(1, row);
    con.Write("row ");
    con.WriteNumber(row, 2);
  }
  con.MoveCursor(1, 1);
  con.ReadKey();
  con.MoveCursor(1, 25);
  con.Write("row 25 prompt> ");
  con.ReadKey();
  con.MoveCursor(1, 1);
  con.ReadKey();
  terminal.Shutdown();
  return 0;
}
