// The puzzle in memory: the word record, the three word lists, the grids and the
// one state record of a run, with the operations every other part of Lexigrid uses
// to change the lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_layer.h"
#include "crossword/screen/screen_area.h"

namespace lexigrid {

inline constexpr std::size_t kWordRecBytes = 96;
inline constexpr std::size_t kMaxWordChars = 23;
inline constexpr std::size_t kMaxClueChars = 63;

// One word of the puzzle, as it stands in a .Xwd file.  The strings are kept as
// their raw bytes (length byte first) so that a record from a damaged file, whose
// length byte may exceed its field, is written back exactly as it was read.  The
// link to the next record is not kept: the lists keep the order, and the file
// writer makes up the link field.
struct WordRec {
  std::uint8_t Kind = 0;  // 'A' across, 'D' down, 'M' move-list entry
  std::uint8_t Col = 0;   // first cell's column; 0 in the header; the move-list number
  std::uint8_t Row = 0;   // first cell's row; 0 in the header and on the move list
  std::uint8_t Len = 0;   // letters; the puzzle size in the header; 0 asks PostWord to delete
  std::uint8_t Word[kMaxWordChars + 1] = {};
  std::uint8_t Clue[kMaxClueChars + 1] = {};

  // The strings, cut to what their fields can hold even when the length byte says more.
  std::string WordText() const;
  std::string ClueText() const;
  // Store a string, cut to 23 (word) or 63 (clue) characters, zeros after it.
  void SetWord(std::string_view text);
  void SetClue(std::string_view text);
};

// The 96 bytes of a record; `next` goes into the link field at offset 92.
void EncodeWordRec(const WordRec& rec, std::uint32_t next, std::uint8_t* out);
// A record from its 96 bytes; the link field is ignored.
WordRec DecodeWordRec(const std::uint8_t* in);

// AcrossList or DownList: records in ascending order of Row, then Col (unsigned),
// never two with the same start cell.  The puzzle header (Row 0, Col 0) therefore
// always comes first in the across list; readers of that list skip a first record
// whose Col is 0.  Records may be changed in place through the references handed
// out, except for Row and Col, which place the record: move a word only through
// PostWord.
//
// A start cell is a 16-bit key (Row, Col), so the list is a table of all 65536
// keys, a block of 256 for each row that has held a record, with a two-level bitmap
// of the keys in use: finding, inserting, replacing and deleting cost one step, and
// going from a record to the next a few word scans, however full or sparse the list.
class SortedWordList {
  static constexpr std::uint32_t kKeys = 1u << 16;

 public:
  template <typename List, typename Value>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = WordRec;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    Iterator() = default;
    Iterator(List* list, std::uint32_t key) : list_(list), key_(key) {}
    reference operator*() const { return *list_->At(key_); }
    pointer operator->() const { return list_->At(key_); }
    Iterator& operator++() {
      key_ = list_->NextKey(key_ + 1);
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.key_ == b.key_; }

   private:
    List* list_ = nullptr;
    std::uint32_t key_ = kKeys;
  };
  using iterator = Iterator<SortedWordList, WordRec>;
  using const_iterator = Iterator<const SortedWordList, const WordRec>;

  SortedWordList() = default;
  SortedWordList(const SortedWordList& other);
  SortedWordList& operator=(const SortedWordList& other);
  SortedWordList(SortedWordList&& other) noexcept;
  SortedWordList& operator=(SortedWordList&& other) noexcept;

  iterator begin() { return iterator(this, NextKey(0)); }
  iterator end() { return iterator(this, kKeys); }
  const_iterator begin() const { return const_iterator(this, NextKey(0)); }
  const_iterator end() const { return const_iterator(this, kKeys); }

  bool Empty() const { return count_ == 0; }
  std::size_t Count() const { return count_; }
  // The first record, or null when the list is empty.
  WordRec* First();
  const WordRec* First() const;
  // The record that starts at (row, col), or null.
  WordRec* Find(std::uint8_t row, std::uint8_t col);
  const WordRec* Find(std::uint8_t row, std::uint8_t col) const;
  void Clear();

 private:
  friend bool StoreSorted(const WordRec& rec, SortedWordList& list, WordRec& affected);
  static std::uint32_t KeyOf(std::uint8_t row, std::uint8_t col) { return std::uint32_t{row} << 8 | col; }
  // The first key at or after `from` that holds a record; kKeys when none does.
  std::uint32_t NextKey(std::uint32_t from) const;
  WordRec* At(std::uint32_t key) const;
  void Put(std::uint32_t key, const WordRec& rec);
  WordRec Take(std::uint32_t key);

  using RowSlots = std::array<std::unique_ptr<WordRec>, 256>;
  std::vector<std::unique_ptr<RowSlots>> rows_;  // 256 once a record arrived; a row's block when used
  std::vector<std::uint64_t> used_;              // one bit per key
  std::vector<std::uint64_t> usedWords_;         // one bit per word of used_ that is not 0
  std::size_t count_ = 0;
};

// MoveList: words taken off the grid, the most recently moved first.  An entry's
// number is its Col.  Numbers are 8 bits and may repeat; the one that counts is the
// first from the front.  As with the sorted lists, Col must not be changed in place.
//
// The entries stand in one deque: a file's move list of any length loads as fast
// as it can be read, and the rare lookups by number (one a fetch in the editor)
// walk it from the front, which takes a millisecond even for a million entries.
class MoveWordList {
  using Entries = std::deque<WordRec>;

