// The compose screen's keys on any shape (compose_keys_run.h): undoing every
// step gives back the first grid, and nothing crashes on the way.

#include <cstdio>
#include <cstdlib>

#include "fuzz/compose_keys_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const char* fault = compose_fuzz::RunComposeKeys(data, size)) {
    std::fprintf(stderr, "fuzz_compose_keys: %s\n", fault);
    std::abort();
  }
  return 0;
}
