// A host::File held in memory, for tests of code that reads or writes files.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "common/file_layer.h"

namespace host::test_support {

class MemoryFile : public File {
 public:
  MemoryFile() = default;
  explicit MemoryFile(std::string contents) : bytes(std::move(contents)) {}

  int Read(void* data, std::size_t size, std::size_t& got) override;
  int Write(const void* data, std::size_t size) override;
  int Close() override;

  std::string bytes;         // the file's contents
  std::size_t position = 0;  // where the next read or write starts

  // A read hands over at most this many bytes, to exercise callers that must put
  // a record together from several reads.
  std::size_t readLimit = static_cast<std::size_t>(-1);
  // The n-th read or write (counted from 1; 0 = never) fails with failError and
  // moves no bytes.
  int failOnRead = 0;
  int failOnWrite = 0;
  int failError = kDosOtherError;

  int reads = 0;   // calls so far
  int writes = 0;  // calls so far
  bool closed = false;
};

}  // namespace host::test_support
