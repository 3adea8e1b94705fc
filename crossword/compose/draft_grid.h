// The puzzle being composed: a grid of blocks, empty cells and letters, the clues
// of its entries and the entries locked as theme entries, with the edits the
// compose screen makes, each kept as one step that can be undone and redone.
//
// An entry is a run of two or more cells that are not blocks, across or down,
// between blocks or the grid's edges.  Entries are numbered in reading order the
// way every crossword program numbers them.  A clue and a lock belong to an
// entry by its first cell and direction, so they stay with it while blocks
// elsewhere renumber the grid, and go when an edit takes that entry away.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lexigrid::compose {

inline constexpr std::uint8_t kEmptyCell = 0;
inline constexpr std::uint8_t kBlockCell = '#';
inline constexpr int kMinSide = 3;
inline constexpr int kMaxSide = 23;

// Which cell a block takes along: the one a half turn of the grid puts in its
// place, its mirror image across the middle column, or none.
enum class Symmetry { kHalfTurn, kMirror, kNone };
// The next of the three, in the order F2 goes through them.
Symmetry NextSymmetry(Symmetry s);
// "half-turn", "left-right mirror", "no symmetry".
std::string_view SymmetryName(Symmetry s);

// An entry's first cell (rows and columns from 1) and its direction.
struct EntryKey {
  int row = 0;
  int col = 0;
  bool across = true;
  friend auto operator<=>(const EntryKey&, const EntryKey&) = default;
};

struct Entry {
  EntryKey key;
  int length = 0;
  int number = 0;
  // The cell of letter i (0-based).
  int RowOf(int i) const { return key.across ? key.row : key.row + i; }
  int ColOf(int i) const { return key.across ? key.col + i : key.col; }
};

struct DraftGrid {
  int width = 15;
  int height = 15;
  // Row-major: kBlockCell, kEmptyCell or a letter (a CP437 byte, A to Z when typed).
  std::vector<std::uint8_t> cells;
  std::map<EntryKey, std::string> clues;  // CP437, at most kMaxClueChars
  std::set<EntryKey> locks;

  static DraftGrid Empty(int width, int height);
  bool Inside(int row, int col) const { return row >= 1 && row <= height && col >= 1 && col <= width; }
  std::uint8_t At(int row, int col) const { return cells[Index(row, col)]; }
  std::uint8_t& At(int row, int col) { return cells[Index(row, col)]; }
  bool IsBlock(int row, int col) const { return At(row, col) == kBlockCell; }
  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>((row - 1) * width + (col - 1));
  }
  friend bool operator==(const DraftGrid&, const DraftGrid&) = default;
};

inline constexpr std::size_t kMaxClueChars = 63;

// Every entry, by number, the across entry before the down entry of a number.
std::vector<Entry> FindEntries(const DraftGrid& grid);

// The letters of an entry as a pattern: its letters, "." for each empty cell.
std::string EntryPattern(const DraftGrid& grid, const Entry& entry);

// The figures the status line shows.
struct GridFigures {
  int words = 0;
  int blocks = 0;
  int empty = 0;
  int letters = 0;  // letters of all entries together, for the average length
};
GridFigures CountFigures(const DraftGrid& grid, const std::vector<Entry>& entries);

// The compose screen's puzzle: the grid with its history of steps, the cursor
// and the direction it writes in.  Every operation that changes the grid makes
// one step; one that would change nothing makes none, and one that is refused
// (a locked entry, a block under the cursor) returns false and changes nothing.
class Composition {
 public:
  explicit Composition(DraftGrid first);

  const DraftGrid& Grid() const { return steps_[at_]; }
  const std::vector<Entry>& Entries() const { return entries_; }

  int Row() const { return row_; }
  int Col() const { return col_; }
  bool Across() const { return across_; }
  Symmetry Symmetric() const { return symmetry_; }
  void SetSymmetry(Symmetry s) { symmetry_ = s; }

  // The entry through a cell in one direction, or null (a block, or a cell that
  // stands alone in that direction).
  const Entry* EntryThrough(int row, int col, bool across) const;
  const Entry* Current() const { return EntryThrough(row_, col_, across_); }
  // Whether the cell belongs to a locked entry.
  bool Locked(int row, int col) const;

  // Cursor moves; false when the move would leave the grid or there is nowhere to go.
  bool Move(int rows, int cols);
  bool NextEntry(int step);  // +1 Tab, -1 Shift-Tab, through the entries of both directions
  void SwitchDirection() { across_ = !across_; }
  bool ToEntryStart();
  bool ToEntryEnd();
  void Place(int row, int col, bool across);

  // Edits.
  bool TypeLetter(std::uint8_t letter);
  bool Backspace();
  bool Delete();
  bool ToggleBlock();
  bool ToggleLock();
  bool SetClue(const EntryKey& key, std::string_view clue);
  // Writes a word into the current entry; false when it does not fit the
  // entry's letters or the entry is locked.
  bool WriteWord(std::string_view word);
  // Gives empty cells letters as one step (cells row-major, kEmptyCell for a
  // cell left as it is); false when it would touch a block, a letter or a locked cell.
  bool FillCells(const std::vector<std::uint8_t>& letters);

  bool Undo();
  bool Redo();
  std::size_t StepsBack() const { return at_; }

  // Unsaved changes: the grid is another than the one last saved or opened.
  bool Modified() const { return Grid() != saved_; }
  void MarkSaved() { saved_ = Grid(); }

 private:
  // Makes `next` the newest step when it differs from the current grid.
  bool Commit(DraftGrid next);
  bool CellChangeable(int row, int col) const;
  bool BlockChangeable(int row, int col) const;
  void Refresh();

  std::vector<DraftGrid> steps_;
  std::size_t at_ = 0;
  DraftGrid saved_;
  std::vector<Entry> entries_;
  // The entry through each cell: index into entries_ or -1, across and down.
  std::vector<int> acrossOf_, downOf_;
  int row_ = 1, col_ = 1;
  bool across_ = true;
  Symmetry symmetry_ = Symmetry::kHalfTurn;
};

}  // namespace lexigrid::compose
