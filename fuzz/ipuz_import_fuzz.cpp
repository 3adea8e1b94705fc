// Any bytes as an ipuz file, through the importer and back out; see
// import_checks.h for what must hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "crossword/commands/ipuz_format.h"
#include "fuzz/import_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lexigrid::LooksLikeIpuz(bytes);
  fuzz_import::CheckImport(bytes, lexigrid::ReadIpuz, lexigrid::WriteIpuz);
  return 0;
}
