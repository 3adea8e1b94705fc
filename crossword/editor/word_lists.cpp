// The word lists: every across, down and move-list word with its start cell and
// clue, shown a page at a time and, when asked, copied to an output device.

#include <string>

#include "crossword/editor/editor.h"
#include "crossword/output/output.h"

namespace lexigrid {
namespace {

constexpr std::uint8_t kFormFeed = 0x0C;
constexpr int kPaperLines = 59;

struct WordListRun {
  host::Console& con;
  const ScreenArea& area;
  const PuzzleState& state;
  std::uint8_t NormalAttr, HighAttr;
};

class WordListWriter {
 public:
  WordListWriter(WordListRun& run, TextStream& out, int pageLimit)
      : run_(run), out_(out), pageLimit_(pageLimit) {}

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
    run_.con.SetAttr(run_.HighAttr);
    out_.Write(name);
    out_.EndLine();
    LineCount += 2;
    run_.con.SetAttr(run_.NormalAttr);
  }

 private:
  void WordListBreak() {
    if (out_.OnScreen()) {
      ScreenPageBreak(run_.con, run_.HighAttr, run_.NormalAttr);
      LineCount = 0;
    } else {
      // The new page starts with an empty line.
      out_.Write(kFormFeed);
      out_.EndLine();
      LineCount = 1;
    }
  }

  WordListRun& run_;
  TextStream& out_;
  int pageLimit_;
};

void WriteWordList(WordListRun& run, TextStream& out) {
  host::Console& con = run.con;
  const ScreenArea& area = run.area;
  const PuzzleState& state = run.state;
  WordListWriter list(run, out, out.OnScreen() ? area.Bottom - area.Top - 3 : kPaperLines);
  if (out.OnScreen()) {
    list.LineCount = 1;
    con.SetAttr(run.NormalAttr);
  } else {
    con.EndLine();
    con.SetAttr(run.HighAttr);
    con.WriteLine("Standby, printing list...");
    out.EndLine();
    list.LineCount = 2;
  }

  const std::string_view heading = "WORD LIST (numbers = column|row): ";
  const int blanks = (area.Right - static_cast<int>(heading.size() + state.Title.size())) / 2;
  for (int i = 0; i < blanks; ++i) out.Write(" ");
  out.Write(heading);
  con.SetAttr(run.HighAttr);
  out.Write(state.Title);
  out.EndLine();

  con.SelectWindow(area.Left, area.Top + 2, area.Right, area.Bottom);
  ++list.LineCount;

  list.Heading("ACROSS");
  bool first = true;
  for (const WordRec& w : state.AcrossList) {
    const bool header = first && w.Col == 0;
    first = false;
    if (!header) list.WordLine(w.Col, w.Row, w);
  }
  con.SetAttr(run.HighAttr);
  out.EndLine();
  list.Heading("DOWN");
  for (const WordRec& w : state.DownList) list.WordLine(w.Col, w.Row, w);
  list.Heading("MOVE");
  for (const WordRec& w : state.MoveList) list.WordLine(w.Col, 0, w);

  if (!out.OnScreen()) out.Write(kFormFeed);
}

}  // namespace

void ShowWordLists(host::Console& con, WindowStack& windows, const WindowDef& dialog, host::FileSystem& files,
                   host::PrinterDevice& printer, const ScreenArea& area, const PuzzleState& state) {
  OpenScreenArea(con, area);
  WordListRun run{con, area, state, NormalAttr(area), HighAttr(area)};
  TextStream screen(con);
  WriteWordList(run, screen);

  con.EndLine();
  con.SetAttr(run.HighAttr);
  if (AskYesNo(con, 'C', "Copy to output device (y|n)?") != 'Y') return;
  std::string printFileName;
  const std::uint8_t destination = GetDestination(con, windows, dialog, files, printFileName);
  if (destination != 'P' && destination != 'F') return;
  TextStream device;
  WriteWordList(run, device);
  DeliverOutput(con, files, printer, destination, printFileName, device, host::PrintKind::kText, run.HighAttr,
                run.NormalAttr);
}

}  // namespace lexigrid
