// The errors that end a program at once: memory exhausted (203) and internal
// faults.  They travel as an exception to the program's entry point, which restores
// the terminal first and then prints "Runtime error N at XXXX:YYYY." with N as the
// exit status.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>

namespace host {

inline constexpr int kErrorOutOfMemory = 203;
// Any other fault the program did not expect (the run time's "unhandled exception").
inline constexpr int kErrorInternal = 217;

struct FatalError {
  int code;
  std::uint16_t segment;
  std::uint16_t offset;
};

// Throws a FatalError whose location is derived from the place of the call.
[[noreturn]] void Fail(int code, std::source_location where = std::source_location::current());

// "Runtime error 203 at 1A2B:0040."
std::string FatalReport(const FatalError& error);

}  // namespace host
