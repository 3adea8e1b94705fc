/*
 * Converts between a puzzle's state and the bytes of its file by giving the ordinary check, load
 * and save routines a file held in memory. Reading takes two passes, each over its own copy from
 * the first byte: the state is touched only after the check has passed.
 */
#include "crossword/exchange/puzzle_bytes.h"

#include <algorithm>
#include <cstring>

#include "crossword/puzzle/xwd_file.h"

namespace lexigrid {
namespace {

// A file held in memory, read from the front or written at the end.
class BytesFile : public host::File {
 public:
  explicit BytesFile(std::string_view bytes) : bytes_(bytes) {}
  int Read(void* data, std::size_t size, std::size_t& got) override {
    // At the end `got` is 0 with kDosOk still returned.
    got = std::min(size, bytes_.size() - at_);
    std::memcpy(data, bytes_.data() + at_, got);
    at_ += got;
    return host::kDosOk;
  }
  int Write(const void* data, std::size_t size) override {
    bytes_.append(static_cast<const char*>(data), size);
    return host::kDosOk;
  }
  int Close() override { return host::kDosOk; }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

}  // namespace

bool PuzzleFromBytes(std::string_view bytes, PuzzleState& state) {
  BytesFile probe(bytes);
  if (!CheckPuzzleFile(probe)) return false;
  BytesFile file(bytes);
  LoadPuzzle(state, file);
  return true;
}

std::string PuzzleToBytes(PuzzleState& state) {
  BytesFile file("");
  SavePuzzle(state, file);
  return file.Bytes();
}

}  // namespace lexigrid
