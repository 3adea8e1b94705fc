// Runs the whole of Lexigrid on the scripted back end, in a scratch directory of its
// own, with the settings block kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/posix_file_system.h"
#include "common/printer_device.h"
#include "common/scripted_terminal.h"
#include "common/settings_store.h"
#include "crossword/main/main_menu.h"
#include "tests/support/scratch_dir.h"

namespace lexigrid::testing {

class LexigridRun : public ::testing::Test {
 protected:
  explicit LexigridRun(int equipment = host::kEquipmentColour) : terminal(equipment) {}

  // Builds a fresh session and runs it to its end.  True when the program ended
  // through its quit command; a script that runs out fails the test with the screen.
  bool Run();

  // Text of a screen row (1-based) and the cell at (column, row), 1-based.
  static std::string Row(const host::ScreenBuffer& screen, int row);
  static const host::Cell& At(const host::ScreenBuffer& screen, int column, int row);
  // The screen at the n-th wait for a key (0-based; negative counts from the end).
  const host::ScreenBuffer& Wait(int n) const;

  // The keys that pass the banner.
  LexigridRun& PastBanner() {
    terminal.Key(' ');
    return *this;
  }

  host::test_support::ScratchDir dir;
  host::ScriptedTerminal terminal;
  host::PosixFileSystem files;
  // The file system the run uses; a test may put a fault-injecting one in front.
  host::FileSystem* fileSystem = &files;
  host::MemorySettingsStore settings;
  host::MemoryPrinter printer;
  std::unique_ptr<Session> session;
  int exitStatus = -1;
};

}  // namespace lexigrid::testing
