#include "crossword/main/main_menu.h"

namespace lexigrid {

bool QuitProgram(Session& s, const ScreenArea& area) {
  host::Console& con = s.con;
  if (s.state.Modified) {
    std::uint8_t high = 0, normal = 0;
    OpenScreenArea(con, area);
    s.windows.OpenWindow(s.screens.ConfirmWindow);
    s.windows.SetWindowColours(s.screens.ConfirmWindow, 4, high, normal);
    con.EndLine();
    con.SetAttr(high);
    if (AskYesNo(con, 'L', "  Quit without saving current puzzle (y|n)?") != 'Y') {
      s.windows.CloseWindow();
      return false;
    }
    con.EndLine();
    con.EndLine();
    if (AskYesNo(con, 'L', "  Are you sure (y|n)?") != 'Y') {
      s.windows.CloseWindow();
      return false;
    }
    con.EndLine();
  }
  s.windows.CloseWindow();
  // A block that cannot be stored is not reported: the next start simply sees the
  // block of the last quit that succeeded.
  if (s.settings.Save(EncodeStateBlock(s.state))) s.settings.SaveFolder(s.FileFolder);
  con.SetAttr(0x0F);
  con.ClearWindow();
  return true;
}

}  // namespace lexigrid
