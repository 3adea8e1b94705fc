// A file system for tests that passes every call to another one, except the calls
// it has been told to fail: from the n-th call of an operation on, that operation
// answers with the given DOS error and does nothing.  Writes are counted over all
// files opened through the wrapper.  The files it hands out must not outlive it.
#pragma once

#include <array>
#include <memory>

#include "common/file_layer.h"

namespace host::test_support {

enum class FaultOp { kOpen, kCreate, kCreateReplacement, kTestCreate, kRead, kWrite, kCommit };

class FaultFileSystem : public FileSystem {
 public:
  explicit FaultFileSystem(FileSystem& inner) : inner_(inner) {}

  // Calls of `op` from the `fromCall`-th on (counting from this call, 1-based)
  // fail with `dosError`.
  void FailFrom(FaultOp op, int dosError, int fromCall = 1);
  void Clear(FaultOp op) { faults_[Index(op)] = Fault{}; }
  // How many calls of `op` were made, failed ones included.
  int Calls(FaultOp op) const { return calls_[Index(op)]; }

  int Open(std::string_view name, OpenMode mode, std::unique_ptr<File>& file) override;
  int Create(std::string_view name, std::unique_ptr<File>& file) override;
  int CreateReplacement(std::string_view name, std::unique_ptr<ReplacementFile>& file) override;
  int TestCreate(std::string_view name) override;
  int Stamp(std::string_view name, FileStamp& stamp) override { return inner_.Stamp(name, stamp); }

  // The error for this call of `op`, 0 when it is to go through; counts the call.
  int Check(FaultOp op);

 private:
  struct Fault {
    int error = kDosOk;
    int fromCall = 0;
  };
  static std::size_t Index(FaultOp op) { return static_cast<std::size_t>(op); }

  FileSystem& inner_;
  std::array<Fault, 7> faults_{};
  std::array<int, 7> calls_{};
};

}  // namespace host::test_support
