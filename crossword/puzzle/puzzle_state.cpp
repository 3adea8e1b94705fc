#include "crossword/puzzle/puzzle_state.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace lexigrid {

namespace {

std::string StringField(const std::uint8_t* field, std::size_t max) {
  const std::size_t length = std::min<std::size_t>(field[0], max);
  return std::string(reinterpret_cast<const char*>(field + 1), length);
}

void SetStringField(std::uint8_t* field, std::size_t max, std::string_view text) {
  const std::size_t length = std::min(text.size(), max);
  std::memset(field, 0, max + 1);
  field[0] = static_cast<std::uint8_t>(length);
  std::memcpy(field + 1, text.data(), length);
}

// Offsets of the record's fields in its 96 bytes.
constexpr std::size_t kWordAt = 4;
constexpr std::size_t kClueAt = 28;
constexpr std::size_t kNextAt = 92;

}  // namespace

std::string WordRec::WordText() const {
  return StringField(Word, kMaxWordChars);
}
std::string WordRec::ClueText() const {
  return StringField(Clue, kMaxClueChars);
}
void WordRec::SetWord(std::string_view text) {
  SetStringField(Word, kMaxWordChars, text);
}
void WordRec::SetClue(std::string_view text) {
  SetStringField(Clue, kMaxClueChars, text);
}

void EncodeWordRec(const WordRec& rec, std::uint32_t next, std::uint8_t* out) {
  out[0] = rec.Kind;
  out[1] = rec.Col;
  out[2] = rec.Row;
  out[3] = rec.Len;
  std::memcpy(out + kWordAt, rec.Word, sizeof rec.Word);
  std::memcpy(out + kClueAt, rec.Clue, sizeof rec.Clue);
  for (std::size_t i = 0; i < 4; ++i) out[kNextAt + i] = static_cast<std::uint8_t>(next >> (8 * i));
}

WordRec DecodeWordRec(const std::uint8_t* in) {
  WordRec rec;
  rec.Kind = in[0];
  rec.Col = in[1];
  rec.Row = in[2];
  rec.Len = in[3];
  std::memcpy(rec.Word, in + kWordAt, sizeof rec.Word);
  std::memcpy(rec.Clue, in + kClueAt, sizeof rec.Clue);
  return rec;
}

// ---- AcrossList and DownList ----

namespace {
constexpr std::uint64_t Bit(std::uint32_t n) {
  return std::uint64_t{1} << (n & 63);
}
}  // namespace

SortedWordList::SortedWordList(const SortedWordList& other) {
  *this = other;
}

SortedWordList& SortedWordList::operator=(const SortedWordList& other) {
  if (this == &other) return *this;
  Clear();
  for (const WordRec& rec : other) Put(KeyOf(rec.Row, rec.Col), rec);
  return *this;
}

SortedWordList::SortedWordList(SortedWordList&& other) noexcept {
  *this = std::move(other);
}

SortedWordList& SortedWordList::operator=(SortedWordList&& other) noexcept {
  if (this == &other) return *this;
  rows_ = std::move(other.rows_);
  used_ = std::move(other.used_);
  usedWords_ = std::move(other.usedWords_);
  count_ = std::exchange(other.count_, 0);
  other.Clear();  // left empty and usable
  return *this;
}

WordRec* SortedWordList::First() {
  return Empty() ? nullptr : &*begin();
}
const WordRec* SortedWordList::First() const {
  return Empty() ? nullptr : &*begin();
}

WordRec* SortedWordList::Find(std::uint8_t row, std::uint8_t col) {
  return At(KeyOf(row, col));
}
const WordRec* SortedWordList::Find(std::uint8_t row, std::uint8_t col) const {
  return At(KeyOf(row, col));
}

WordRec* SortedWordList::At(std::uint32_t key) const {
  if (rows_.empty() || !rows_[key >> 8]) return nullptr;
  return (*rows_[key >> 8])[key & 255].get();
}

