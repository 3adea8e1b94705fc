// The PDF writer behind `lexigrid pdf`, a program of its own so that only this
// command loads the drawing libraries.
#include <csignal>
#include <cstdio>
#include <new>

#include "common/host_files.h"
#include "crossword/commands/commands.h"

int main(int argc, char** argv) {
  // A write past the file-size limit fails like a full disk and is told as
  // one, instead of ending the program with half a file written.
  std::signal(SIGXFSZ, SIG_IGN);
  host::RemoveTemporariesOnSignals();
  try {
    lexigrid::CommandArgs args(argv + 1, argv + argc);
    return lexigrid::PdfCommand(args, stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("error: out of memory\n", stderr);
    return 1;
  }
}
