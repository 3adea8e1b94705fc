#include "crossword/main/lexigrid.h"

#include "crossword/editor/editor.h"
#include "crossword/main/define_puzzle.h"
#include "crossword/main/main_menu.h"
#include "crossword/main/rescue.h"
#include "crossword/output/output.h"
#include "crossword/puzzle/info_viewer.h"
#include "crossword/puzzle/load_save.h"
#include "crossword/puzzle/xwd_file.h"
#include "crossword/session.h"

namespace lexigrid {
namespace {

void StartUp(Session& s) {
  if (auto block = s.settings.Load()) {
    DecodeStateBlock(*block, s.state);
    s.FileFolder = s.settings.LoadFolder();
  }
  s.windows.InitWindows();
  s.con.ClearWindow();
  // A rescue file newer than the puzzle about to be opened is told on the banner.
  if (s.OpenAtStart != nullptr) {
    s.RescueFound = NewerRescue(s.files, s.OpenAtStart->fileName);
  } else if (!s.state.FileName.empty()) {
    s.RescueFound = NewerRescue(s.files, PuzzlePath(s.state, s.FileFolder));
  }
  ShowBanner(s, kVersionLabel);
  SetColourMode(s.screens, s.state.GridArea, s.StartingUp, s.con.Device().VideoEquipment());
  ResetPuzzle(s.state, s.StartingUp);
  ComputeLayout(s.state);
  s.StartingUp = false;
  if (s.OpenAtStart != nullptr) {
    // Loaded as the main menu's L would load it, in place of the last puzzle
    // (the load was done before the screen was taken over); a file without a
    // header leaves the title empty, as a start without one does.
    s.state.Title.clear();
    TakeLoadedPuzzle(s.state, s.OpenAtStart->loaded);
    s.state.FileName = s.OpenAtStart->fileName;
    s.FileFolder = s.files.CurrentFolder();
    if (!s.state.FileName.empty()) s.files.Stamp(PuzzlePath(s.state, s.FileFolder), s.state.OnDisk);
  } else if (s.state.FileName.empty()) {
    s.state.Title.clear();
  } else {
    ReloadLastPuzzle(s.files, s.state, s.FileFolder);
  }
}

// Runs one command of the main menu; false when the program is to end.
bool Dispatch(Session& s, std::uint8_t letter) {
  ScreenArea& full = s.screens.FullScreenArea;
  LoadSaveContext ctx{s.con, s.windows, s.screens.DialogWindow, s.files, s.state, s.FileFolder};
  switch (letter) {
    case 'C':
      EditClues(s.con, full, s.state);
      break;
    case 'D':
      DefinePuzzle(s, DefineMode::kNew);
      break;
    case 'N':
      DefinePuzzle(s, DefineMode::kRename);
      break;
    case 'E':
      EditPuzzle(s.con, s.cursor, s.speed, full, s.state);
      break;
    case 'M':
      SelectPrinter(s.con, s.windows, s.screens.LargeWindow, s.state);
      break;
    case 'P': {
      OutputContext outputs{s.con,
                            s.windows,
                            s.screens.LargeWindow,
                            s.screens.DialogWindow,
                            s.files,
                            s.printer,
                            s.cursor,
                            full,
                            s.state,
                            {}};
      PuzzleOutputs(outputs);
      break;
    }
    case 'V':
      ShowInfoFile(s.con, s.windows, s.screens.LargeWindow, s.files, full, s.state, s.InstalledInfoFile);
      break;
    case 'W':
      ShowWordLists(s.con, s.windows, s.screens.DialogWindow, s.files, s.printer, full, s.state);
      break;
    case 'L':
      LoadSaveDialog(ctx, FileMode::kLoad);
      break;
    case 'S':
      if (s.state.Modified) LoadSaveDialog(ctx, FileMode::kSave);
      break;
    case 'T':
      SetColourMode(s.screens, s.state.GridArea, s.StartingUp, s.con.Device().VideoEquipment());
      break;
    case 'X':
      return !QuitProgram(s, full);
    default:
      break;
  }
  return true;
}

}  // namespace

int RunSession(Session& s) {
  StartUp(s);
  for (;;) {
    OpenScreenArea(s.con, s.screens.FullScreenArea);
    if (!Dispatch(s, MainMenu(s))) return 0;
  }
}

int RunLexigrid(LexigridHost& host) {
  Session s(host.terminal, host.files, host.settings, host.printer);
  s.OpenAtStart = host.startPuzzle;
  s.InstalledInfoFile = host.installedInfoFile;
  try {
    return RunSession(s);
  } catch (const host::TerminationRequested&) {
    // The program is made to end: changed work goes to a rescue file first (the
    // settings are not stored, as at any end without the quit command).
    if (s.state.Modified) {
      const std::string kept = WriteRescue(s.files, s.settings, s.state, s.FileFolder);
      host.endingReport = kept.empty() ? "lexigrid: the unsaved puzzle could not be written anywhere"
                                       : "lexigrid: the unsaved puzzle was written to " + kept;
    }
    throw;
  }
}

}  // namespace lexigrid