void SortedWordList::Clear() {
  rows_.clear();
  used_.clear();
  usedWords_.clear();
  count_ = 0;
}

std::uint32_t SortedWordList::NextKey(std::uint32_t from) const {
  if (count_ == 0 || from >= kKeys) return kKeys;
  std::uint32_t word = from >> 6;
  std::uint64_t bits = used_[word] & ~(Bit(from) - 1);  // keys from `from` on in its word
  if (bits == 0) {
    // The next word with a key in use, found through the upper level.
    const std::uint32_t after = word + 1;
    if (after == kKeys / 64) return kKeys;
    std::size_t upper = after >> 6;
    std::uint64_t words = usedWords_[upper] & ~(Bit(after) - 1);
    while (words == 0) {
      if (++upper == usedWords_.size()) return kKeys;
      words = usedWords_[upper];
    }
    word = static_cast<std::uint32_t>(upper << 6) | static_cast<std::uint32_t>(std::countr_zero(words));
    bits = used_[word];
  }
  return word << 6 | static_cast<std::uint32_t>(std::countr_zero(bits));
}

void SortedWordList::Put(std::uint32_t key, const WordRec& rec) {
  if (rows_.empty()) {
    rows_.resize(256);
    used_.assign(kKeys / 64, 0);
    usedWords_.assign(kKeys / 64 / 64, 0);
  }
  std::unique_ptr<RowSlots>& row = rows_[key >> 8];
  if (!row) row = std::make_unique<RowSlots>();
  std::unique_ptr<WordRec>& slot = (*row)[key & 255];
  if (slot) {
    *slot = rec;
    return;
  }
  slot = std::make_unique<WordRec>(rec);
  used_[key >> 6] |= Bit(key);
  usedWords_[key >> 12] |= Bit(key >> 6);
  ++count_;
}

WordRec SortedWordList::Take(std::uint32_t key) {
  std::unique_ptr<WordRec> slot = std::move((*rows_[key >> 8])[key & 255]);
  used_[key >> 6] &= ~Bit(key);
  if (used_[key >> 6] == 0) usedWords_[key >> 12] &= ~Bit(key >> 6);
  --count_;
  return *slot;
}

// ---- MoveList ----

WordRec* MoveWordList::FindNumber(std::uint8_t number) {
  const auto entry =
      std::find_if(entries_.begin(), entries_.end(), [number](const WordRec& w) { return w.Col == number; });
  return entry == entries_.end() ? nullptr : &*entry;
}
const WordRec* MoveWordList::FindNumber(std::uint8_t number) const {
  const auto entry =
      std::find_if(entries_.begin(), entries_.end(), [number](const WordRec& w) { return w.Col == number; });
  return entry == entries_.end() ? nullptr : &*entry;
}
std::optional<WordRec> MoveWordList::RemoveNumber(std::uint8_t number) {
  const auto entry =
      std::find_if(entries_.begin(), entries_.end(), [number](const WordRec& w) { return w.Col == number; });
  if (entry == entries_.end()) return std::nullopt;
  WordRec rec = *entry;
  entries_.erase(entry);
  return rec;
}

// ---- The stored block ----

