#include "crossword/main/define_puzzle.h"

#include <string>

namespace lexigrid {
namespace {

constexpr int kSmallestSize = 13;
constexpr int kLargestSize = 23;

// Erases a refused entry whole and puts the cursor back behind the prompt at
// (`column`, `row`).  The echo may have wrapped onto the rows below, and wherever
// it or the line end went past the bottom the window scrolled, taking the prompt's
// row up with it; `scrolls` is the console's count from before the entry.  Every
// row from the prompt's down to the cursor's held nothing but the echo.  Should the
// prompt itself have scrolled out of the window, the entry starts again on the top
// row, which then held only echo too.
void EraseEntry(host::Console& con, int column, int& row, long scrolls) {
  const long moved = con.Scrolls() - scrolls;
  const bool promptGone = moved >= row;
  row = promptGone ? 1 : row - static_cast<int>(moved);
  for (int r = con.CursorRow(); r > row; --r) {
    con.MoveCursor(1, r);
    con.ClearToEndOfRow();
  }
  con.MoveCursor(promptGone ? 1 : column, row);
  con.ClearToEndOfRow();
  con.MoveCursor(column, row);
}

}  // namespace

void DefinePuzzle(Session& s, DefineMode mode) {
  host::Console& con = s.con;
  const WindowDef& dialog = s.screens.DialogWindow;
  std::uint8_t high = 0, normal = 0;
  bool reset = false;
  s.windows.OpenWindow(dialog);
  s.windows.SetWindowColours(dialog, 1, high, normal);

  con.SetAttr(normal);
  con.EndLine();
  con.WriteLine("  At the prompt enter new title up to 40 characters long");
  con.WriteLine("  or <Enter> to abort). Name will be truncated as needed");
  con.WriteLine("  to fit available space on subsequent screens.");
  con.EndLine();
  con.SetAttr(high);
  con.Write("  >> ");
  std::string entry = con.ReadLine().substr(0, 40);

  if (!entry.empty()) {
    s.state.Title = entry;
    s.state.TitleLength = static_cast<std::int16_t>(entry.size());
    s.state.Modified = true;
    if (mode == DefineMode::kNew) {
      con.EndLine();
      if (InYesKeys(AskYesNo(con, 'L', "  Zap the current puzzle (y|n)?"))) {
        s.state.FileName.clear();
        con.EndLine();
        con.EndLine();
        con.Write("  Current puzzle size: ");
        con.WriteNumber(s.state.Size);
        con.Write(" by ");
        con.WriteNumber(s.state.Size);
        con.Write(" - new size (");
        con.WriteNumber(kSmallestSize);
        con.Write("..");
        con.WriteNumber(kLargestSize);
        con.Write("): ");
        const int column = con.CursorColumn();
        int row = con.CursorRow();
        for (;;) {
          const long scrolls = con.Scrolls();
          long size = 0;
          if (host::ConvertNumber(con.ReadLine().substr(0, 40), size) && size >= kSmallestSize &&
              size <= kLargestSize) {
            s.state.Size = static_cast<std::int16_t>(size);
            break;
          }
          EraseEntry(con, column, row, scrolls);
        }
        reset = true;
      }
    }
  }

  s.windows.CloseWindow();
  if (reset) {
    ResetPuzzle(s.state, s.StartingUp);
    ComputeLayout(s.state);
  }
}

}  // namespace lexigrid
