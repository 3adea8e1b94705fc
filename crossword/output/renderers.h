// The outputs as text: the stream an output writes to, and the bytes of the
// puzzle blank, the clue lists and the word lists as the printer gets them.
// Pure functions of the puzzle; the screens and dialogs that use them are in
// output.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "crossword/puzzle/numbering.h"
#include "crossword/puzzle/puzzle_state.h"

namespace host {
class Console;
}

namespace lexigrid {

// The text an output writes: through the console for the screen, or
// collected as bytes for the printer device or a print file.
class TextStream {
 public:
  // A stream onto the screen.
  explicit TextStream(host::Console& con) : con_(&con) {}
  // A stream of bytes for a device.
  TextStream() = default;

  bool OnScreen() const { return con_ != nullptr; }
  // The console of a screen stream; null for a device.
  host::Console* Screen() const { return con_; }
  // Attributes matter on the screen only.
  void SetAttr(std::uint8_t attr);
  void Write(std::string_view text);
  void Write(std::uint8_t ch);
  // Right-aligned in a field of `width`; a narrower field writes the text whole.
  void Write(std::string_view text, int width);
  // Carriage return and line feed.
  void EndLine();
  const std::string& Bytes() const { return bytes_; }

 private:
  host::Console* con_ = nullptr;
  std::string bytes_;
};

// The two blanks, by their letters: the puzzle blank and the completed blank.
enum class BlankKind : std::uint8_t { kBlank = 'B', kSolution = 'A' };

// The output's step before a blank or the clue lists: NumberGrid and LetterGrid
// of the state from the puzzle's numbering.
void PrepareGrids(PuzzleState& state);

// The bytes the printer is sent, the same for a print file, for a puzzle whose
// grids PrepareGrids has filled: the blank of either kind for the puzzle's
// printer type (`stop`, asked before the first row and after each, ends it early
// when it answers true), the clue lists, and the word lists.
std::string BlankBytes(const PuzzleState& state, BlankKind kind, const std::function<bool()>& stop = {});
std::string ClueListBytes(const PuzzleState& state);
std::string WordListBytes(const PuzzleState& state);

}  // namespace lexigrid
