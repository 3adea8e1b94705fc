#include "crossword/puzzle/xwd_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace lexigrid {

namespace {

// Records move between the file and the lists a few thousand at a time, in a
// buffer no larger than the file needs: a save knows how many records it
// writes; a load begins with room for a few and takes more room each time a
// read fills it, so that a small file costs a small buffer.  The buffer is not
// zeroed, since every byte of it is written before it is read.
constexpr std::size_t kChunkRecords = 4096;
constexpr std::size_t kChunkBytes = kChunkRecords * kWordRecBytes;
constexpr std::size_t kFirstLoadBytes = 16 * kWordRecBytes;

constexpr int kMinHeaderSize = 13;
constexpr int kMaxHeaderSize = 23;

// Collects encoded records and writes them in chunks.  The link field of each
// record that has a successor in its list holds the number (counted from 1) of
// the record after it in the file, which is that successor, since every list is
// written in one piece; the last record of a list holds 0.
class RecordWriter {
 public:
  RecordWriter(host::File& file, std::size_t records)
      : file_(file),
        size_(std::min(std::max<std::size_t>(records, 1), kChunkRecords) * kWordRecBytes),
        buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(size_)) {}

  template <typename List>
  void WriteList(const List& list) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      const bool last = std::next(it) == list.end();
      const std::uint32_t next = last ? 0 : records_ + 2;
      EncodeWordRec(*it, next, buffer_.get() + filled_);
      filled_ += kWordRecBytes;
      ++records_;
      if (filled_ == size_) Flush();
    }
  }

  // Writes what is left; the first error of any write.
  int Finish() {
    Flush();
    return error_;
  }

 private:
  void Flush() {
    // After a failed write nothing more is written: the file is given up.
    if (error_ == 0 && filled_ > 0) error_ = file_.Write(buffer_.get(), filled_);
    filled_ = 0;
  }

  host::File& file_;
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t filled_ = 0;
  std::uint32_t records_ = 0;
  int error_ = 0;
};

}  // namespace

int SavePuzzle(PuzzleState& state, host::File& file) {
  WordRec header;
  header.Kind = 'A';
  header.Col = 0;
  header.Row = 0;
  header.Len = static_cast<std::uint8_t>(state.Size);
  header.SetWord(" ");
  header.SetClue(std::string_view(state.Title).substr(0, kMaxTitleChars));
  PostWord(state, header);

  RecordWriter writer(file, state.AcrossList.Count() + state.DownList.Count() + state.MoveList.Count());
  writer.WriteList(state.AcrossList);
  writer.WriteList(state.DownList);
  writer.WriteList(state.MoveList);
  return writer.Finish();
}

std::string RecordProblem(const WordRec& rec) {
  if (rec.Kind != 'A' && rec.Kind != 'D' && rec.Kind != 'M') {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", rec.Kind);
    return std::string("has the kind byte ") + code + ", not A, D or M";
  }
  if (rec.Word[0] > kMaxWordChars)
    return "has a word length byte of " + std::to_string(rec.Word[0]) + " (at most 23)";
  if (rec.Clue[0] > kMaxClueChars)
    return "has a clue length byte of " + std::to_string(rec.Clue[0]) + " (at most 63)";
  return {};
}

PuzzleLoad LoadPuzzle(PuzzleState& state, host::File& file, bool withMoveList) {
  PuzzleLoad result;
  PuzzleState loaded;

  // A piece of a record left at the buffer's end moves to the front and is
  // completed by the next read.
  std::size_t size = kFirstLoadBytes;
  auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
  std::size_t filled = 0;
  std::size_t records = 0;
  for (;;) {
    std::size_t got = 0;
    result.readError = file.Read(buffer.get() + filled, size - filled, got);
    if (result.readError != 0) return result;
    if (got == 0) break;
    filled += got;
    const bool full = filled == size;
    const std::size_t whole = filled - filled % kWordRecBytes;
    for (std::size_t at = 0; at < whole; at += kWordRecBytes) {
      WordRec rec = DecodeWordRec(buffer.get() + at);
      ++records;
      if (std::string problem = RecordProblem(rec); !problem.empty()) {
        result.notPuzzle = "record " + std::to_string(records) + " " + problem;
        return result;
      }
      if (!withMoveList && rec.Kind == 'M') continue;
      // A damaged header may give any size; the grid keeps to the sizes there
      // are.  (A header is made afresh at every save, so nothing of the file is
      // lost by it.)
      if (rec.Kind == 'A' && rec.Row == 0 && rec.Col == 0)
        rec.Len = static_cast<std::uint8_t>(std::clamp<int>(rec.Len, kMinHeaderSize, kMaxHeaderSize));
      PostWord(loaded, rec);
    }
    std::memmove(buffer.get(), buffer.get() + whole, filled - whole);
    filled -= whole;
    // A read that filled the buffer finds more room next time.
    if (full && size < kChunkBytes) {
      const std::size_t larger = std::min(size * 4, kChunkBytes);
      auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(larger);
      std::memcpy(grown.get(), buffer.get(), filled);
      buffer = std::move(grown);
      size = larger;
    }
  }
  if (records == 0) {
    result.notPuzzle = "it holds no whole record of 96 bytes";
    return result;
  }
  // A word deleted by a later record went to the move list.
  if (!withMoveList) loaded.MoveList.Clear();
  TakeLoadedPuzzle(state, loaded);
  return result;
}

void TakeLoadedPuzzle(PuzzleState& state, PuzzleState& loaded) {
  // The first across record in column 0 is the header whatever its row, so the
  // size is kept to the grid's sizes here too: a damaged file's header may sit
  // on another row, with any length.  Without one, title and size stay.
  const WordRec* header = loaded.AcrossList.First();
  if (header != nullptr && header->Col == 0) {
    state.Title = header->ClueText().substr(0, kMaxTitleChars);
    state.Size = static_cast<std::int16_t>(std::clamp<int>(header->Len, kMinHeaderSize, kMaxHeaderSize));
  }
  state.AcrossList = std::move(loaded.AcrossList);
  state.DownList = std::move(loaded.DownList);
  state.MoveList = std::move(loaded.MoveList);
  loaded.AcrossList = SortedWordList();
  loaded.DownList = SortedWordList();
  loaded.MoveList.Clear();
  state.Modified = false;
  ComputeLayout(state);
}

}  // namespace lexigrid