namespace {

// Where the fields lie in the 227 bytes.
constexpr std::size_t kReservedAt = 0;
constexpr std::size_t kTitleAt = 1;
constexpr std::size_t kFileNameAt = 42;
constexpr std::size_t kInfoPathAt = 106;
constexpr std::size_t kTitleLengthAt = 170;
constexpr std::size_t kSizeAt = 172;
constexpr std::size_t kModifiedAt = 174;
constexpr std::size_t kDiagonalSymAt = 175;
constexpr std::size_t kLateralSymAt = 176;
constexpr std::size_t kBrightWordsAt = 177;
constexpr std::size_t kPrinterAt = 178;
constexpr std::size_t kHomeXAt = 211;  // then LeftX, RightX, HomeY, TopY, BottomY

constexpr int kMinSize = 13;
constexpr int kMaxSize = 23;
constexpr int kMaxPrinter = 4;

void PutString(std::string& block, std::size_t at, std::size_t max, const std::string& text) {
  const std::size_t length = std::min(text.size(), max);
  block[at] = static_cast<char>(length);
  block.replace(at + 1, length, text, 0, length);
}

void PutInt16(std::string& block, std::size_t at, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  block[at] = static_cast<char>(bits & 0xFF);
  block[at + 1] = static_cast<char>(bits >> 8);
}

std::uint8_t ByteAt(std::string_view block, std::size_t at) {
  return static_cast<std::uint8_t>(block[at]);
}

std::int16_t Int16At(std::string_view block, std::size_t at) {
  return static_cast<std::int16_t>(ByteAt(block, at) | ByteAt(block, at + 1) << 8);
}

// The string stored at `at`, or `fresh` when its length byte is beyond the maximum.
std::string StringAt(std::string_view block, std::size_t at, std::size_t max, const std::string& fresh) {
  const std::size_t length = ByteAt(block, at);
  if (length > max) return fresh;
  return std::string(block.substr(at + 1, length));
}

bool FlagAt(std::string_view block, std::size_t at, bool fresh) {
  const std::uint8_t value = ByteAt(block, at);
  return value > 1 ? fresh : value == 1;
}

}  // namespace

std::string EncodeStateBlock(const PuzzleState& state) {
  // Zeros throughout, so the unused bytes after each string, the pointer fields
  // and the heap mark are all 0.
  std::string block(kStateBlockBytes, '\0');
  block[kReservedAt] = static_cast<char>(state.Reserved);
  PutString(block, kTitleAt, kMaxTitleChars, state.Title);
  PutString(block, kFileNameAt, kMaxPathChars, state.FileName);
  PutString(block, kInfoPathAt, kMaxPathChars, state.InfoPath);
  PutInt16(block, kTitleLengthAt, state.TitleLength);
  PutInt16(block, kSizeAt, state.Size);
  block[kModifiedAt] = state.Modified ? 1 : 0;
  block[kDiagonalSymAt] = state.DiagonalSym ? 1 : 0;
  block[kLateralSymAt] = state.LateralSym ? 1 : 0;
  block[kBrightWordsAt] = state.BrightWords ? 1 : 0;
  block[kPrinterAt] = static_cast<char>(state.Printer);
  const std::int16_t layout[] = {state.HomeX, state.LeftX, state.RightX,
                                 state.HomeY, state.TopY,  state.BottomY};
  for (std::size_t i = 0; i < std::size(layout); ++i) PutInt16(block, kHomeXAt + 2 * i, layout[i]);
  return block;
}

void DecodeStateBlock(std::string_view bytes, PuzzleState& state) {
  // A block of any other length is not one this program wrote whole (cut short,
  // overwritten, or from some other file), so no offset in it can be trusted:
  // nothing of it is taken and the state keeps what it had, at start-up the
  // fresh values.
  if (bytes.size() != kStateBlockBytes) return;

  // Each field that holds a value it could never have been given takes its fresh
  // value; the others carry over.  The rest of the block is set afresh by
  // ResetPuzzle and ComputeLayout, whatever was stored for it.
  const PuzzleState fresh;
  state.Reserved = ByteAt(bytes, kReservedAt);
  state.Title = StringAt(bytes, kTitleAt, kMaxTitleChars, fresh.Title);
  state.FileName = StringAt(bytes, kFileNameAt, kMaxPathChars, fresh.FileName);
  state.InfoPath = StringAt(bytes, kInfoPathAt, kMaxPathChars, fresh.InfoPath);
  const std::int16_t size = Int16At(bytes, kSizeAt);
  state.Size = size >= kMinSize && size <= kMaxSize ? size : fresh.Size;
  state.DiagonalSym = FlagAt(bytes, kDiagonalSymAt, fresh.DiagonalSym);
  state.LateralSym = FlagAt(bytes, kLateralSymAt, fresh.LateralSym);
  state.BrightWords = FlagAt(bytes, kBrightWordsAt, fresh.BrightWords);
  const std::uint8_t printer = ByteAt(bytes, kPrinterAt);
  state.Printer = printer <= kMaxPrinter ? printer : fresh.Printer;
}

