// The word lists as text: every across, down and move-list word with its start
// cell and clue, for the screen or for the printer.

#include <string>

#include "crossword/output/output.h"

namespace lexigrid {
namespace {

constexpr std::uint8_t kFormFeed = 0x0C;
constexpr int kPaperLines = 59;

class WordListWriter {
 public:
  WordListWriter(TextStream& out, int pageLimit, std::uint8_t normal, std::uint8_t high)
      : out_(out), pageLimit_(pageLimit), normal_(normal), high_(high) {}

  int LineCount = 0;

  void WordLine(int column, int row, const WordRec& w) {
    out_.Write(std::to_string(column), 2);
    out_.Write(" ");
    out_.Write(std::to_string(row), 2);
    out_.Write(" ");
    out_.Write(w.WordText());
    out_.Write(": ");
    out_.Write(w.ClueText());
    out_.EndLine();
    if (++LineCount > pageLimit_) WordListBreak();
  }

  void Heading(std::string_view name) {
    out_.SetAttr(high_);
    out_.Write(name);
    out_.EndLine();
    LineCount += 2;
    out_.SetAttr(normal_);
  }

 private:
  void WordListBreak() {
    if (out_.OnScreen()) {
      ScreenPageBreak(*out_.Screen(), high_, normal_);
      LineCount = 0;
    } else {
      // The new page starts with an empty line.
      out_.Write(kFormFeed);
      out_.EndLine();
      LineCount = 1;
    }
  }

  TextStream& out_;
  int pageLimit_;
  std::uint8_t normal_, high_;
};

}  // namespace

void WriteWordList(const PuzzleState& state, TextStream& out, const ScreenArea& area, std::uint8_t normal,
                   std::uint8_t high, int lineCount) {
  // On a terminal lower than the screen, which shows the band of rows that ends
  // with the prompt, a page has as many lines fewer as it has rows fewer.
  WordListWriter list(out,
                      out.OnScreen()
                          ? area.Bottom - area.Top - 3 - (host::kScreenRows - out.Screen()->ShownRows())
                          : kPaperLines,
                      normal, high);
  list.LineCount = lineCount;
  const std::string_view heading = "WORD LIST (numbers = column|row): ";
  const int blanks = (area.Right - static_cast<int>(heading.size() + state.Title.size())) / 2;
  for (int i = 0; i < blanks; ++i) out.Write(" ");
  out.Write(heading);
  out.SetAttr(high);
  out.Write(state.Title);
  out.EndLine();

  if (host::Console* con = out.Screen()) con->SelectWindow(area.Left, area.Top + 2, area.Right, area.Bottom);
  ++list.LineCount;

  list.Heading("ACROSS");
  for (const WordRec& w : AcrossWords(state)) list.WordLine(w.Col, w.Row, w);
  out.SetAttr(high);
  out.EndLine();
  list.Heading("DOWN");
  for (const WordRec& w : state.DownList) list.WordLine(w.Col, w.Row, w);
  list.Heading("MOVE");
  for (const WordRec& w : state.MoveList) list.WordLine(w.Col, 0, w);
  if (!out.OnScreen()) out.Write(kFormFeed);
}

std::string WordListBytes(const PuzzleState& state) {
  TextStream out;
  // Paper starts with an empty line.
  out.EndLine();
  WriteWordList(state, out, ScreenArea{}, 0, 0, 2);
  return out.Bytes();
}

}  // namespace lexigrid
