/*
 * Routes the file operations through Check, which counts the call and returns either the planned
 * error or 0; only on 0 does the call reach the wrapped file system or file. Open, Create and
 * CreateReplacement wrap the object they get in a FaultFile or FaultReplacement that refers back
 * to the same FaultFileSystem, so reads, writes and commits of all those files share one set of
 * counters and plans. Closing is passed on without being counted.
 */
#include "tests/support/fault_file_system.h"

namespace host::test_support {
namespace {

class FaultFile : public File {
 public:
  FaultFile(FaultFileSystem& faults, std::unique_ptr<File> inner)
      : faults_(faults), inner_(std::move(inner)) {}
  int Read(void* data, std::size_t size, std::size_t& got) override {
    // Cleared before the check, so an injected failure also reports zero bytes read.
    got = 0;
    if (int error = faults_.Check(FaultOp::kRead)) return error;
    return inner_->Read(data, size, got);
  }
  int Write(const void* data, std::size_t size) override {
    if (int error = faults_.Check(FaultOp::kWrite)) return error;
    return inner_->Write(data, size);
  }
  int Close() override { return inner_->Close(); }

 private:
  FaultFileSystem& faults_;
  std::unique_ptr<File> inner_;
};

// A failed write dooms the replacement as a real one would: Commit then drops the
// inner replacement, which removes its temporary and leaves the target alone.
class FaultReplacement : public ReplacementFile {
 public:
  FaultReplacement(FaultFileSystem& faults, std::unique_ptr<ReplacementFile> inner)
      : faults_(faults), inner_(std::move(inner)) {}
  int Read(void* data, std::size_t size, std::size_t& got) override {
    got = 0;
    if (int error = faults_.Check(FaultOp::kRead)) return error;
    // The inner replacement is gone after a failed Commit; from then on reads, writes and further
    // commits answer kDosOtherError.
    return inner_ ? inner_->Read(data, size, got) : kDosOtherError;
  }
  int Write(const void* data, std::size_t size) override {
    // The first injected error sticks: later writes repeat it without calling Check, so they are
    // not counted and Clear does not revive this replacement.
    if (writeError_ == kDosOk) writeError_ = faults_.Check(FaultOp::kWrite);
    if (writeError_ != kDosOk) return writeError_;
    return inner_ ? inner_->Write(data, size) : kDosOtherError;
  }
  int Close() override { return inner_ ? inner_->Close() : kDosOk; }
  int Commit() override {
    if (!inner_) return kDosOtherError;
    // After a failed write the stored error is returned and Check is skipped, so this commit does
    // not count as a kCommit call.
    int error = writeError_ != kDosOk ? writeError_ : faults_.Check(FaultOp::kCommit);
    if (error != kDosOk) {
      inner_.reset();
      return error;
    }
    return inner_->Commit();
  }
  bool FolderTakesNoNewFile() const override { return inner_ && inner_->FolderTakesNoNewFile(); }

 private:
  FaultFileSystem& faults_;
  std::unique_ptr<ReplacementFile> inner_;
  int writeError_ = kDosOk;
};

}  // namespace

void FaultFileSystem::FailFrom(FaultOp op, int dosError, int fromCall) {
  // Turns the relative call number into an absolute one: with 2 writes already made, fromCall 3 is
  // stored as 5, so the next two writes pass and the third fails.
  faults_[Index(op)] = Fault{dosError, calls_[Index(op)] + fromCall};
}

int FaultFileSystem::Check(FaultOp op) {
  int call = ++calls_[Index(op)];
  const Fault& fault = faults_[Index(op)];
  return fault.error != kDosOk && call >= fault.fromCall ? fault.error : kDosOk;
}

int FaultFileSystem::Open(std::string_view name, OpenMode mode, std::unique_ptr<File>& file) {
  file.reset();
  if (int error = Check(FaultOp::kOpen)) return error;
  std::unique_ptr<File> inner;
  int error = inner_.Open(name, mode, inner);
  // Wrapped only when the inner call gave a file; otherwise the caller's pointer stays empty
  // beside the returned error.
  if (inner) file = std::make_unique<FaultFile>(*this, std::move(inner));
  return error;
}

int FaultFileSystem::Create(std::string_view name, std::unique_ptr<File>& file) {
  file.reset();
  if (int error = Check(FaultOp::kCreate)) return error;
  std::unique_ptr<File> inner;
  int error = inner_.Create(name, inner);
  if (inner) file = std::make_unique<FaultFile>(*this, std::move(inner));
  return error;
}

int FaultFileSystem::CreateReplacement(std::string_view name, std::unique_ptr<ReplacementFile>& file) {
  file.reset();
  if (int error = Check(FaultOp::kCreateReplacement)) return error;
  std::unique_ptr<ReplacementFile> inner;
  int error = inner_.CreateReplacement(name, inner);
  if (inner) file = std::make_unique<FaultReplacement>(*this, std::move(inner));
  return error;
}

int FaultFileSystem::TestCreate(std::string_view name) {
  if (int error = Check(FaultOp::kTestCreate)) return error;
  return inner_.TestCreate(name);
}

}  // namespace host::test_support
