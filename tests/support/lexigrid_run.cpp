/*
 * Drives one session to its end and gives tests 1-based access to the recorded screens, which
 * count from 0.
 */
#include "tests/support/lexigrid_run.h"

namespace lexigrid::testing {

bool LexigridRun::Run() {
  session = std::make_unique<Session>(terminal, *fileSystem, settings, printer);
  try {
    exitStatus = RunSession(*session);
  } catch (const host::ScriptExhausted& e) {
    ADD_FAILURE() << e.what();
    return false;
  }
  return true;
}

std::string LexigridRun::Row(const host::ScreenBuffer& screen, int row) {
  return screen.RowText(row - 1);
}

const host::Cell& LexigridRun::At(const host::ScreenBuffer& screen, int column, int row) {
  return screen.At(column - 1, row - 1);
}

const host::ScreenBuffer& LexigridRun::Wait(int n) const {
  const auto& waits = terminal.Waits();
  // With 5 waits, -1 gives index 4. Going back past the first wraps to a huge index, which at()
  // rejects by throwing.
  std::size_t index = n < 0 ? waits.size() - static_cast<std::size_t>(-n) : static_cast<std::size_t>(n);
  return waits.at(index);
}

}  // namespace lexigrid::testing
