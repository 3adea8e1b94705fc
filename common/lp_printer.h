// The printer device of a Linux host: every job goes to the print spooler command
// `lp`, found on PATH, which sends it to the user's usual queue (lp's own settings
// choose it; nothing here reads them).  The job is written to lp's standard input
// and is done when lp has read all of it and exited with success.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/printer_device.h"

namespace host {

class LpPrinter : public PrinterDevice {
 public:
  // A text job handed over whole whose widest line is over 80 columns asks lp
  // for a pitch (`-o cpi=`, with `-o lpi=` in proportion) at which that line
  // fits the width of A4 and of Letter paper alike, so that the spooler's text
  // filter neither wraps its lines nor breaks a blank over two pages.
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
  // The first line lp wrote to its standard error when the last job failed,
  // or "lp is not installed".
  std::string FailureReason() const override { return *reason_; }

 private:
  std::unique_ptr<PrintJob> Start(PrintKind kind, std::size_t widest, int& error);
  std::shared_ptr<std::string> reason_ = std::make_shared<std::string>();
};

// The pitch that fits a text whose widest line is `columns` characters on A4
// and Letter paper: "cpi=13.1" and "lpi=7.86" for 98 columns; both empty for 80
// columns or fewer, which fit at the spooler's own 10 characters an inch.
struct TextPitch {
  std::string cpi, lpi;
};
TextPitch PitchFor(std::size_t columns);
// The widest line of CP437 text, in characters (line ends and form feeds apart).
std::size_t WidestLine(std::string_view bytes);

}  // namespace host
