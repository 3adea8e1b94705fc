// Ctrl-C during a long piece of work that has no screen: while a watch lives,
// SIGINT sets a flag the work polls instead of ending the program, so that the
// work stops at once, writes nothing and reports the interrupt itself.
#pragma once

#include <cstdio>

namespace host {

class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;
  // Whether SIGINT came since the watch began.
  bool Interrupted() const;
};

// The exit status of a program stopped by SIGINT, as the shells report it.
inline constexpr int kInterruptedStatus = 130;

// Whether the stream writes to a terminal.
bool WritesToTerminal(std::FILE* stream);

}  // namespace host
