/*
 * Turns SIGINT into a flag that long work can poll; the constructor installs the handler and the
 * destructor puts the previous action back.
 */
#include "common/interrupt_watch.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace host {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
struct sigaction g_previous {};

extern "C" void OnInterrupt(int) {
  g_interrupted = 1;
}

}  // namespace

InterruptWatch::InterruptWatch() {
  // Cleared before the handler goes in, so that an interrupt from an earlier watch does not count.
  g_interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &g_previous);
}

InterruptWatch::~InterruptWatch() {
  ::sigaction(SIGINT, &g_previous, nullptr);
}

bool InterruptWatch::Interrupted() const {
  return g_interrupted != 0;
}

bool WritesToTerminal(std::FILE* stream) {
  int fd = ::fileno(stream);
  return fd >= 0 && ::isatty(fd) == 1;
}

}  // namespace host
