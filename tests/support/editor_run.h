// Runs Lexigrid into the grid editor with a puzzle reloaded from a file, and
// reads the grid off its screens.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "crossword/puzzle/puzzle_state.h"
#include "tests/support/lexigrid_run.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {

using host::test_support::ScratchDir;

inline constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
inline constexpr std::uint8_t kNormal = 0x03, kHigh = 0x0E;

// The screen column of the grid's left edge for a size.
inline int GridLeft(int size) {
  return size >= 20 ? 1 : (40 - 2 * size) / 2;
}

class EditorRun : public LexigridRun {
 protected:
  // The next start reloads a puzzle of this size holding `records`.
  void StartWith(int size, const std::string& records = "", const std::string& title = "T",
                 void (*adjust)(PuzzleState&) = nullptr) {
    ScratchDir::WriteBytes("PUZ.XWD", XwdHeader(static_cast<std::uint8_t>(size), title) + records);
    PuzzleState stored;
    stored.FileName = "PUZ.XWD";
    if (adjust != nullptr) adjust(stored);
    settings.stored = EncodeStateBlock(stored);
    PastBanner();
    terminal.Type("e");
  }
  void Restart() { terminal = host::ScriptedTerminal(); }
  // Keys as typed, the four arrows as the extended keys they are.
  void Press(const std::vector<std::uint8_t>& keys) {
    for (std::uint8_t key : keys) {
      if (key == kUp || key == kDown || key == kLeft || key == kRight) {
        terminal.Extended(key);
      } else {
        terminal.Key(key);
      }
    }
  }

  // The screen at the editor's last wait for a key.
  const host::ScreenBuffer& LastEditorScreen() const {
    const auto& waits = terminal.Waits();
    for (std::size_t i = waits.size(); i-- > 0;)
      if (waits[i].RowText(1).find("Lexigrid EDITOR") != std::string::npos) return waits[i];
    ADD_FAILURE() << "no screen of the editor";
    return waits.back();
  }
  // The character and the cell of grid cell (row, col) on a screen.
  static const host::Cell& CellAt(const host::ScreenBuffer& screen, int size, int row, int col) {
    return At(screen, GridLeft(size) + 2 * col - 1, row + 1);
  }
  // The grid row as its characters only: one per cell.
  static std::string GridRow(const host::ScreenBuffer& screen, int size, int row) {
    std::string cells;
    for (int col = 1; col <= size; ++col) cells += static_cast<char>(CellAt(screen, size, row, col).ch);
    return cells;
  }
  // The cursor as grid (row, col).
  static std::pair<int, int> CursorCell(const host::ScreenBuffer& screen, int size) {
    return {screen.cursorRow, (screen.cursorColumn + 1 - GridLeft(size) + 1) / 2};
  }
};

}  // namespace lexigrid::testing
