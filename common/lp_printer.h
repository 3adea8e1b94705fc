// The printer device of a Linux host: every job goes to the print spooler command
// `lp`, found on PATH, which sends it to the user's usual queue (lp's own settings
// choose it; nothing here reads them).  The job is written to lp's standard input
// and is done when lp has read all of it and exited with success.
#pragma once

#include <memory>
#include <string_view>

#include "common/printer_device.h"

namespace host {

class LpPrinter : public PrinterDevice {
 public:
  // Raw jobs run `lp -s -o raw`, text jobs `lp -s` with the CP437 bytes 0x80-0xFF
  // turned into UTF-8.  lp's messages (its job number, its complaints) go to
  // /dev/null, never to the screen.  kDosDeviceError when lp is missing, cannot
  // start, stops reading before the end, dies of a signal or fails; an empty job
  // prints nothing and succeeds without lp.
  int Print(std::string_view bytes, PrintKind kind) override;
  // Starts lp at once (kDosDeviceError when it cannot be started) and writes each
  // piece through the pipe as it comes; Finish closes the pipe and waits for lp.
  // A write to an lp that has gone away fails the job and never raises SIGPIPE.
  std::unique_ptr<PrintJob> Open(PrintKind kind, int& error) override;
};

}  // namespace host