// ---- Operations on the puzzle ----

void ResetPuzzle(PuzzleState& state, bool startingUp) {
  if (startingUp) state.TitleLength = static_cast<std::int16_t>(state.Title.size());
  state.AcrossList.Clear();
  state.DownList.Clear();
  state.MoveList.Clear();
  state.Modified = false;
}

void ComputeLayout(PuzzleState& state) {
  const int size = state.Size;
  const int half = (size + 1) / 2;  // the middle cell, also for an even size
  state.HomeY = static_cast<std::int16_t>(half);
  state.HomeX = static_cast<std::int16_t>(2 * half);
  state.TopY = 1;
  state.BottomY = static_cast<std::int16_t>(size);
  state.LeftX = 2;
  state.RightX = static_cast<std::int16_t>(2 * size);

  // Up to 19 cells the grid is centred in the left half of the screen and the
  // panel takes the right half; a larger grid starts at the left edge and the
  // panel follows it after one spare column.
  int left = 1;
  int right = 2 * size;
  int panelLeft = 2 * size + 3;
  if (2 * size <= 38) {
    left = (40 - 2 * size) / 2;
    right = left + 2 * size - 1;
    panelLeft = 41;
  }
  state.GridArea.Left = static_cast<std::uint8_t>(left);
  state.GridArea.Right = static_cast<std::uint8_t>(right);
  state.GridArea.Bottom = static_cast<std::uint8_t>(state.GridArea.Top + size);
  state.PanelArea.Left = static_cast<std::uint8_t>(panelLeft);
}

bool StoreSorted(const WordRec& rec, SortedWordList& list, WordRec& affected) {
  const std::uint32_t key = SortedWordList::KeyOf(rec.Row, rec.Col);
  if (list.Find(rec.Row, rec.Col) != nullptr && rec.Len == 0) {
    affected = list.Take(key);
    return true;
  }
  // A record already at this start cell has word, length and clue replaced and
  // keeps its place; otherwise a new one goes in at its place in the order.  A
  // deletion that finds nothing reports rec's own Len, 0.
  if (rec.Len > 0) list.Put(key, rec);
  affected = rec;
  return false;
}

void AddToMoveList(char mode, const WordRec& rec, MoveWordList& list, WordRec& affected) {
  affected = rec;
  if (mode == 'N' || mode == 'n') {
    list.PushBack(rec);  // read from a file: keeps the number it was saved with
    return;
  }
  const WordRec* first = list.First();
  affected.Col = first == nullptr ? 1 : static_cast<std::uint8_t>(first->Col + 1);
  affected.Row = 0;
  list.PushFront(affected);
}

std::uint8_t PostWord(PuzzleState& state, const WordRec& rec) {
  WordRec affected;
  bool unlinked = false;
  switch (rec.Kind) {
    case 'A':
      unlinked = StoreSorted(rec, state.AcrossList, affected);
      break;
    case 'D':
      unlinked = StoreSorted(rec, state.DownList, affected);
      break;
    case 'M':
      AddToMoveList('N', rec, state.MoveList, affected);
      break;
    default:
      return 0;
  }
  if (unlinked) {
    // The deleted word goes to the move list with its word, length and clue.
    WordRec moved = affected;
    moved.Kind = 'M';
    AddToMoveList('R', moved, state.MoveList, affected);
  }
  return affected.Len;
}

}  // namespace lexigrid
