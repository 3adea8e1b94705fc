// Any key at any prompt: long runs of random keys through the whole program never
// crash it, never leave a window open between commands, and keep the cursor on
// the screen.  Each run ends when its keys are used up.

#include <random>
#include <string>

#include "tests/support/lexigrid_run.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid::testing {
namespace {

class RandomKeysTest : public LexigridRun {};

TEST_F(RandomKeysTest, NoKeySequenceBreaksTheProgram) {
  // Letters of the menu and the questions weigh more than the rest, so the runs
  // get deep into the dialogs; Enter ends line input often enough to move on.
  const std::string likely = "CDELMNPSTVWXYNcdelmnpstvwxyn\r\r\r\x1b 0123456789$+-.\\/~";
  host::test_support::ScratchDir::WriteBytes("OLD.XWD",
                                             XwdHeader(15, "OLD") + XwdRecord('A', 1, 1, 3, "CAT", "Pet"));
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    terminal = host::ScriptedTerminal(seed % 2 ? host::kEquipmentColour : host::kEquipmentMonochrome);
    PuzzleState stored;
    stored.FileName = seed % 3 ? "OLD.XWD" : "";
    settings.stored = EncodeStateBlock(stored);
    for (int i = 0; i < 400; ++i) {
      auto pick = random() % 10;
      if (pick < 6) {
        terminal.Key(static_cast<std::uint8_t>(likely[random() % likely.size()]));
      } else if (pick < 8) {
        terminal.Key(static_cast<std::uint8_t>(random() % 256));
      } else {
        terminal.Extended(static_cast<std::uint8_t>(random() % 256));
      }
    }
    session = std::make_unique<Session>(terminal, *fileSystem, settings, printer);
    try {
      RunSession(*session);
    } catch (const host::ScriptExhausted&) {
      // The expected end of a run that did not happen to quit.
    }
    for (const host::ScreenBuffer& screen : terminal.Waits()) {
      ASSERT_GE(screen.cursorColumn, 0) << "seed " << seed;
      ASSERT_LT(screen.cursorColumn, host::kScreenColumns) << "seed " << seed;
      ASSERT_GE(screen.cursorRow, 0) << "seed " << seed;
      ASSERT_LT(screen.cursorRow, host::kScreenRows) << "seed " << seed;
    }
    EXPECT_LE(session->windows.Depth(), 1u) << "seed " << seed;
    EXPECT_GE(session->state.Size, 13) << "seed " << seed;
    EXPECT_LE(session->state.Size, 23) << "seed " << seed;
  }
}

}  // namespace
}  // namespace lexigrid::testing
