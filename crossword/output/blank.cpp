// The puzzle blank and the completed blank: the drawing of the numbered grid on
// the screen or for the printer.

#include <array>
#include <string>

#include "crossword/output/output.h"
#include "crossword/output/printer_table.h"

namespace lexigrid {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kFormFeed = 0x0C;

// Black fill, the four corners, the border line, the cell line's border, the
// ends of a row rule, the junctions of the top and bottom borders, the rule line,
// the column divider and the crossing of rule and divider.
using GridCharSet = std::array<std::uint8_t, 14>;
constexpr GridCharSet kBoxChars = {0xDB, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA,
                                   0xC7, 0xB6, 0xD1, 0xCF, 0xC4, 0xB3, 0xC5};
// Only black squares show in draft; the spaces keep every line as wide as with box characters.
constexpr GridCharSet kDraftChars = {'#', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// These values index GridCharSet, so their order must match both character tables above.
enum : std::size_t {
  kFill,
  kTopLeft,
  kTopRight,
  kBottomLeft,
  kBottomRight,
  kBorder,
  kSide,
  kRuleLeft,
  kRuleRight,
  kTopJunction,
  kBottomJunction,
  kRule,
  kDivider,
  kCrossing
};

// One rendering: where it goes and the pieces its lines are made of.
class BlankRenderer {
 public:
  // The cell width of 2 on the screen and 3 on a device, plus one divider, gives the 3 and 4
  // columns per cell that the callers' margin sums rely on. The four strings are built from width_
  // and chars_, which must therefore stay declared before them.
  BlankRenderer(const PuzzleState& state, BlankKind kind, TextStream& out, std::uint8_t normal,
                std::uint8_t high)
      : state_(state),
        kind_(kind),
        out_(out),
        normal_(normal),
        high_(high),
        chars_(state.Printer == 0 ? kDraftChars : kBoxChars),
        width_(out.OnScreen() ? 2 : 3),
        blankCell_(static_cast<std::size_t>(width_), ' '),
        blackCell_(static_cast<std::size_t>(width_), static_cast<char>(chars_[kFill])),
        ruleSegment_(static_cast<std::size_t>(width_), static_cast<char>(chars_[kRule])),
        borderSegment_(static_cast<std::size_t>(width_), static_cast<char>(chars_[kBorder])) {}

  int LeftMargin = 0;

  void TopBorder() { EdgeLine(kTopLeft, kBorder, kTopJunction, kTopRight); }
  void BottomBorder() { EdgeLine(kBottomLeft, kBorder, kBottomJunction, kBottomRight); }
  void RowRule() { EdgeLine(kRuleLeft, kRule, kCrossing, kRuleRight); }
  void NumberLine(int row) { CellLine(row, true); }
  void LetterLine(int row) { CellLine(row, false); }

 private:
  void Margin() {
    for (int i = 0; i < LeftMargin; ++i) out_.Write(' ');
  }
  void Char(std::size_t index) { out_.Write(chars_[index]); }

  // Draws one piece for the first column, then a junction and a piece for each further one. With
  // Size 15 on a device that is 15 pieces of 3 and 16 single characters, 61 columns after the
  // margin.
  void EdgeLine(std::size_t first, std::size_t segment, std::size_t junction, std::size_t last) {
    const std::string& piece = segment == kRule ? ruleSegment_ : borderSegment_;
    Margin();
    Char(first);
    out_.Write(piece);
    for (int col = 2; col <= state_.Size; ++col) {
      Char(junction);
      out_.Write(piece);
    }
    Char(last);
    out_.EndLine();
  }

  // Pads the number on the right to the cell width: 7 becomes "7" and two spaces on a device, one
  // space on the screen. A screen cell has no room for three digits, so 123 shows there as "23".
  std::string NumberCell(std::uint16_t v) const {
    if (v == kBlackSquare) return blackCell_;
    if (v == kLetterCell) return blankCell_;
    std::string text = (std::to_string(v) + blankCell_).substr(0, 3);
    if (out_.OnScreen()) {
      if (v > 99) text.erase(0, 1);
      text.resize(2);
    }
    return text;
  }

  // A solution letter goes in the second column: " A " on a device, " A" on the screen. For the
  // puzzle blank the cell stays empty, which leaves writing space below the number.
  std::string LetterCell(std::uint8_t x) const {
    if (x == kBlackLetter) return blackCell_;
    std::string text = blankCell_;
    if (kind_ == BlankKind::kSolution)
      text = (text.substr(0, 1) + static_cast<char>(x) + text.substr(1)).substr(0, 3);
    if (out_.OnScreen()) text.resize(2);
    return text;
  }

  void CellLine(int row, bool numbers) {
    Margin();
    Char(kSide);
    for (int col = 1; col <= state_.Size; ++col) {
      const std::size_t at = GridIndex(row, col);
      const std::uint16_t number = state_.NumberGrid[at];
      // Numbers and letters stand out on the screen; what is not a cell's text
      // stays in the normal attribute.
      const bool isText =
          numbers ? number != kBlackSquare && number != kLetterCell : state_.LetterGrid[at] != kBlackLetter;
      if (isText) out_.SetAttr(high_);
      out_.Write(numbers ? NumberCell(number) : LetterCell(state_.LetterGrid[at]));
      // Reset before the divider, so that the highlight covers the cell's text and not the grid
      // lines.
      out_.SetAttr(normal_);
      Char(col < state_.Size ? kDivider : kSide);
    }
    out_.EndLine();
  }

  const PuzzleState& state_;
  BlankKind kind_;
  TextStream& out_;
  std::uint8_t normal_, high_;
  const GridCharSet& chars_;
  int width_;
  std::string blankCell_, blackCell_, ruleSegment_, borderSegment_;
};

// True when Esc was waiting; any other waiting key is read and dropped.
bool EscWaiting(host::Console& con) {
  // KeyWaiting is tested first so that ReadKey is not reached, and cannot hold up the drawing,
  // when no key is there.
  return con.KeyWaiting() && con.ReadKey() == kEsc;
}

void PrintBlank(OutputContext& ctx, BlankKind kind, Destination destination) {
  host::Console& con = ctx.con;
  con.SetAttr(ctx.HighAttr);
  con.EndLine();
  con.Write("Outputting file, stand by ...");
  TextStream out;
  // The whole page is built in memory before anything is delivered. Esc only shortens the drawing;
  // the part drawn so far still goes to DeliverOutput.
  out.Write(BlankBytes(ctx.state, kind, [&con] { return EscWaiting(con); }));
  // Draft output has no printer command strings in it and goes as text; the other types carry them
  // and go raw.
  DeliverOutput(ctx, destination, out,
                ctx.state.Printer == 0 ? host::PrintKind::kText : host::PrintKind::kRaw);
}

void PreviewBlank(OutputContext& ctx, BlankKind kind) {
  host::Console& con = ctx.con;
  const PuzzleState& state = ctx.state;
  TextStream out(con);
  // Paired with the second call after the bottom border; a new way out between the two would leave
  // the cursor toggled.
  ToggleCursor(con, ctx.cursor);
  con.SetAttr(ctx.HighAttr);
  // Centres on column 40: a title of 10 characters gets a field of 45 and fills columns 36 to 45.
  out.Write(state.Title, static_cast<int>(state.Title.size()) / 2 + 40);
  out.EndLine();
  BlankRenderer lines(state, kind, out, ctx.NormalAttr, ctx.HighAttr);
  lines.LeftMargin = (80 - 3 * state.Size) / 2;
  con.SetAttr(ctx.NormalAttr);
  lines.TopBorder();
  // The only exit is row reaching Size, so Size must be at least 1. Each row takes one text line
  // here, not the two it has on paper.
  for (int row = 1;; ++row) {
    if (kind == BlankKind::kBlank) {
      lines.NumberLine(row);
    } else {
      lines.LetterLine(row);
    }
    if (row == state.Size) break;
    lines.RowRule();
    // Title, top border and 11 rows with their rules make 24 lines before the first pause. A grid
    // of exactly 11 rows has left the loop by now and gets the closing prompt alone.
    if (row % 11 == 0) PromptKey(con, "Press any key to proceed...", 27, ctx.HighAttr, ctx.NormalAttr);
  }
  lines.BottomBorder();
  ToggleCursor(con, ctx.cursor);
  PromptKey(con, "Press any key to proceed...", 27, ctx.HighAttr, ctx.NormalAttr);
}

}  // namespace

std::string BlankBytes(const PuzzleState& state, BlankKind kind, const std::function<bool()>& stop) {
  TextStream out;
  const PrinterLayout& layout = PrinterLayoutOf(state.Printer);
  // Half the page plus half the title: 10 characters on 132 columns give a field of 71, so the
  // title ends 5 columns past the middle.
  const int titleWidth = (static_cast<int>(state.Title.size()) + layout.PageWidth) / 2;
  BlankRenderer lines(state, kind, out, 0, 0);
  // Four columns per cell: Size 15 on a 132-column page leaves (132 - 60) / 2 = 36.
  lines.LeftMargin = (layout.PageWidth - 4 * state.Size) / 2;
  if (state.Printer != 0) out.Write(layout.SetupCodes);
  out.EndLine();
  out.Write(state.Title, titleWidth);
  out.EndLine();
  out.EndLine();
  lines.TopBorder();

  // Stopping ends the drawing at the end of a row; the page is still ejected
  // and the printer set back.
  auto stopped = [&stop] { return stop && stop(); };
  // The stop test comes before each row, so a stopped drawing ends with a row rule and has no
  // bottom border. An empty stop function never ends it.
  for (int row = 1; !stopped(); ++row) {
    lines.NumberLine(row);
    lines.LetterLine(row);
    if (row == state.Size) {
      lines.BottomBorder();
      break;
    }
    lines.RowRule();
  }
  out.Write(kFormFeed);
  if (state.Printer != 0) out.Write(layout.ResetCodes);
  return out.Bytes();
}

void PrepareGrids(PuzzleState& state) {
  // Both grids come from one numbering pass, so the numbers and letters drawn for a square belong
  // together.
  PuzzleGrids grids = NumberPuzzle(state);
  state.NumberGrid = grids.NumberGrid;
  state.LetterGrid = grids.LetterGrid;
}

void RenderBlank(OutputContext& ctx, BlankKind kind, Destination destination) {
  if (destination == Destination::kScreen) {
    PreviewBlank(ctx, kind);
  } else if (destination != Destination::kNowhere) {
    PrintBlank(ctx, kind, destination);
  }
}

}  // namespace lexigrid
