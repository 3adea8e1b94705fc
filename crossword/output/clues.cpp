// The numbered clue lists: the title, the across clues and the down clues, each
// under the number its word has in the blank.

#include <string>

#include "crossword/output/output.h"

namespace lexigrid {
namespace {

constexpr std::uint8_t kFormFeed = 0x0C;
constexpr int kScreenLines = 21;
constexpr int kPaperLines = 59;

class ClueWriter {
 public:
  ClueWriter(const PuzzleState& state, TextStream& out, std::uint8_t normal, std::uint8_t high)
      : state_(state), out_(out), normal_(normal), high_(high) {}

  // Everything from the title to the last clue; the caller ends it.
  void Write() {
    out_.Write(state_.Title, static_cast<int>(state_.Title.size()) / 2 + 40);
    out_.EndLine();
    out_.EndLine();
    out_.SetAttr(high_);
    out_.Write("ACROSS");
    out_.EndLine();
    count_ = 4;
    Section(state_.AcrossList, true);
    out_.SetAttr(high_);
    out_.EndLine();
    out_.Write("DOWN");
    out_.EndLine();
    Section(state_.DownList, false);
  }

 private:
  template <typename List>
  void Section(const List& list, bool skipHeader) {
    out_.SetAttr(normal_);
    for (const WordRec& w : WordsOf(list, skipHeader)) {
      // A word the grid could not hold has no number to go under.
      if (!WordInGrid(w, state_.Size)) continue;
      out_.Write(std::to_string(state_.NumberGrid[GridIndex(w.Row, w.Col)]), 4);
      out_.Write(": ");
      out_.Write(w.ClueText());
      out_.EndLine();
      if (++count_ > (out_.OnScreen() ? ScreenLines() : kPaperLines)) PageBreak();
    }
  }

  // On a terminal lower than the screen, which shows the band of rows that ends
  // with the prompt, a page has as many clues fewer as it has rows fewer.
  int ScreenLines() const { return kScreenLines - (host::kScreenRows - out_.Screen()->ShownRows()); }

  void PageBreak() {
    if (out_.OnScreen()) {
      ScreenPageBreak(*out_.Screen(), high_, normal_);
    } else {
      out_.Write(kFormFeed);
      out_.EndLine();
    }
    count_ = 1;
  }

  const PuzzleState& state_;
  TextStream& out_;
  std::uint8_t normal_, high_;
  int count_ = 0;
};

}  // namespace

std::string ClueListBytes(const PuzzleState& state) {
  TextStream out;
  out.EndLine();
  out.EndLine();
  ClueWriter(state, out, 0, 0).Write();
  out.Write(kFormFeed);
  return out.Bytes();
}

void OutputClues(OutputContext& ctx, Destination destination) {
  host::Console& con = ctx.con;
  OpenScreenArea(con, ctx.area);
  if (destination == Destination::kNowhere) return;

  if (destination == Destination::kScreen) {
    // On a terminal lower than the screen, whose band may lie anywhere when
    // the preview starts, the first page starts as many rows lower, so that
    // all of it lies in every band that shows its prompt.
    con.MoveCursor(1, 1 + (host::kScreenRows - con.ShownRows()));
    TextStream screen(con);
    ClueWriter(ctx.state, screen, ctx.NormalAttr, ctx.HighAttr).Write();
    screen.EndLine();
    PromptKey(con, "Press any key to proceed...", 27, ctx.HighAttr, ctx.NormalAttr);
    return;
  }
  con.SetAttr(ctx.HighAttr);
  con.EndLine();
  con.Write("Outputting file, stand by ...");
  TextStream device;
  device.Write(ClueListBytes(ctx.state));
  DeliverOutput(ctx, destination, device, host::PrintKind::kText);
}

}  // namespace lexigrid
