// The editor's word operations from the cursor cell (insert, rub out, fetch from
// the move list) and the symmetry guides drawn after each word.

#include <string>

#include "crossword/editor/editor_context.h"
#include "crossword/puzzle/numbering.h"

namespace lexigrid {
namespace {

constexpr std::uint8_t kScanRight = 77;
constexpr std::uint8_t kScanDown = 80;
constexpr std::uint8_t kScanEsc = 1;
constexpr int kPromptLines = 5;

std::string UpperCaseLetters(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// One image cell of a guide: a "+" where the grid shows no letter.  A cell off the
// grid (the image of a damaged word) gets nothing.
void MarkCell(EditorContext& ed, int col, int row) {
  const PuzzleState& state = ed.state;
  if (row < 1 || row > state.Size || col < 1 || col > state.Size) return;
  ed.con.MoveCursor(2 * col, row);
  if (state.EditGrid[GridIndex(row, col)] == '-') ed.con.Write('+');
}

// Whether the panel's lines above the prompt moved.
bool PanelScrolled(const host::ScreenBuffer& before, const host::ScreenBuffer& after, const ScreenArea& panel,
                   int promptRow) {
  for (int row = panel.Top; row < panel.Top + promptRow - 1; ++row)
    for (int col = panel.Left; col <= panel.Right; ++col)
      if (!(before.At(col - 1, row - 1) == after.At(col - 1, row - 1))) return true;
  return false;
}

// The rows of the prompt, from the column it starts in to the end of each.
void ClearPrompt(EditorContext& ed, int promptRow) {
  host::Console& con = ed.con;
  const int column = ed.state.PanelArea.PromptCol;
  for (int row = promptRow; row < promptRow + kPromptLines; ++row) {
    con.MoveCursor(column, row);
    if (con.CursorRow() == row) con.ClearToEndOfRow();
  }
}

}  // namespace

std::uint8_t ReadDirectionKey(host::Console& con) {
  switch (con.ReadBiosKey().scan) {
    case kScanRight:
      return 'A';
    case kScanDown:
      return 'D';
    case kScanEsc:
      return 27;
    default:
      return 0;
  }
}

bool AskEntry(EditorContext& ed, std::uint8_t key, WordRec& rec) {
  host::Console& con = ed.con;
  PuzzleState& state = ed.state;
  ScreenArea& panel = state.PanelArea;
  const int p = panel.PromptRow;
  con.SelectWindow(panel.Left, panel.Top, panel.Right, panel.Bottom);
  con.MoveCursor(1, p);
  panel.PromptCol = 1;

  con.SetAttr(ed.HighAttr);
  con.Write("Entry \x1A, \x19 or <Esc>:");
  const int afterPrompt = con.CursorColumn();
  std::uint8_t direction;
  for (;;) {
    con.MoveCursor(afterPrompt, p);
    con.ClearToEndOfRow();
    direction = ReadDirectionKey(con);
    if (direction != 0) break;
    Beep(con, 1);
  }

  bool filled = false;
  if (direction != 27) {
    const int col = ed.CursorX / 2;
    const int row = ed.CursorY;
    if (key == '+') {
      con.MoveCursor(1, p + 1);
      con.Write("Word: ");
      con.SetAttr(ed.NormalAttr);
      con.ClearToEndOfRow();
      const host::ScreenBuffer before = con.Screen();
      const std::string typed = con.ReadLine().substr(0, kMaxWordChars);
      const int length = static_cast<int>(typed.size());
      // A long echo on the narrowest panel reaches the panel's last row, and the
      // panel scrolls: its lines are written again, so that the help stays whole.
      if (PanelScrolled(before, con.Screen(), panel, p)) {
        con.SelectWindow(panel.Left, panel.Top, panel.Right, panel.Bottom);
        con.SetAttr(ed.NormalAttr);
        con.ClearWindow();
        DrawEditorPanel(ed);
      }
      // Nothing typed: nothing to insert, and no word is rubbed out for it.
      if (length == 0) {
        filled = false;
      } else {
        WordRec typedWord;
        typedWord.Kind = direction;
        typedWord.Col = static_cast<std::uint8_t>(col);
        typedWord.Row = static_cast<std::uint8_t>(row);
        typedWord.Len = static_cast<std::uint8_t>(length);
        if (WordInGrid(typedWord, state.Size)) {
          typedWord.SetWord(UpperCaseLetters(typed));
          rec = typedWord;
          filled = true;
        } else {
          Beep(con, 1);
        }
      }
    } else {
      rec.Kind = direction;
      rec.Col = static_cast<std::uint8_t>(col);
      rec.Row = static_cast<std::uint8_t>(row);
      rec.Len = 0;
      filled = true;
    }
  }
  ClearPrompt(ed, p);
  SelectGridArea(ed);
  return filled;
}

// A word of the same direction that starts where `rec` is to go is rubbed out
// first: it goes to the move list with its clue, as "-" would send it, rather
// than being written over and lost.
void MoveOutReplacedWord(PuzzleState& state, const WordRec& rec) {
  const WordRec* old = nullptr;
  if (rec.Kind == 'A') old = state.AcrossList.Find(rec.Row, rec.Col);
  if (rec.Kind == 'D') old = state.DownList.Find(rec.Row, rec.Col);
  if (old == nullptr || (rec.Kind == 'A' && rec.Col == 0)) return;
  WordRec rubout = *old;
  rubout.Len = 0;
  PostWord(state, rubout);
}

void InsertWord(EditorContext& ed) {
  if (!AskEntry(ed, '+', ed.EntryRec)) return;
  ed.con.SetAttr(ed.state.BrightWords ? ed.HighAttr : ed.NormalAttr);
  MoveOutReplacedWord(ed.state, ed.EntryRec);
  PostWord(ed.state, ed.EntryRec);
  ed.state.Modified = true;
  // The whole grid is drawn again, so that no letter of a longer word it
  // replaced stays on the screen.
  GridRedraw(ed);
}

void RuboutWord(EditorContext& ed) {
  if (!AskEntry(ed, '-', ed.EntryRec)) return;
  if (PostWord(ed.state, ed.EntryRec) > 0) {
    ed.state.Modified = true;
    GridRedraw(ed);
  } else {
    Beep(ed.con, 1);
  }
}

void FetchWord(EditorContext& ed) {
  if (ed.state.MoveList.Empty()) {
    Beep(ed.con, 1);
    return;
  }
  if (!AskEntry(ed, '*', ed.EntryRec)) return;
  if (ChooseFromMoveList(ed.con, ed.area, ed.state, ed.EntryRec)) {
    MoveOutReplacedWord(ed.state, ed.EntryRec);
    PostWord(ed.state, ed.EntryRec);
    ed.state.Modified = true;
  } else if (ed.EntryRec.Kind != 'Z') {
    Beep(ed.con, 1);
  }
  FullRebuild(ed);
}

// The half turn about the grid's centre.
void MarkDiagonal(EditorContext& ed, const WordRec& w) {
  const int size = ed.state.Size;
  const int c = w.Col, r = w.Row, length = w.Len;
  if (w.Kind == 'A') {
    for (int x = size + 2 - c - length; x <= size + 1 - c; ++x) MarkCell(ed, x, size + 1 - r);
  } else {
    for (int y = size + 2 - r - length; y <= size + 1 - r; ++y) MarkCell(ed, size + 1 - c, y);
  }
}

// The mirror about the grid's vertical centre line.
void MarkLateral(EditorContext& ed, const WordRec& w) {
  const int size = ed.state.Size;
  const int c = w.Col, r = w.Row, length = w.Len;
  if (w.Kind == 'A') {
    for (int x = size + 2 - c - length; x <= size + 1 - c; ++x) MarkCell(ed, x, r);
  } else {
    for (int y = r; y <= r + length - 1; ++y) MarkCell(ed, size + 1 - c, y);
  }
}

}  // namespace lexigrid
