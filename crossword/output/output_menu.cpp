// The output section: the grid numbered once, then the output menu until 0.

#include "crossword/output/output.h"

namespace lexigrid {
namespace {

// Returns the key as a character from '0' to '6', not as a number. The menu window is closed
// before returning, so the chosen output or the destination dialog does not run inside it.
std::uint8_t OutputMenu(OutputContext& ctx) {
  host::Console& con = ctx.con;
  std::uint8_t high = 0, normal = 0;
  ctx.windows.OpenWindow(ctx.menuWindow);
  ctx.windows.SetWindowColours(ctx.menuWindow, 1, high, normal);

  con.SetAttr(normal);
  con.EndLine();
  WriteSplitLine(con, "Choose 1, 2, or 3 to send the selected item to file or printer.", high, normal, 18, 2);
  WriteSplitLine(con, "1 Output the puzzle blank.", high, normal, 1, 4);
  WriteSplitLine(con, "2 Output the completed blank.", high, normal, 1, 4);
  WriteSplitLine(con, "3 Output the numbered clues.", high, normal, 1, 4);
  con.EndLine();
  WriteSplitLine(con, "Choose 4, 5, or 6 to preview the selected item on the display.", high, normal, 18, 2);
  WriteSplitLine(con, "4 Preview the puzzle blank.", high, normal, 1, 4);
  WriteSplitLine(con, "5 Preview the completed blank.", high, normal, 1, 4);
  WriteSplitLine(con, "6 Preview the numbered clues.", high, normal, 1, 4);
  con.EndLine();
  WriteSplitLine(con, "Choose 0 to exit without a choice.", high, normal, 8, 2);
  const std::uint8_t key = ReadSelection(con, high, '6');
  ctx.windows.CloseWindow();
  return key;
}

// The dialog stores a typed file name in ctx.PrintFileName, where DeliverOutput later picks it up.
Destination AskDestination(OutputContext& ctx) {
  return GetDestination(ctx.con, ctx.windows, ctx.dialogWindow, ctx.files, ctx.PrintFileName);
}

}  // namespace

void PuzzleOutputs(OutputContext& ctx) {
  OpenScreenArea(ctx.con, ctx.area);
  ctx.NormalAttr = NormalAttr(ctx.area);
  ctx.HighAttr = HighAttr(ctx.area);
  ctx.PrintFileName.clear();
  // Must come before the loop: the blanks and the clue lists read NumberGrid and LetterGrid as
  // they stand and do not number the puzzle themselves.
  PrepareGrids(ctx.state);
  for (;;) {
    switch (OutputMenu(ctx)) {
      case '1':
        // The destination is an argument, so the dialog has finished before any drawing starts. X
        // gives kNowhere, RenderBlank then does nothing, and the menu opens again.
        RenderBlank(ctx, BlankKind::kBlank, AskDestination(ctx));
        break;
      case '2':
        RenderBlank(ctx, BlankKind::kSolution, AskDestination(ctx));
        break;
      case '3':
        OutputClues(ctx, AskDestination(ctx));
        break;
      case '4':
        RenderBlank(ctx, BlankKind::kBlank, Destination::kScreen);
        break;
      case '5':
        RenderBlank(ctx, BlankKind::kSolution, Destination::kScreen);
        break;
      case '6':
        OutputClues(ctx, Destination::kScreen);
        break;
      // ReadSelection lets through only '0' to '6', so this is reached by '0'.
      default:
        return;
    }
  }
}

}  // namespace lexigrid
