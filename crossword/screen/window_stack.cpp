/*
 * Draws pop-up windows straight into the console's cells and keeps what they cover on a stack. The
 * cell helpers work on whatever text window is selected, so opening, closing and redrawing select
 * the frame rectangle before calling them. Opening demotes the old top frame, saves the console
 * state and covered cells, draws, and pushes the node; closing puts both back, pops the node and
 * promotes the window beneath. Painting the interior relies on the smaller text window that
 * drawing a frame leaves selected.
 */
#include "crossword/screen/window_stack.h"

#include <algorithm>

namespace lexigrid {
namespace {

// The absolute 0-based cell of window position (x, y), if it lies inside the window.
bool WindowCell(const host::Console& con, int x, int y, int& column, int& row) {
  if (x < 1 || y < 1 || x > con.WindowWidth() || y > con.WindowHeight()) return false;
  // Both origins are 1-based, so one is taken off for each: x = 58 in a window starting at column
  // 11 is cell 67.
  column = con.WindowLeft() - 1 + x - 1;
  row = con.WindowTop() - 1 + y - 1;
  return true;
}

// A frame only two cells wide or high has no interior.  The console keeps no empty
// text window, so after the frame is drawn the text window is still the frame
// rectangle, and clearing or painting "the interior" would wipe the frame.
bool HasInterior(const WindowDef& def) {
  return def.Right - def.Left >= 2 && def.Bottom - def.Top >= 2;
}

}  // namespace

void FastWrite(host::Console& con, int x, int y, std::string_view text, std::uint8_t attr) {
  int column = 0, row = 0;
  if (text.empty() || !WindowCell(con, x, y, column, row)) return;
  // The right edge is 1-based and column is 0-based, so their difference counts the cells left,
  // including the edge: 70 - 67 = 3.
  int count = std::min(static_cast<int>(text.size()), con.WindowRight() - column);
  for (int i = 0; i < count; ++i)
    con.Screen().At(column + i, row) =
        host::Cell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]), attr};
}

void FastFill(host::Console& con, int x, int y, int count, std::uint8_t ch, std::uint8_t attr) {
  int column = 0, row = 0;
  if (count <= 0 || !WindowCell(con, x, y, column, row)) return;
  count = std::min(count, con.WindowRight() - column);
  for (int i = 0; i < count; ++i) con.Screen().At(column + i, row) = host::Cell{ch, attr};
}

void FillWindow(host::Console& con, std::uint8_t ch, std::uint8_t attr) {
  for (int r = con.WindowTop() - 1; r < con.WindowBottom(); ++r)
    for (int c = con.WindowLeft() - 1; c < con.WindowRight(); ++c)
      con.Screen().At(c, r) = host::Cell{ch, attr};
}

int RegionSize(const host::Console& con) {
  return con.WindowWidth() * con.WindowHeight() * 2;
}

// The buffer carries no dimensions, so restoring needs the same rectangle selected; another width
// would shift the rows.
void SaveRegion(const host::Console& con, std::vector<std::uint8_t>& buffer) {
  buffer.clear();
  buffer.reserve(static_cast<std::size_t>(RegionSize(con)));
  for (int r = con.WindowTop() - 1; r < con.WindowBottom(); ++r) {
    for (int c = con.WindowLeft() - 1; c < con.WindowRight(); ++c) {
      const host::Cell& cell = con.Screen().At(c, r);
      buffer.push_back(cell.ch);
      buffer.push_back(cell.attr);
    }
  }
}

void RestoreRegion(host::Console& con, const std::vector<std::uint8_t>& buffer) {
  std::size_t i = 0;
  for (int r = con.WindowTop() - 1; r < con.WindowBottom(); ++r) {
    for (int c = con.WindowLeft() - 1; c < con.WindowRight(); ++c) {
      if (i + 1 >= buffer.size()) return;  // a short buffer restores what it holds
      con.Screen().At(c, r) = host::Cell{buffer[i], buffer[i + 1]};
      i += 2;
    }
  }
}

