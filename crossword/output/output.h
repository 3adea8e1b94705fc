// The output section and the dialogs it shares with the word lists: the printer
// selection, the destination dialog, and the screens of the puzzle blank and the
// numbered clues.  The renderers they draw with are in renderers.h.
#pragma once

#include <cstdint>
#include <string>

#include "common/console.h"
#include "common/file_layer.h"
#include "common/printer_device.h"
#include "crossword/output/renderers.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/screen/prompts.h"
#include "crossword/screen/screen_area.h"
#include "crossword/screen/window_stack.h"

namespace lexigrid {

// Where an output goes, by the letters of the design: the screen, the printer,
// the print file, or nowhere.
enum class Destination : std::uint8_t { kScreen = 'D', kPrinter = 'P', kFile = 'F', kNowhere = 'X' };

// The selection screen behind the main menu's M: stores the chosen PrinterType.
void SelectPrinter(host::Console& con, WindowStack& windows, const WindowDef& window, PuzzleState& state);

// Asks where an output goes: the printer, the print file `name` (tested and
// named as typed), or nowhere.
Destination GetDestination(host::Console& con, WindowStack& windows, const WindowDef& dialog,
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

// Hands a finished device output to the printer or the print file.
// A failure is told by one line with the reason and "Press any key to
// proceed..." on the screen; false then.
bool DeliverOutput(OutputContext& ctx, Destination destination, const TextStream& out, host::PrintKind kind);
bool DeliverOutput(host::Console& con, host::FileSystem& files, host::PrinterDevice& printer,
                   Destination destination, const std::string& fileName, const TextStream& out,
                   host::PrintKind kind, std::uint8_t highAttr, std::uint8_t normalAttr);

// The end of a selection window: an empty line and "SELECT > " in the highlight,
// then keys until one is a digit from 0 to `last`.
std::uint8_t ReadSelection(host::Console& con, std::uint8_t high, char last);
// A pause in a listing on the screen: an empty line and the prompt, which the
// next line then takes the place of.
void ScreenPageBreak(host::Console& con, std::uint8_t high, std::uint8_t normal);

// The puzzle blank or the completed blank to the screen, the printer or the
// print file; nowhere does nothing.
void RenderBlank(OutputContext& ctx, BlankKind kind, Destination destination);
// The numbered clue lists to the screen, the printer or the print file.
void OutputClues(OutputContext& ctx, Destination destination);

// The word lists from their header on: the header centred in `area`, and on
// the screen the sections scroll in the area's rows from its third down;
// `lineCount` is the lines the page already holds.
void WriteWordList(const PuzzleState& state, TextStream& out, const ScreenArea& area, std::uint8_t normal,
                   std::uint8_t high, int lineCount);

// The output section behind the main menu's P.
void PuzzleOutputs(OutputContext& ctx);

}  // namespace lexigrid
