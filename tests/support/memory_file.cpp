/*
 * Reads and writes share one position in a byte string, and the call counters decide which call
 * fails.
 */
#include "tests/support/memory_file.h"

#include <algorithm>
#include <cstring>

namespace host::test_support {

int MemoryFile::Read(void* data, std::size_t size, std::size_t& got) {
  got = 0;
  ++reads;
  if (reads == failOnRead) return failError;
  // End of file is a success with got left at 0.
  if (position >= bytes.size()) return kDosOk;
  got = std::min({size, readLimit, bytes.size() - position});
  std::memcpy(data, bytes.data() + position, got);
  position += got;
  return kDosOk;
}

int MemoryFile::Write(const void* data, std::size_t size) {
  ++writes;
  if (writes == failOnWrite) return failError;
  // Only grows: 3 bytes written at position 2 of a 4-byte file make it 5 long.
  if (bytes.size() < position + size) bytes.resize(position + size);
  std::memcpy(bytes.data() + position, data, size);
  position += size;
  return kDosOk;
}

int MemoryFile::Close() {
  closed = true;
  return kDosOk;
}

}  // namespace host::test_support
