// The printer/format selection screen behind the main menu's M.

#include "crossword/output/output.h"

namespace lexigrid {

// Stores the choice as a number in state.Printer, which BlankBytes and the grid characters depend
// on the next time a blank is drawn.
void SelectPrinter(host::Console& con, WindowStack& windows, const WindowDef& window, PuzzleState& state) {
  std::uint8_t high = 0, normal = 0;
  windows.OpenWindow(window);
  windows.SetWindowColours(window, 1, high, normal);

  con.SetAttr(normal);
  con.EndLine();
  WriteSplitLine(con, "Choose 1 or 2 if you have a dot-matrix printer compatible with", high, normal, 13, 2);
  con.SetAttr(normal);
  con.WriteLine("  the IBM Proprinter commands and full IBM character set.");
  WriteSplitLine(con, "1 IBM Proprinter - small.", high, normal, 1, 4);
  WriteSplitLine(con, "2 IBM Proprinter - large.", high, normal, 1, 4);
  con.EndLine();
  WriteSplitLine(con, "Choose 3 or 4 if you have a laser printer compatible with the", high, normal, 13, 2);
  con.SetAttr(normal);
  con.WriteLine("  HP LaserJet Series II commands and full IBM character set.");
  WriteSplitLine(con, "3 H-P LaserJetII - small.", high, normal, 1, 4);
  WriteSplitLine(con, "4 H-P LaserJetII - large.", high, normal, 1, 4);
  con.EndLine();
  WriteSplitLine(con, "Choose 0 to exit without a choice (draft default).", high, normal, 8, 2);
  // The highest key must stay one below kPrinterTypes, so that each digit accepted here has its
  // own entry in the layout table.
  const std::uint8_t key = ReadSelection(con, high, '4');
  con.EndLine();
  // The digit is the printer code itself: '3' gives 3, HPL small. Choosing 0 also stores a value,
  // so it puts Draft in place of an earlier choice.
  state.Printer = static_cast<std::uint8_t>(key - '0');
  windows.CloseWindow();
}

}  // namespace lexigrid
