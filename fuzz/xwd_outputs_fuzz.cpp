// Any bytes as a .Xwd file: loaded, saved and loaded again, numbered and
// checked, every input; drawn by the grid editor and put through every output,
// for the printer and on the screen, for one input in eight, chosen by a hash
// of the input's own bytes so that a crash there reproduces from its input.  A
// damaged file must load and show without a crash, keep the puzzle's values in
// range, and come out of a second save exactly as from the first.  Inputs of a
// megabyte and more are meant (see run.sh): a file of many records.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/scripted_terminal.h"
#include "crossword/editor/editor.h"
#include "crossword/output/output.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_check.h"
#include "crossword/screen/colour_mode.h"

namespace {

using lexigrid::PuzzleState;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_xwd_outputs: %s\n", what);
  std::abort();
}

// No file can be opened: the screen previews never ask for one.
class NoFiles : public host::FileSystem {
 public:
  int Open(std::string_view, host::OpenMode, std::unique_ptr<host::File>&) override {
    return host::kDosFileNotFound;
  }
  int Create(std::string_view, std::unique_ptr<host::File>&) override { return host::kDosAccessDenied; }
  int CreateReplacement(std::string_view, std::unique_ptr<host::ReplacementFile>&) override {
    return host::kDosAccessDenied;
  }
  int TestCreate(std::string_view) override { return host::kDosAccessDenied; }
};

// The grid editor's screen with the puzzle on it; Enter leaves at once.
void DrawEditor(PuzzleState& state) {
  host::ScriptedTerminal terminal;
  terminal.Type("\r");
  host::Console con(terminal);
  lexigrid::ScreenRecords screens;
  lexigrid::CursorState cursor;
  lexigrid::CursorSpeed speed;
  try {
    lexigrid::EditPuzzle(con, cursor, speed, screens.FullScreenArea, state);
  } catch (const host::ScriptExhausted&) {
    // The editor asked for more than the one key: what it drew is what counts.
  }
}

// Every device output for every printer type; the printer type is put back.
void DeviceOutputs(PuzzleState& state) {
  const std::uint8_t printer = state.Printer;
  for (std::uint8_t type = 0; type <= 4; ++type) {
    state.Printer = type;
    for (lexigrid::BlankKind kind : {lexigrid::BlankKind::kBlank, lexigrid::BlankKind::kSolution}) {
      const std::string blank = lexigrid::BlankBytes(state, kind);
      if (blank.find('\f') == std::string::npos) Fail("a blank without its form feed");
    }
  }
  state.Printer = printer;
  const std::string clues = lexigrid::ClueListBytes(state);
  if (clues.empty() || clues.back() != '\f') Fail("a clue list that does not end the page");
  lexigrid::WordListBytes(state);
}

// The three screen previews, with a key for every pause they could make.
void ScreenPreviews(PuzzleState& state) {
  host::ScriptedTerminal terminal;
  host::Console con(terminal);
  lexigrid::WindowStack windows(con);
  lexigrid::ScreenRecords screens;
  lexigrid::CursorState cursor;
  NoFiles files;
  host::MemoryPrinter printer;
  lexigrid::OutputContext ctx{con,
                              windows,
                              screens.LargeWindow,
                              screens.DialogWindow,
                              files,
                              printer,
                              cursor,
                              screens.FullScreenArea,
                              state,
                              {}};
  // A blank pauses twice at most before its last prompt; a clue list once a
  // screenful of clues.
  const std::size_t words = state.AcrossList.Count() + state.DownList.Count();
  terminal.Type(std::string(3 + 3 + words / 16 + 8, ' '));
  lexigrid::RenderBlank(ctx, lexigrid::BlankKind::kBlank, lexigrid::Destination::kScreen);
  lexigrid::RenderBlank(ctx, lexigrid::BlankKind::kSolution, lexigrid::Destination::kScreen);
  lexigrid::OutputClues(ctx, lexigrid::Destination::kScreen);
  if (!printer.jobs.empty()) Fail("a preview printed");
}

// Whether the renderers take this input: FNV-1a of its bytes, one in eight.
bool Sampled(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return hash % 8 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PuzzleState state;
  if (!lexigrid::PuzzleFromBytes(bytes, state).Loaded()) return 0;
  if (state.Size < 13 || state.Size > 23) Fail("a size outside 13..23");
  if (state.Title.size() > lexigrid::kMaxTitleChars) Fail("a title longer than its field");

  // Saving and loading again changes nothing more: whatever the first load kept
  // of a damaged file is kept as it is.
  const std::string saved = lexigrid::PuzzleToBytes(state);
  PuzzleState reloaded;
  if (!lexigrid::PuzzleFromBytes(saved, reloaded).Loaded()) Fail("a saved puzzle does not load");
  if (lexigrid::PuzzleToBytes(reloaded) != saved) Fail("a second save differs from the first");

  lexigrid::PrepareGrids(state);
  for (const lexigrid::CheckFinding& finding : lexigrid::CheckPuzzle(state))
    if (finding.text.empty()) Fail("a finding without its text");
  if (!Sampled(bytes)) return 0;
  DrawEditor(state);
  lexigrid::PrepareGrids(state);
  DeviceOutputs(state);
  ScreenPreviews(state);
  return 0;
}
