// Any bytes as an Across Lite .puz file, through the importer and back out; see
// import_checks.h for what must hold.  Each input is read as it is, and again
// with its checksums made right, so that mutations reach past the checksum
// test to the grid, the clues and the extra sections.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/commands/puz_format.h"
#include "fuzz/import_checks.h"

namespace {

// Where the fields lie in a .puz file's header.
constexpr std::string_view kMagic{"ACROSS&DOWN\0", 12};
constexpr std::size_t kMagicAt = 0x02;
constexpr std::size_t kCibSumAt = 0x0E;
constexpr std::size_t kMaskedLowAt = 0x10;
constexpr std::size_t kMaskedHighAt = 0x14;
constexpr std::size_t kCibAt = 0x2C;
constexpr std::size_t kHeaderBytes = 0x34;
constexpr std::string_view kMask = "ICHEATED";

std::uint16_t ShortAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

void PutShort(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// The text at `at` up to its NUL, which `at` then passes; false when no NUL
// follows.
bool Text(std::string_view file, std::size_t& at, std::string_view& text) {
  const std::size_t end = file.find('\0', at);
  if (end == std::string_view::npos) return false;
  text = file.substr(at, end - at);
  at = end + 1;
  return true;
}

// The file with the header's checksums (notes counted, as version 1.3 does) and
// every extra section's checksum made right; empty when the file is too short
// to hold them.
std::string Resummed(std::string_view bytes) {
  const std::size_t magic = bytes.find(kMagic);
  if (magic == std::string_view::npos || magic < kMagicAt) return {};
  std::string file(bytes.substr(magic - kMagicAt));
  const std::string_view view = file;
  if (view.size() < kHeaderBytes) return {};
  const std::size_t cells = static_cast<std::size_t>(static_cast<std::uint8_t>(view[kCibAt])) *
                            static_cast<std::uint8_t>(view[kCibAt + 1]);
  if (view.size() < kHeaderBytes + 2 * cells) return {};
  const std::string_view solution = view.substr(kHeaderBytes, cells);
  const std::string_view grid = view.substr(kHeaderBytes + cells, cells);

  // The texts as the checksums take them: title, author, copyright and notes
  // with their NUL when not empty, the clues without.
  std::vector<std::string> summed;
  std::size_t at = kHeaderBytes + 2 * cells;
  std::string_view text;
  auto withNul = [&summed](std::string_view t) {
    if (!t.empty()) summed.push_back(std::string(t) + '\0');
  };
  for (int i = 0; i < 3; ++i) {
    if (!Text(view, at, text)) return {};
    withNul(text);
  }
  for (std::uint16_t clue = ShortAt(view, kCibAt + 2); clue > 0; --clue) {
    if (!Text(view, at, text)) return {};
    summed.emplace_back(text);
  }
  // The notes' NUL is missing in some old files: then they run to the end.
  if (Text(view, at, text)) {
    withNul(text);
  } else {
    withNul(view.substr(at));
    at = view.size();
  }
  auto textSum = [&summed](std::uint16_t sum) {
    for (const std::string& t : summed) sum = lexigrid::PuzChecksum(t, sum);
    return sum;
  };

  const std::uint16_t cib = lexigrid::PuzChecksum(view.substr(kCibAt, 8), 0);
  const std::uint16_t parts[4] = {cib, lexigrid::PuzChecksum(solution, 0), lexigrid::PuzChecksum(grid, 0),
                                  textSum(0)};
  const std::uint16_t overall = textSum(lexigrid::PuzChecksum(grid, lexigrid::PuzChecksum(solution, cib)));
  PutShort(file, 0, overall);
  PutShort(file, kCibSumAt, cib);
  for (std::size_t i = 0; i < 4; ++i) {
    file[kMaskedLowAt + i] = static_cast<char>(kMask[i] ^ (parts[i] & 0xFF));
    file[kMaskedHighAt + i] = static_cast<char>(kMask[i + 4] ^ (parts[i] >> 8));
  }

  // The extra sections: a name, the data's length and checksum, the data, NUL.
  while (at + 8 <= file.size()) {
    const std::uint16_t length = ShortAt(file, at + 4);
    if (at + 8 + length > file.size()) break;
    PutShort(file, at + 6, lexigrid::PuzChecksum(std::string_view(file).substr(at + 8, length), 0));
    at += 8 + length + 1;
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lexigrid::LooksLikePuz(bytes);
  fuzz_import::CheckImport(bytes, lexigrid::ReadPuz, lexigrid::WritePuz);
  const std::string resummed = Resummed(bytes);
  if (!resummed.empty() && resummed != bytes)
    fuzz_import::CheckImport(resummed, lexigrid::ReadPuz, lexigrid::WritePuz);
  return 0;
}
