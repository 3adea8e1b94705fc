// Any bytes as the stored settings block: whatever is taken from them is in range,
// the block written back holds 227 bytes, and reading that block gives the same
// values again.  The start-up layout built from the values stays on the screen.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "crossword/puzzle/puzzle_state.h"

namespace {

using lexigrid::PuzzleState;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_state_block: %s\n", what);
  std::abort();
}

bool SameCarried(const PuzzleState& a, const PuzzleState& b) {
  return a.Reserved == b.Reserved && a.Title == b.Title && a.FileName == b.FileName &&
         a.InfoPath == b.InfoPath && a.Size == b.Size && a.DiagonalSym == b.DiagonalSym &&
         a.LateralSym == b.LateralSym && a.BrightWords == b.BrightWords && a.Printer == b.Printer;
}

bool AreaOnScreen(const lexigrid::ScreenArea& area) {
  return area.Left >= 1 && area.Left <= area.Right && area.Right <= 80 && area.Top >= 1 &&
         area.Top <= area.Bottom && area.Bottom <= 25;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PuzzleState state;
  lexigrid::DecodeStateBlock(bytes, state);
  if (state.Size < 13 || state.Size > 23) Fail("a size outside 13..23");
  if (state.Printer > 4) Fail("a printer type above 4");
  if (state.Title.size() > lexigrid::kMaxTitleChars) Fail("a title longer than its field");
  if (state.FileName.size() > lexigrid::kMaxPathChars) Fail("a file name longer than its field");
  if (state.InfoPath.size() > lexigrid::kMaxPathChars) Fail("an information path longer than its field");

  const std::string block = lexigrid::EncodeStateBlock(state);
  if (block.size() != lexigrid::kStateBlockBytes) Fail("a block of the wrong length");
  PuzzleState again;
  lexigrid::DecodeStateBlock(block, again);
  if (!SameCarried(state, again)) Fail("the written block reads back different");
  if (lexigrid::EncodeStateBlock(again) != block) Fail("the block changes when written again");

  // As at start-up: the puzzle emptied and laid out for the stored size.
  lexigrid::ResetPuzzle(state, true);
  lexigrid::ComputeLayout(state);
  if (!AreaOnScreen(state.GridArea) || !AreaOnScreen(state.PanelArea)) Fail("a layout off the screen");
  if (state.TitleLength != static_cast<std::int16_t>(state.Title.size())) Fail("a title length out of step");
  return 0;
}
