// The printer device "PRN": whatever a program prints goes to it as one job.  The
// real device hands the job to the host's print spooler; the tests use one that
// keeps the jobs in memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/file_layer.h"

namespace host {

enum class PrintKind {
  kRaw,   // bytes in a printer's own command language, passed on unchanged
  kText,  // plain CP437 text, turned into UTF-8 for the spooler
};

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Prints the bytes as one job; kDosOk, or kDosDeviceError when the job could
  // not be handed over whole.
  virtual int Print(std::string_view bytes, PrintKind kind) = 0;
};

// Keeps every job it is given; `failWith` makes every job fail with that error.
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
  std::vector<Job> jobs;
  int failWith = kDosOk;
};

}  // namespace host
