// Runs a command-line command with its two output streams kept in memory, for
// tests that look at its exit status and at what it wrote where.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lexigrid::testing {

struct CommandResult {
  int status = -1;
  std::string out, err;
};

// `call(out, err)` gives the exit status; both streams are read once it returns.
template <typename Call>
CommandResult RunCaptured(Call call) {
  char* outText = nullptr;
  char* errText = nullptr;
  std::size_t outSize = 0, errSize = 0;
  std::FILE* out = open_memstream(&outText, &outSize);
  std::FILE* err = open_memstream(&errText, &errSize);
  CommandResult result;
  result.status = call(out, err);
  std::fclose(out);
  std::fclose(err);
  result.out.assign(outText, outSize);
  result.err.assign(errText, errSize);
  std::free(outText);
  std::free(errText);
  return result;
}

}  // namespace lexigrid::testing
