// The word lists: every across, down and move-list word with its start cell and
// clue, shown a page at a time and, when asked, copied to an output device.

#include <string>

#include "crossword/editor/editor.h"
#include "crossword/output/output.h"

namespace lexigrid {

void ShowWordLists(host::Console& con, WindowStack& windows, const WindowDef& dialog, host::FileSystem& files,
                   host::PrinterDevice& printer, const ScreenArea& area, const PuzzleState& state) {
  OpenScreenArea(con, area);
  const std::uint8_t normal = NormalAttr(area), high = HighAttr(area);
  TextStream screen(con);
  con.SetAttr(normal);
  WriteWordList(state, screen, area, normal, high, 1);

  con.EndLine();
  con.SetAttr(high);
  if (AskYesNo(con, 'C', "Copy to output device (y|n)?") != 'Y') return;
  std::string printFileName;
  const Destination destination = GetDestination(con, windows, dialog, files, printFileName);
  if (destination != Destination::kPrinter && destination != Destination::kFile) return;
  con.EndLine();
  con.SetAttr(high);
  con.WriteLine("Standby, printing list...");
  // The listing on paper is as wide as the screen it was shown on.
  TextStream device;
  device.EndLine();
  WriteWordList(state, device, area, normal, high, 2);
  DeliverOutput(con, files, printer, destination, printFileName, device, host::PrintKind::kText, high,
                normal);
}

}  // namespace lexigrid