 public:
  using iterator = Entries::iterator;
  using const_iterator = Entries::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  bool Empty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }
  WordRec* First() { return entries_.empty() ? nullptr : &entries_.front(); }
  const WordRec* First() const { return entries_.empty() ? nullptr : &entries_.front(); }
  // The entry nearest the front with this number, or null.
  WordRec* FindNumber(std::uint8_t number);
  const WordRec* FindNumber(std::uint8_t number) const;
  // Takes the entry nearest the front with this number out of the list.
  std::optional<WordRec> RemoveNumber(std::uint8_t number);
  void PushFront(const WordRec& rec) { entries_.push_front(rec); }
  void PushBack(const WordRec& rec) { entries_.push_back(rec); }
  void Clear() { entries_.clear(); }

 private:
  Entries entries_;
};

inline constexpr std::size_t kGridCells = 23 * 23;
using Grid = std::array<std::uint8_t, kGridCells>;
// The clue numbers of the output: wider than a byte, so that a puzzle with more
// numbered cells than a byte can count still gets every number right.
using NumberGridCells = std::array<std::uint16_t, kGridCells>;

// The byte of cell (row, col), both counted from 1, in a 23 x 23 grid.
inline constexpr std::size_t GridIndex(int row, int col) {
  return static_cast<std::size_t>((row - 1) * 23 + (col - 1));
}

inline constexpr std::size_t kMaxTitleChars = 40;
inline constexpr std::size_t kMaxPathChars = 63;

// The state of one run.  The fields up to Printer and the layout values make up
// the 227-byte block that carries settings from one run to the next.
struct PuzzleState {
  std::uint8_t Reserved = 0;       // carried along unchanged
  std::string Title = "UNTITLED";  // CP437, at most 40
  std::string FileName;            // puzzle last loaded or saved, at most 63; empty = none
  std::string InfoPath;            // where the program information file is, at most 63
  std::int16_t TitleLength = 0;    // copy of the title's length; nothing reads it
  std::int16_t Size = 21;          // cells per side
  bool Modified = false;
  bool DiagonalSym = false;
  bool LateralSym = false;
  bool BrightWords = true;
  std::uint8_t Printer = 0;  // PrinterType, 0 to 4

  // The grid editor's cursor range, in columns and rows of GridArea.
  std::int16_t HomeX = 0, LeftX = 0, RightX = 0, HomeY = 0, TopY = 0, BottomY = 0;

  SortedWordList AcrossList;
  SortedWordList DownList;
  MoveWordList MoveList;

  NumberGridCells NumberGrid{};  // filled by the output preparation
  Grid LetterGrid{};             // filled by the output preparation
  Grid EditGrid{};               // the grid editor's working copy

  // FileName's file as it stood when the puzzle was last loaded from it or
  // saved to it, so that a save sees the file changed by another program since.
  host::FileStamp OnDisk{};

  ScreenArea GridArea{.Left = 1, .Top = 2, .Right = 80, .Bottom = 25};
  ScreenArea PanelArea{.Left = 41, .Top = 2, .Right = 80, .Bottom = 25};
};

// The records of a list from its first word on: with `skipHeader`, a first
// record whose Col is 0 (the puzzle header a save puts at the front of the
// across list) is passed over.
template <typename Iter>
struct WordRange {
  Iter first, last;
  Iter begin() const { return first; }
  Iter end() const { return last; }
};
template <typename List>
auto WordsOf(List& list, bool skipHeader) {
  auto first = list.begin();
  if (skipHeader && first != list.end() && first->Col == 0) ++first;
  return WordRange<decltype(first)>{first, list.end()};
}
// The across words, without the header.
inline auto AcrossWords(PuzzleState& state) {
  return WordsOf(state.AcrossList, true);
}
inline auto AcrossWords(const PuzzleState& state) {
  return WordsOf(state.AcrossList, true);
}

inline constexpr std::size_t kStateBlockBytes = 227;

// The block as stored between runs, field by field.
std::string EncodeStateBlock(const PuzzleState& state);
// Takes over the fields that carry from one run to the next; see the definition
// for how a damaged block is treated.
void DecodeStateBlock(std::string_view bytes, PuzzleState& state);

// Empties the puzzle (all three lists, Modified).  At start-up also copies the
// title's length into TitleLength.  Title, file name, size, flags and printer stay.
void ResetPuzzle(PuzzleState& state, bool startingUp);
// The editor's layout values and the grid and panel areas for the current Size.
void ComputeLayout(PuzzleState& state);

// Hands a copy of `rec` to the list its Kind names and returns the Len of the
// record the call affected (inserted, overwritten, appended or moved to the move
// list); 0 when a deletion found nothing or the Kind is none of 'A', 'D', 'M'.
std::uint8_t PostWord(PuzzleState& state, const WordRec& rec);
// Inserts, replaces or (Len 0) unlinks the record at rec's start cell.  `affected`
// receives the record inserted or overwritten, the one unlinked, or rec itself
// when a deletion found nothing.  True when a record was unlinked.
bool StoreSorted(const WordRec& rec, SortedWordList& list, WordRec& affected);
// Mode 'N' (either case) appends a copy of rec as it is; any other mode puts rec
// at the front, numbered one above the entry that was first (1 in an empty list,
// 255 is followed by 0), with Row 0.  `affected` receives the record as linked.
void AddToMoveList(char mode, const WordRec& rec, MoveWordList& list, WordRec& affected);

}  // namespace lexigrid
