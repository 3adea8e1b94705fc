// The grid editor's screen, its cursor and its key loop.

#include <string>

#include "crossword/editor/editor_context.h"
#include "crossword/puzzle/numbering.h"
#include "crossword/screen/version_label.h"

namespace lexigrid {
namespace {

constexpr std::uint8_t kEnter = 13;

// Keys of the editor, as ReadEditorKey yields them.  The arrows are told by their
// scan codes alone, so the capital letters with the same codes move as well.
constexpr std::uint8_t kUp = 72;     // "H"
constexpr std::uint8_t kDown = 80;   // "P"
constexpr std::uint8_t kLeft = 75;   // "K"
constexpr std::uint8_t kRight = 77;  // "M"

}  // namespace

void DrawEditorPanel(EditorContext& ed) {
  host::Console& con = ed.con;
  ScreenArea& panel = ed.state.PanelArea;
  con.SelectWindow(panel.Left, panel.Top, panel.Right, panel.Bottom);

  con.SetAttr(ed.NormalAttr);
  con.WriteLine(std::string("Lexigrid EDITOR ") + std::string(kVersionLabel));
  con.EndLine();
  con.SetAttr(ed.HighAttr);
  // Cut to one less than the panel is wide, so that the title never wraps.
  con.WriteLine(
      std::string_view(ed.state.Title).substr(0, static_cast<std::size_t>(panel.Right - panel.Left)));
  const std::string size = std::to_string(ed.state.Size);
  con.WriteLine(size + "x" + size);
  con.SetAttr(ed.NormalAttr);
  con.EndLine();
  con.WriteLine("Active keys (set NumLock):");
  con.WriteLine("\x18\x19\x1A\x1B: move cursor.");
  con.WriteLine("   +: insert new word.");
  con.WriteLine("   -: rubout word (move list).");
  con.WriteLine("   *: get word from move list.");
  con.WriteLine("1..8: adjust cursor speed.");
  con.WriteLine("   9: lateral symmetry toggle.");
  con.WriteLine("   0: diagonal symmetry toggle.");
  con.WriteLine("   /: word brightness toggle.");
  con.WriteLine("Beep: move/function invalid.");
  con.EndLine();
  con.WriteLine("Use <Enter> to leave editor.");
  con.EndLine();
  panel.PromptRow = static_cast<std::uint8_t>(con.CursorRow());
}

namespace {

void DrawBlankGrid(EditorContext& ed) {
  host::Console& con = ed.con;
  SelectGridArea(ed);
  con.SetAttr(ed.NormalAttr);
  // Each row of cells fills the area's width and wraps to the next by itself; the
  // last wraps onto the spare row below the grid, so the area never scrolls.
  for (int row = 1; row <= ed.state.Size; ++row)
    for (int col = 1; col <= ed.state.Size; ++col) con.Write(" -");
  con.SetAttr(ed.HighAttr);
  ed.state.EditGrid.fill('-');
}

void DrawAllWords(EditorContext& ed) {
  ed.con.SetAttr(ed.state.BrightWords ? ed.HighAttr : ed.NormalAttr);
  for (const WordRec& w : AcrossWords(ed.state)) DrawWord(ed, w);
  for (const WordRec& w : ed.state.DownList) DrawWord(ed, w);
}

// The key just read, or the one typed after it when that is already waiting: of
// two keys typed in quick succession only the second counts.
std::uint8_t ReadEditorKey(host::Console& con) {
  std::uint8_t key = con.ReadKey();
  if (con.KeyWaiting()) key = con.ReadKey();
  return key;
}

// A move that would leave the range is refused whole: no wrap, no stop at the edge.
void MoveBy(EditorContext& ed, std::int16_t& position, int step, int low, int high) {
  const int target = position + step;
  if (target < low || target > high) {
    Beep(ed.con, 1);
    return;
  }
  position = static_cast<std::int16_t>(target);
}

}  // namespace

void SelectGridArea(EditorContext& ed) {
  const ScreenArea& grid = ed.state.GridArea;
  ed.con.SelectWindow(grid.Left, grid.Top, grid.Right, grid.Bottom);
}

void GridRedraw(EditorContext& ed) {
  ToggleCursor(ed.con, ed.cursor);
  DrawBlankGrid(ed);
  DrawAllWords(ed);
  ToggleCursor(ed.con, ed.cursor);
  ed.LastKey = ' ';
}

void FullRebuild(EditorContext& ed) {
  OpenScreenArea(ed.con, ed.area);
  ed.NormalAttr = NormalAttr(ed.area);
  ed.HighAttr = HighAttr(ed.area);
  DrawEditorPanel(ed);
  GridRedraw(ed);
}

// Letters replace whatever their cells showed.  A word from a damaged file may
// reach past the grid or claim more letters than its field holds: only its
// letters inside the grid are drawn, and no more than the field's 23.
void DrawWord(EditorContext& ed, const WordRec& w) {
  host::Console& con = ed.con;
  PuzzleState& state = ed.state;
  const int letters = std::min<int>(w.Len, static_cast<int>(kMaxWordChars));
  for (int i = 1; i <= letters; ++i) {
    const bool across = w.Kind == 'A';
    const int row = across ? w.Row : w.Row + i - 1;
    const int col = across ? w.Col + i - 1 : w.Col;
    if (!CellInGrid(row, col, state.Size)) continue;
    const std::uint8_t ch = w.Word[i];
    con.MoveCursor(2 * col, row);
    con.Write(ch);
    // Across, the space lands in the next cell's separator column; after the
    // last column it wraps onto the next row (or the spare row) without scrolling.
    if (across) con.Write(' ');
    state.EditGrid[GridIndex(row, col)] = ch;
  }
  if (state.DiagonalSym) {
    MarkDiagonal(ed, w);
  } else if (state.LateralSym) {
    MarkLateral(ed, w);
  }
}

void EditPuzzle(host::Console& con, CursorState& cursor, CursorSpeed& speed, const ScreenArea& area,
                PuzzleState& state) {
  EditorContext ed(con, cursor, speed, area, state);
  ed.CursorX = state.HomeX;
  ed.CursorY = state.HomeY;
  FullRebuild(ed);
  while (ed.LastKey != kEnter) {
    con.MoveCursor(ed.CursorX, ed.CursorY);
    ed.LastKey = ReadEditorKey(con);
    switch (ed.LastKey) {
      case kUp:
        MoveBy(ed, ed.CursorY, -speed.RowStep, state.TopY, state.BottomY);
        break;
      case kDown:
        MoveBy(ed, ed.CursorY, speed.RowStep, state.TopY, state.BottomY);
        break;
      case kLeft:
        MoveBy(ed, ed.CursorX, -speed.ColStep, state.LeftX, state.RightX);
        break;
      case kRight:
        MoveBy(ed, ed.CursorX, speed.ColStep, state.LeftX, state.RightX);
        break;
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
        speed.RowStep = static_cast<std::int16_t>(ed.LastKey - '0');
        speed.ColStep = static_cast<std::int16_t>(2 * speed.RowStep);
        break;
      case '9':
        if (state.LateralSym) {
          state.LateralSym = false;
        } else {
          state.LateralSym = true;
          state.DiagonalSym = false;
        }
        GridRedraw(ed);
        break;
      case '0':
        if (state.DiagonalSym) {
          state.DiagonalSym = false;
        } else {
          state.DiagonalSym = true;
          state.LateralSym = false;
        }
        GridRedraw(ed);
        break;
      case '/':
        state.BrightWords = !state.BrightWords;
        GridRedraw(ed);
        break;
      case '+':
        InsertWord(ed);
        break;
      case '-':
        RuboutWord(ed);
        break;
      case '*':
        FetchWord(ed);
        break;
      default:
        break;  // any other key is ignored, without a bell
    }
  }
}

}  // namespace lexigrid