void WindowStack::DrawFrame(std::string_view caption, const FrameSet& frame, std::uint8_t titleAttr,
                            std::uint8_t frameAttr) {
  const int w = con_.WindowWidth();
  const int h = con_.WindowHeight();
  FastFill(con_, 1, 1, 1, frame[0], frameAttr);
  // In a frame two cells wide the count is 0 and no edge is drawn between the corners.
  FastFill(con_, 2, 1, w - 2, frame[1], frameAttr);
  FastFill(con_, w, 1, 1, frame[2], frameAttr);
  if (static_cast<int>(caption.size()) > w - 2)
    caption = caption.substr(0, static_cast<std::size_t>(std::max(w - 2, 0)));
  // A 20-character caption in a window 38 wide starts at (38 - 20) / 2 + 1 = 10. An odd leftover
  // cell falls on the right.
  FastWrite(con_, (w - static_cast<int>(caption.size())) / 2 + 1, 1, caption, titleAttr);
  for (int y = 2; y <= h - 1; ++y) {
    FastFill(con_, 1, y, 1, frame[3], frameAttr);
    FastFill(con_, w, y, 1, frame[4], frameAttr);
  }
  FastFill(con_, 1, h, 1, frame[5], frameAttr);
  FastFill(con_, 2, h, w - 2, frame[6], frameAttr);
  FastFill(con_, w, h, 1, frame[7], frameAttr);
  con_.SelectWindow(con_.WindowLeft() + 1, con_.WindowTop() + 1, con_.WindowRight() - 1,
                    con_.WindowBottom() - 1);
}

void WindowStack::OpenWindow(const WindowDef& def) {
  // This must come before the push, while the old top is still last in the list, and before the
  // save, so that the covered cells already hold its single-line frame.
  RedrawTopFrame(false);
  WindowNode node;
  // The state is taken before the new rectangle is selected, so that closing brings back the
  // caller's text window and not this one.
  node.Saved = con_.State();
  node.TitleAttr = def.ColourOn ? def.ColourTitleAttr : def.MonoTitleAttr;
  node.FrameAttr = def.ColourOn ? def.ColourFrameAttr : def.MonoFrameAttr;
  node.TitleCopy = def.Caption.substr(0, 63);
  node.Left = def.Left;
  node.Top = def.Top;
  node.Right = def.Right;
  node.Bottom = def.Bottom;
  con_.SelectWindow(def.Left, def.Top, def.Right, def.Bottom);
  // Saving has to happen between the selection and the drawing: DrawFrame overwrites the border
  // cells and then shrinks the text window, which would leave the border out of the copy.
  SaveRegion(con_, node.Under);
  DrawFrame(node.TitleCopy, DoubleFrame, node.TitleAttr, node.FrameAttr);
  nodes_.push_back(std::move(node));
  if (HasInterior(def)) con_.ClearWindow();
}

void WindowStack::CloseWindow() {
  if (nodes_.empty()) return;
  WindowNode& node = nodes_.back();
  // The frame rectangle is kept in the node, so a dialog that left a smaller text
  // window behind still gives back exactly the cells its window covered.
  con_.SelectWindow(node.Left, node.Top, node.Right, node.Bottom);
  RestoreRegion(con_, node.Under);
  // The state goes back after the cells, since selecting the frame changed the text window, and
  // before the pop, which destroys the node that the reference names.
  con_.Restore(node.Saved);
  nodes_.pop_back();
  RedrawTopFrame(true);
}

void WindowStack::RedrawTopFrame(bool active) {
  if (nodes_.empty()) return;
  const WindowNode& node = nodes_.back();
  // DrawFrame leaves the text window shrunk to the interior, so the state is kept here and
  // restored, and callers see no change.
  host::ConsoleState state = con_.State();
  con_.SelectWindow(node.Left, node.Top, node.Right, node.Bottom);
  if (active) {
    DrawFrame(node.TitleCopy, DoubleFrame, node.TitleAttr, node.FrameAttr);
  } else {
    // An inactive window's caption takes the frame attribute too, losing its highlight.
    DrawFrame(node.TitleCopy, SingleFrame, node.FrameAttr, node.FrameAttr);
  }
  con_.Restore(state);
}

void WindowStack::SetWindowColours(const WindowDef& def, std::uint8_t background, std::uint8_t& highAttr,
                                   std::uint8_t& normAttr) {
  const bool paint = HasInterior(def);
  if (def.ColourOn) {
    // The background moves into the upper four bits: background 1 gives 0x10, which turns a title
    // attribute of 0x0F into 0x1F and a frame attribute of 0x07 into 0x17.
    auto paper = static_cast<std::uint8_t>(16 * background);
    if (paint) FillWindow(con_, ' ', paper);
    highAttr = static_cast<std::uint8_t>(def.ColourTitleAttr + paper);
    normAttr = static_cast<std::uint8_t>(def.ColourFrameAttr + paper);
  } else {
    // Monochrome ignores the background argument and hands back the definition's attributes
    // unchanged.
    if (paint) FillWindow(con_, ' ', 0x00);
    highAttr = def.MonoTitleAttr;
    normAttr = def.MonoFrameAttr;
  }
}

}  // namespace lexigrid
