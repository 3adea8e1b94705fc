#include "common/fatal.h"

#include <cstdio>

namespace host {

void Fail(int code, std::source_location where) {
  // A stable stand-in for the DOS segment:offset: a hash of the file and its line.
  std::uint16_t segment = 0;
  for (const char* p = where.file_name(); *p != '\0'; ++p)
    segment = static_cast<std::uint16_t>(segment * 31 + static_cast<unsigned char>(*p));
  throw FatalError{code, segment, static_cast<std::uint16_t>(where.line())};
}

std::string FatalReport(const FatalError& error) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %d at %04X:%04X.", error.code, error.segment, error.offset);
  return text;
}

}  // namespace host
