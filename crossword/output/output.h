// The output section and the dialogs it shares with the word lists: the printer
// selection, the destination dialog, and the renderers of the puzzle blank and
// the numbered clues.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/file_layer.h"
#include "common/printer_device.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/screen/prompts.h"
#include "crossword/screen/screen_area.h"
#include "crossword/screen/window_stack.h"

namespace lexigrid {

// The selection screen behind the main menu's M: stores the chosen PrinterType.
void SelectPrinter(host::Console& con, WindowStack& windows, const WindowDef& window, PuzzleState& state);

// Asks where an output goes: 'P' the printer, 'F' the print file `name` (tested
// and named as typed), 'X' nowhere.
std::uint8_t GetDestination(host::Console& con, WindowStack& windows, const WindowDef& dialog,
                            host::FileSystem& files, std::string& name);

// The host services and screen values every output works with.
struct OutputContext {
  host::Console& con;
  WindowStack& windows;
  const WindowDef& menuWindow;    // the output menu's window
  const WindowDef& dialogWindow;  // the destination dialog's window
  host::FileSystem& files;
  host::PrinterDevice& printer;
  CursorState& cursor;
  const ScreenArea& area;
  PuzzleState& state;
  std::string PrintFileName;
  std::uint8_t NormalAttr = 0x07;
  std::uint8_t HighAttr = 0x0E;
};

// The text an output writes: through the console for the screen ('D'), or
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
  void SetAttr(std::uint8_t attr) {
    if (con_ != nullptr) con_->SetAttr(attr);
  }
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

// Hands a finished device output to the printer ('P') or the print file ('F').
// A failure is told by one line with the reason and "Press any key to
// proceed..." on the screen; false then.
bool DeliverOutput(OutputContext& ctx, std::uint8_t destination, const TextStream& out, host::PrintKind kind);
bool DeliverOutput(host::Console& con, host::FileSystem& files, host::PrinterDevice& printer,
                   std::uint8_t destination, const std::string& fileName, const TextStream& out,
                   host::PrintKind kind, std::uint8_t highAttr, std::uint8_t normalAttr);

// The end of a selection window: an empty line and "SELECT > " in the highlight,
// then keys until one is a digit from 0 to `last`.
std::uint8_t ReadSelection(host::Console& con, std::uint8_t high, char last);
// A pause in a listing on the screen: an empty line and the prompt, which the
// next line then takes the place of.
void ScreenPageBreak(host::Console& con, std::uint8_t high, std::uint8_t normal);

// Cell values of NumberGrid besides the clue numbers.
inline constexpr std::uint16_t kBlackSquare = 0xFFFF;
inline constexpr std::uint16_t kLetterCell = 0xFFFE;
inline constexpr std::uint16_t kWordStart = 0xFFFD;
// LetterGrid's black square.
inline constexpr std::uint8_t kBlackLetter = 219;

// Whether every cell of a word lies inside the grid; a word from a damaged file
// that reaches outside it is left out of the grids and the clue lists.
bool WordInGrid(const WordRec& w, int size);
// Builds NumberGrid and LetterGrid from the words and numbers the word starts in
// reading order.
void PrepareGrids(PuzzleState& state);
// The puzzle blank (kind 'B') or the completed blank ('A') to the screen ('D'),
// the printer ('P') or the print file ('F'); 'X' does nothing.
void RenderBlank(OutputContext& ctx, std::uint8_t kind, std::uint8_t destination);
// The numbered clue lists to the screen, the printer or the print file.
void OutputClues(OutputContext& ctx, std::uint8_t destination);

// The bytes the printer is sent, the same for a print file, for a puzzle whose
// grids PrepareGrids has filled: the blank of kind 'B' or 'A' for the puzzle's
// printer type (`stop`, asked before the first row and after each, ends it early
// when it answers true), the clue lists, and the word lists.
std::string BlankBytes(const PuzzleState& state, std::uint8_t kind, const std::function<bool()>& stop = {});
std::string ClueListBytes(const PuzzleState& state);
std::string WordListBytes(const PuzzleState& state);

// The output section behind the main menu's P.
void PuzzleOutputs(OutputContext& ctx);

}  // namespace lexigrid
