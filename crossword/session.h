// Everything one run of Lexigrid owns: the console and window stack it draws with,
// the screen records the colour toggle changes, the host services, and the one
// puzzle state record every command works on.
#pragma once

#include <string>

#include "common/console.h"
#include "common/file_layer.h"
#include "common/printer_device.h"
#include "common/settings_store.h"
#include "crossword/editor/editor.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/screen/colour_mode.h"
#include "crossword/screen/prompts.h"
#include "crossword/screen/window_stack.h"

namespace lexigrid {

struct StartPuzzle;

struct Session {
  Session(host::Terminal& terminal, host::FileSystem& fileSystem, host::SettingsStore& settingsStore,
          host::PrinterDevice& printerDevice)
      : con(terminal), windows(con), files(fileSystem), settings(settingsStore), printer(printerDevice) {}

  host::Console con;
  WindowStack windows;
  host::FileSystem& files;
  host::SettingsStore& settings;
  host::PrinterDevice& printer;
  ScreenRecords screens;
  CursorState cursor;
  CursorSpeed speed;
  PuzzleState state;
  // True from the start of the run until the first reset and layout are done.
  bool StartingUp = true;
  // The puzzle to open at start-up instead of reloading the last one; null for none.
  StartPuzzle* OpenAtStart = nullptr;
  // The program information text installed with the program; empty for none.
  std::string InstalledInfoFile;
  // The rescue file left by an earlier run that was made to end, newer than the
  // puzzle opened at start; empty when there is none.  The banner names it.
  std::string RescueFound;
  // The folder a relative FileName was typed in (absolute, CP437), kept beside
  // the stored block so that a start from another folder finds the same file;
  // empty when FileName is taken as it stands.
  std::string FileFolder;
};

}  // namespace lexigrid
