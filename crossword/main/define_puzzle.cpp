#include "crossword/main/define_puzzle.h"

#include <string>

namespace lexigrid {
namespace {

constexpr int kSmallestSize = 13;
constexpr int kLargestSize = 23;

}  // namespace

void DefinePuzzle(Session& s, char mode) {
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
    if (mode == 'N') {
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
        const int column = con.CursorColumn(), row = con.CursorRow();
        for (;;) {
          long size = 0;
          if (host::ConvertNumber(con.ReadLine().substr(0, 40), size) && size >= kSmallestSize &&
              size <= kLargestSize) {
            s.state.Size = static_cast<std::int16_t>(size);
            break;
          }
          con.MoveCursor(column, row);
          con.ClearToEndOfRow();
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
