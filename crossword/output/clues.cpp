// The numbered clue lists: the title, the across clues and the down clues, each
// under the number its word has in the blank.

#include <string>

#include "crossword/output/output.h"

namespace lexigrid {
namespace {

constexpr std::uint8_t kFormFeed = 0x0C;

class ClueWriter {
 public:
  ClueWriter(OutputContext& ctx, TextStream& out, int lineLimit)
      : ctx_(ctx), out_(out), lineLimit_(lineLimit) {}

  void Counter(int value) { count_ = value; }

  template <typename List>
  void Section(const List& list, bool skipHeader) {
    ctx_.con.SetAttr(ctx_.NormalAttr);
    bool first = true;
    for (const WordRec& w : list) {
      const bool header = first && skipHeader && w.Col == 0;
      first = false;
      // A word the grid could not hold has no number to go under.
      if (header || !WordInGrid(w, ctx_.state.Size)) continue;
      out_.Write(std::to_string(ctx_.state.NumberGrid[GridIndex(w.Row, w.Col)]), 4);
      out_.Write(": ");
      out_.Write(w.ClueText());
      out_.EndLine();
      if (++count_ > lineLimit_) PageBreak();
    }
  }

 private:
  void PageBreak() {
    if (out_.OnScreen()) {
      ScreenPageBreak(ctx_.con, ctx_.HighAttr, ctx_.NormalAttr);
    } else {
      out_.Write(kFormFeed);
      out_.EndLine();
    }
    count_ = 1;
  }

  OutputContext& ctx_;
  TextStream& out_;
  int lineLimit_;
  int count_ = 0;
};

}  // namespace

void OutputClues(OutputContext& ctx, std::uint8_t destination) {
  host::Console& con = ctx.con;
  const PuzzleState& state = ctx.state;
  OpenScreenArea(con, ctx.area);
  if (destination >= 'a' && destination <= 'z') destination = static_cast<std::uint8_t>(destination - 32);
  if (destination == 'X') return;

  const bool onScreen = destination == 'D';
  TextStream screen(con);
  TextStream device;
  TextStream& out = onScreen ? screen : device;
  if (!onScreen) {
    con.SetAttr(ctx.HighAttr);
    con.EndLine();
    con.Write("Outputting file, stand by ...");
    out.EndLine();
    out.EndLine();
  }
  ClueWriter clues(ctx, out, onScreen ? 21 : 59);

  out.Write(state.Title, static_cast<int>(state.Title.size()) / 2 + 40);
  out.EndLine();
  out.EndLine();
  con.SetAttr(ctx.HighAttr);
  out.Write("ACROSS");
  out.EndLine();
  clues.Counter(4);
  clues.Section(state.AcrossList, true);

  con.SetAttr(ctx.HighAttr);
  out.EndLine();
  out.Write("DOWN");
  out.EndLine();
  clues.Section(state.DownList, false);

  if (onScreen) {
    out.EndLine();
    PromptKey(con, "Press any key to proceed...", 27, ctx.HighAttr, ctx.NormalAttr);
  } else {
    out.Write(kFormFeed);
    con.SetAttr(ctx.HighAttr);
    DeliverOutput(ctx, destination, out, host::PrintKind::kText);
  }
}

}  // namespace lexigrid
