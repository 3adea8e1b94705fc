/*
 * Runs the ordinary puzzle load and save code on memory by handing it file objects backed by
 * bytes, and loads straight from a host file as well. Loading reads through a view of the caller's
 * bytes, while saving collects every write in a string that is handed back at the end.
 */
#include "crossword/puzzle/puzzle_bytes.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/host_files.h"
#include "crossword/puzzle/xwd_file.h"

namespace lexigrid {
namespace {

// Bytes in memory read as a file from the front, without a copy of them.
class ReadingFile : public host::File {
 public:
  explicit ReadingFile(std::string_view bytes) : bytes_(bytes) {}
  int Read(void* data, std::size_t size, std::size_t& got) override {
    // The end of the data shows as a count of 0, not as an error: 10 bytes read 4 at a time give
    // 4, 4, 2, then 0.
    got = std::min(size, bytes_.size() - at_);
    std::memcpy(data, bytes_.data() + at_, got);
    at_ += got;
    return host::kDosOk;
  }
  int Write(const void*, std::size_t) override { return host::kDosAccessDenied; }
  int Close() override { return host::kDosOk; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// A file written into memory.
class WritingFile : public host::File {
 public:
  int Read(void*, std::size_t, std::size_t& got) override {
    got = 0;
    return host::kDosAccessDenied;
  }
  int Write(const void* data, std::size_t size) override {
    bytes_.append(static_cast<const char*>(data), size);
    return host::kDosOk;
  }
  int Close() override { return host::kDosOk; }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace

PuzzleLoad PuzzleFromBytes(std::string_view bytes, PuzzleState& state) {
  ReadingFile file(bytes);
  return LoadPuzzle(state, file);
}

bool LoadHostPuzzle(const std::string& path, PuzzleState& state, PuzzleLoad& load, std::string& reason,
                    bool withMoveList) {
  std::unique_ptr<host::HostReadFile> file = host::OpenHostFile(path, reason);
  if (!file) return false;
  load = LoadPuzzle(state, *file, withMoveList);
  // Only a failed read returns false here; a file that was read but holds no puzzle still returns
  // true.
  if (load.readError != host::kDosOk) {
    reason = file->Reason();
    return false;
  }
  return true;
}

std::string PuzzleToBytes(PuzzleState& state) {
  WritingFile file;
  SavePuzzle(state, file);
  return std::move(file.Bytes());
}

}  // namespace lexigrid
