/*
 * Holds the grid rules of a draft and the editing session on top of them. Entries are not stored
 * but derived from the blocks, and clues and locks are tied to them by start cell and direction.
 * An edit copies the current grid, changes the copy and passes it to Commit, which drops orphaned
 * clues and locks, adds an undo step and calls Refresh to rebuild the entry index. Undo and Redo
 * only move the position among the steps and refresh as well. Rows and columns count from 1.
 */
#include "crossword/compose/draft_grid.h"

#include <algorithm>
#include <utility>

namespace lexigrid::compose {

// Cycles half-turn, mirror, none and back to half-turn.
Symmetry NextSymmetry(Symmetry s) {
  switch (s) {
    case Symmetry::kHalfTurn:
      return Symmetry::kMirror;
    case Symmetry::kMirror:
      return Symmetry::kNone;
    case Symmetry::kNone:
      break;
  }
  return Symmetry::kHalfTurn;
}

std::string_view SymmetryName(Symmetry s) {
  switch (s) {
    case Symmetry::kHalfTurn:
      return "half-turn";
    case Symmetry::kMirror:
      return "left-right mirror";
    case Symmetry::kNone:
      break;
  }
  return "no symmetry";
}

DraftGrid DraftGrid::Empty(int width, int height) {
  DraftGrid grid;
  grid.width = width;
  grid.height = height;
  grid.cells.assign(static_cast<std::size_t>(width * height), kEmptyCell);
  return grid;
}

namespace {

// Cells outside the grid count like blocks, so callers can look past an edge without a check and
// entries end there.
bool Open(const DraftGrid& g, int row, int col) {
  return g.Inside(row, col) && !g.IsBlock(row, col);
}

// The length of the run that starts at a cell, or 0 when none of two or more does.
int RunFrom(const DraftGrid& g, int row, int col, bool across) {
  const int dr = across ? 0 : 1, dc = across ? 1 : 0;
  // A cell whose predecessor is open lies inside a run and starts none. In the row AB#CDE the
  // answer is 3 at column 4 and 0 at column 5.
  if (!Open(g, row, col) || Open(g, row - dr, col - dc)) return 0;
  int length = 0;
  while (Open(g, row + dr * length, col + dc * length)) ++length;
  return length >= 2 ? length : 0;
}

// Drops clues and locks whose entry is gone.
void KeepEntries(DraftGrid& g) {
  // Only the start decides. An entry that got longer or shorter but still begins in the same cell
  // keeps its clue and its lock.
  auto gone = [&](const EntryKey& k) { return RunFrom(g, k.row, k.col, k.across) == 0; };
  std::erase_if(g.clues, [&](const auto& clue) { return gone(clue.first); });
  std::erase_if(g.locks, gone);
}

}  // namespace

std::vector<Entry> FindEntries(const DraftGrid& grid) {
  std::vector<Entry> entries;
  int number = 0;
  for (int row = 1; row <= grid.height; ++row) {
    for (int col = 1; col <= grid.width; ++col) {
      const int across = RunFrom(grid, row, col, true);
      const int down = RunFrom(grid, row, col, false);
      if (across == 0 && down == 0) continue;
      // Counted once per starting cell in reading order, so across and down entries from one cell
      // share a number. An open 3 x 3 grid gets 1, 2 and 3 along the top row, then 4 and 5 down
      // the left side.
      ++number;
      if (across != 0) entries.push_back(Entry{{row, col, true}, across, number});
      if (down != 0) entries.push_back(Entry{{row, col, false}, down, number});
    }
  }
  return entries;
}

// An entry of C, an empty cell and T gives "C.T", the form ComposeWords expects.
std::string EntryPattern(const DraftGrid& grid, const Entry& entry) {
  std::string pattern;
  for (int i = 0; i < entry.length; ++i) {
    const std::uint8_t c = grid.At(entry.RowOf(i), entry.ColOf(i));
    pattern.push_back(c == kEmptyCell ? '.' : static_cast<char>(c));
  }
  return pattern;
}

GridFigures CountFigures(const DraftGrid& grid, const std::vector<Entry>& entries) {
  GridFigures f;
  f.words = static_cast<int>(entries.size());
  // Adds up entry lengths, so a cell in both an across and a down entry counts twice: an open 3 x
  // 3 grid has 9 cells but 6 words and 18 letters.
  for (const Entry& e : entries) f.letters += e.length;
  for (std::uint8_t c : grid.cells) {
    if (c == kBlockCell) ++f.blocks;
    if (c == kEmptyCell) ++f.empty;
  }
  return f;
}

Composition::Composition(DraftGrid first) {
  // Cleaned before the copy to saved_, so that the saved grid and the first step are equal.
  KeepEntries(first);
  saved_ = first;
  steps_.push_back(std::move(first));
  row_ = (Grid().height + 1) / 2;
  col_ = (Grid().width + 1) / 2;
  Refresh();
}

// Must run after each change of the current step. It rebuilds entries_, so Entry pointers obtained
// earlier are no longer valid afterwards.
void Composition::Refresh() {
  const DraftGrid& g = Grid();
  entries_ = FindEntries(g);
  // -1 marks a cell without an entry in that direction, such as a block or a cell shut in between
  // two.
  acrossOf_.assign(g.cells.size(), -1);
  downOf_.assign(g.cells.size(), -1);
  for (std::size_t n = 0; n < entries_.size(); ++n) {
    const Entry& e = entries_[n];
    for (int i = 0; i < e.length; ++i)
      (e.key.across ? acrossOf_ : downOf_)[g.Index(e.RowOf(i), e.ColOf(i))] = static_cast<int>(n);
  }
}

const Entry* Composition::EntryThrough(int row, int col, bool across) const {
  if (!Grid().Inside(row, col)) return nullptr;
  const int n = (across ? acrossOf_ : downOf_)[Grid().Index(row, col)];
  return n < 0 ? nullptr : &entries_[static_cast<std::size_t>(n)];
}

// A lock on either entry through the cell protects it, so a locked across word also fixes its
// letters in the down words.
bool Composition::Locked(int row, int col) const {
  for (bool across : {true, false}) {
    const Entry* e = EntryThrough(row, col, across);
    if (e != nullptr && Grid().locks.contains(e->key)) return true;
  }
  return false;
}

// Blocks do not stop the cursor, only the edge does.
bool Composition::Move(int rows, int cols) {
  const int row = row_ + rows, col = col_ + cols;
  if (!Grid().Inside(row, col)) return false;
  row_ = row;
  col_ = col;
  return true;
}

bool Composition::NextEntry(int step) {
  if (entries_.empty()) return false;
  // The entries in the order Tab walks them: the across ones by number, then
  // the down ones.
  std::vector<const Entry*> order;
  for (bool across : {true, false})
    for (const Entry& e : entries_)
      if (e.key.across == across) order.push_back(&e);
  const Entry* here = Current();
  const auto count = static_cast<long>(order.size());
  long at = -1;
  // Compared by address, which works because `order` points into entries_ itself.
  for (long i = 0; i < count; ++i)
    if (order[static_cast<std::size_t>(i)] == here) at = i;
  if (at < 0) {
    // Not in an entry of this direction: the first entry after the cursor (or
    // before it, going back) in reading order.
    at = step > 0 ? -1 : 0;
    for (long i = 0; i < count; ++i) {
      const EntryKey& k = order[static_cast<std::size_t>(i)]->key;
      // The last match wins. If the entry at index 1 is the last one before the cursor, going
      // forward sets 1 and lands on 2, while going back sets 2 and lands on 1.
      if (k.across == across_ && std::pair(k.row, k.col) < std::pair(row_, col_)) at = step > 0 ? i : i + 1;
    }
  }
  // The second modulo is needed because % keeps the sign in C++: with 5 entries, stepping back
  // from 0 gives -1, then 4.
  const long next = ((at + step) % count + count) % count;
  const Entry& e = *order[static_cast<std::size_t>(next)];
  Place(e.key.row, e.key.col, e.key.across);
  return true;
}

bool Composition::ToEntryStart() {
  const Entry* e = Current();
  if (e == nullptr) return false;
  Place(e->key.row, e->key.col, across_);
  return true;
}

bool Composition::ToEntryEnd() {
  const Entry* e = Current();
  if (e == nullptr) return false;
  Place(e->RowOf(e->length - 1), e->ColOf(e->length - 1), across_);
  return true;
}

void Composition::Place(int row, int col, bool across) {
  if (!Grid().Inside(row, col)) return;
  row_ = row;
  col_ = col;
  across_ = across;
}

// An edit that changes nothing adds no step and leaves the redo steps alone. Otherwise the undone
// steps are cut off: with five steps and at_ at 2, three stay and the new one becomes index 3. at_
// has to move before Refresh, which reads the current grid.
bool Composition::Commit(DraftGrid next) {
  KeepEntries(next);
  if (next == Grid()) return true;
  steps_.resize(at_ + 1);
  steps_.push_back(std::move(next));
  ++at_;
  Refresh();
  return true;
}

bool Composition::CellChangeable(int row, int col) const {
  return Grid().Inside(row, col) && !Grid().IsBlock(row, col) && !Locked(row, col);
}

bool Composition::BlockChangeable(int row, int col) const {
  if (!Grid().Inside(row, col) || Locked(row, col)) return false;
  // A block just before or after a locked entry holds the entry's length.
  for (const EntryKey& k : Grid().locks) {
    const Entry* e = EntryThrough(k.row, k.col, k.across);
    if (e == nullptr) continue;
    const int dr = k.across ? 0 : 1, dc = k.across ? 1 : 0;
    // For a locked across entry of 4 cells starting at row 2, column 3, these are columns 2 and 7
    // of that row.
    if ((row == k.row - dr && col == k.col - dc) ||
        (row == k.row + dr * e->length && col == k.col + dc * e->length))
      return false;
  }
  return true;
}

bool Composition::TypeLetter(std::uint8_t letter) {
  if (!CellChangeable(row_, col_)) return false;
  DraftGrid next = Grid();
  next.At(row_, col_) = letter;
  Commit(std::move(next));
  // On along the entry, or on along the row or column where none runs.
  const int dr = across_ ? 0 : 1, dc = across_ ? 1 : 0;
  // Typing in the last cell of an entry leaves the cursor there.
  if (Grid().Inside(row_ + dr, col_ + dc) && !Grid().IsBlock(row_ + dr, col_ + dc)) Move(dr, dc);
  return true;
}

bool Composition::Backspace() {
  if (Grid().IsBlock(row_, col_)) return false;
  // An empty cell needs no edit, so the cursor can step back through one even in a locked entry.
  if (Grid().At(row_, col_) != kEmptyCell) {
    if (Locked(row_, col_)) return false;
    DraftGrid next = Grid();
    next.At(row_, col_) = kEmptyCell;
    Commit(std::move(next));
  }
  const int dr = across_ ? 0 : 1, dc = across_ ? 1 : 0;
  if (Grid().Inside(row_ - dr, col_ - dc) && !Grid().IsBlock(row_ - dr, col_ - dc)) Move(-dr, -dc);
  return true;
}

bool Composition::Delete() {
  if (Grid().IsBlock(row_, col_)) return false;
  if (Grid().At(row_, col_) == kEmptyCell) return true;
  if (Locked(row_, col_)) return false;
  DraftGrid next = Grid();
  next.At(row_, col_) = kEmptyCell;
  return Commit(std::move(next));
}

bool Composition::ToggleBlock() {
  const DraftGrid& g = Grid();
  int row2 = row_, col2 = col_;
  // The partner cell in a 15 x 15 grid: row 2, column 3 pairs with row 14, column 13 by half-turn
  // and with row 2, column 13 by mirror. A cell on the centre or axis is its own partner.
  if (symmetry_ == Symmetry::kHalfTurn) {
    row2 = g.height + 1 - row_;
    col2 = g.width + 1 - col_;
  } else if (symmetry_ == Symmetry::kMirror) {
    col2 = g.width + 1 - col_;
  }
  if (!BlockChangeable(row_, col_) || !BlockChangeable(row2, col2)) return false;
  // The cursor's cell decides for both, so a pair that did not match becomes equal. A block
  // replaces any letter, and opening one leaves an empty cell.
  const std::uint8_t now = g.IsBlock(row_, col_) ? kEmptyCell : kBlockCell;
  DraftGrid next = g;
  next.At(row_, col_) = now;
  next.At(row2, col2) = now;
  return Commit(std::move(next));
}

bool Composition::ToggleLock() {
  const Entry* e = Current();
  if (e == nullptr) return false;
  DraftGrid next = Grid();
  if (!next.locks.erase(e->key)) next.locks.insert(e->key);
  return Commit(std::move(next));
}

bool Composition::SetClue(const EntryKey& key, std::string_view clue) {
  const Entry* e = EntryThrough(key.row, key.col, key.across);
  // EntryThrough also finds an entry from a cell in its middle, so the key is compared to insist
  // on the start cell.
  if (e == nullptr || e->key != key) return false;
  DraftGrid next = Grid();
  if (clue.empty())
    next.clues.erase(key);
  else
    next.clues[key] = std::string(clue.substr(0, kMaxClueChars));
  return Commit(std::move(next));
}

bool Composition::WriteWord(std::string_view word) {
  const Entry* e = Current();
  if (e == nullptr || static_cast<int>(word.size()) != e->length || Grid().locks.contains(e->key))
    return false;
  DraftGrid next = Grid();
  for (int i = 0; i < e->length; ++i) {
    std::uint8_t& cell = next.At(e->RowOf(i), e->ColOf(i));
    const auto letter = static_cast<std::uint8_t>(word[static_cast<std::size_t>(i)]);
    // Letters already there must agree: "C.T" takes CAT but not COG. An empty cell may still be
    // locked by the crossing entry. Returning midway is harmless because only the copy was
    // changed.
    if (cell != kEmptyCell && cell != letter) return false;
    if (cell == kEmptyCell && Locked(e->RowOf(i), e->ColOf(i))) return false;
    cell = letter;
  }
  return Commit(std::move(next));
}

bool Composition::FillCells(const std::vector<std::uint8_t>& letters) {
  const DraftGrid& g = Grid();
  if (letters.size() != g.cells.size()) return false;
  DraftGrid next = g;
  for (int row = 1; row <= g.height; ++row) {
    for (int col = 1; col <= g.width; ++col) {
      const std::uint8_t letter = letters[g.Index(row, col)];
      if (letter == kEmptyCell) continue;
      // All or nothing: one letter aimed at a block, a filled cell or a locked one rejects the
      // whole fill.
      if (g.At(row, col) != kEmptyCell || Locked(row, col)) return false;
      next.At(row, col) = letter;
    }
  }
  return Commit(std::move(next));
}

bool Composition::Undo() {
  if (at_ == 0) return false;
  --at_;
  Refresh();
  return true;
}

bool Composition::Redo() {
  // Undone steps stay in steps_ until the next real change cuts them off in Commit.
  if (at_ + 1 >= steps_.size()) return false;
  ++at_;
  Refresh();
  return true;
}

}  // namespace lexigrid::compose
