// Lexigrid as a whole: what it needs from the host, and the run from start-up to
// quit.
#pragma once

#include <string>

#include "common/file_layer.h"
#include "common/printer_device.h"
#include "common/settings_store.h"
#include "common/terminal.h"
#include "crossword/puzzle/puzzle_state.h"

namespace lexigrid {

// A puzzle named on the command line, read before the screen is taken over, to
// be loaded at start-up in place of the last one.
struct StartPuzzle {
  // The .Xwd file as its load left it, in a puzzle of its own whose lists
  // start-up takes over (see TakeLoadedPuzzle), so that the file is read once.
  PuzzleState loaded;
  std::string fileName;  // the name it is known by afterwards (CP437); empty for none
};

// The host services one run uses; the entry point builds the real ones, the
// scenario tests scripted ones.
struct LexigridHost {
  host::Terminal& terminal;
  host::FileSystem& files;
  host::SettingsStore& settings;
  host::PrinterDevice& printer;
  StartPuzzle* startPuzzle = nullptr;
  // Where the program information text installed with the program lies, as a
  // name for `files` (a program run from its build folder finds none there);
  // empty when the host cannot tell.
  std::string installedInfoFile;
  // Set by a run that was made to end (the back end's TerminationRequested,
  // passed on to the caller): where the unsaved puzzle went, a line for the
  // standard error (CP437); empty when nothing needed keeping.
  std::string endingReport;
};

// Runs Lexigrid to its quit command and returns the exit status.  A
// TerminationRequested from the terminal goes on to the caller once the unsaved
// work is kept.
int RunLexigrid(LexigridHost& host);

}  // namespace lexigrid
