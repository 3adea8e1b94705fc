// The printer device "PRN": whatever a program prints goes to it as one job, either
// handed over whole or written piece by piece as it is made.  The real device hands
// the job to the host's print spooler; the tests use one that keeps the jobs in
// memory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/file_layer.h"

namespace host {

enum class PrintKind {
  kRaw,   // bytes in a printer's own command language, passed on unchanged
  kText,  // plain CP437 text, turned into UTF-8 for the spooler
};

// One job on its way to the device.  Its bytes go on as they are written, so a job
// of any length takes no more memory than the piece in hand.
class PrintJob {
 public:
  // A job dropped without Finish is finished then, its answer lost.
  virtual ~PrintJob() = default;
  // Passes the bytes on: kDosOk, or kDosDeviceError once the device has failed;
  // after a failure nothing more is sent and every write fails.
  virtual int Write(std::string_view bytes) = 0;
  // Ends the job: kDosOk when the device took all of it, kDosDeviceError when it
  // did not.  A second call gives the same answer.
  virtual int Finish() = 0;
};

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Prints the bytes as one job; kDosOk, or kDosDeviceError when the job could
  // not be handed over whole.
  virtual int Print(std::string_view bytes, PrintKind kind) = 0;
  // Starts a job, or answers nullptr with `error` set when the device cannot be
  // reached.  This one keeps the bytes and hands them to Print when the job
  // finishes; a device that can take a job as it goes does better.
  virtual std::unique_ptr<PrintJob> Open(PrintKind kind, int& error);

  // Asked every few hundredths of a second while the device keeps a job waiting
  // (a spooler that takes no more of it, or does not end); true gives the job
  // up, which then fails.  Jobs opened after the call ask it; an empty one
  // waits as long as the device's own limit allows.
  void SetPatience(std::function<bool()> giveUp) { giveUp_ = std::move(giveUp); }
  // Why the last job that failed did so, in CP437, when the device can tell
  // more than its error number: the spooler's own complaint, or that it is not
  // installed.  Empty otherwise.
  virtual std::string FailureReason() const { return {}; }

 protected:
  std::function<bool()> giveUp_;
};

namespace detail {

// The job of a device that only takes whole jobs.
class WholeJob : public PrintJob {
 public:
  WholeJob(PrinterDevice& device, PrintKind kind) : device_(device), kind_(kind) {}
  ~WholeJob() override { Finish(); }
  WholeJob(const WholeJob&) = delete;
  WholeJob& operator=(const WholeJob&) = delete;

  int Write(std::string_view bytes) override {
    if (finished_) return kDosDeviceError;
    bytes_.append(bytes);
    return kDosOk;
  }
  int Finish() override {
    if (!finished_) {
      finished_ = true;
      result_ = device_.Print(bytes_, kind_);
      bytes_ = std::string();
    }
    return result_;
  }

 private:
  PrinterDevice& device_;
  PrintKind kind_;
  std::string bytes_;
  bool finished_ = false;
  int result_ = kDosOk;
};

}  // namespace detail

inline std::unique_ptr<PrintJob> PrinterDevice::Open(PrintKind kind, int& error) {
  error = kDosOk;
  return std::make_unique<detail::WholeJob>(*this, kind);
}

// Keeps every job it is given, a job written piece by piece once it finishes;
// `failWith` makes every job fail with that error, and a job cannot even start.
class MemoryPrinter : public PrinterDevice {
 public:
  struct Job {
    std::string bytes;
    PrintKind kind;
  };
  int Print(std::string_view bytes, PrintKind kind) override {
    if (failWith != kDosOk) return failWith;
    jobs.push_back(Job{std::string(bytes), kind});
    return kDosOk;
  }
  std::unique_ptr<PrintJob> Open(PrintKind kind, int& error) override {
    if (failWith != kDosOk) {
      error = failWith;
      return nullptr;
    }
    return PrinterDevice::Open(kind, error);
  }
  std::vector<Job> jobs;
  int failWith = kDosOk;
  // What FailureReason tells while failWith is set.
  std::string failureReason;
  std::string FailureReason() const override { return failWith != kDosOk ? failureReason : std::string(); }
};

}  // namespace host
