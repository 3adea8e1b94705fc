#include "crossword/output/printer_table.h"

#include <array>

namespace lexigrid {
namespace {

using namespace std::string_view_literals;

// The small formats print 12 lines to the inch in compressed pitch, taken as a
// page of 132 columns; the large ones 8 lines to the inch at 12 characters, 96
// columns.  Draft sends nothing and is laid out as the small ones.
constexpr std::array<PrinterLayout, kPrinterTypes> kLayouts = {{
    {132, false, ""sv, ""sv},
    // SI (condensed), ESC A 6 and ESC 2 (6/72 inch spacing); back: DC2, ESC A 12, ESC 2.
    {132, true, "\x0F\x1B\x41\x06\x1B\x32"sv, "\x12\x1B\x41\x0C\x1B\x32"sv},
    // ESC : (12 characters per inch), ESC 0 (1/8 inch spacing).
    {96, true, "\x1B\x3A\x1B\x30"sv, "\x12\x1B\x41\x0C\x1B\x32"sv},
    // ESC E (reset), ESC ( s 16.67 H (pitch), ESC & l s 12 D (12 lines per inch); back: ESC E.
    {132, true, "\x1B\x45\x1B(s16.67H\x1B&ls12D"sv, "\x1B\x45"sv},
    // ESC E, ESC ( s 12 H, ESC & l s 8 D; back: ESC E.
    {96, true, "\x1B\x45\x1B(s12H\x1B&ls8D"sv, "\x1B\x45"sv},
}};

}  // namespace

std::string PrinterName(PrinterType code) {
  static constexpr std::array<const char*, kPrinterTypes> kNames = {"Draft", "IBM small", "IBM large",
                                                                    "HPL small", "HPL large"};
  return code < kPrinterTypes ? kNames[code] : "";
}

const PrinterLayout& PrinterLayoutOf(PrinterType code) {
  return kLayouts[code < kPrinterTypes ? code : 0];
}

}  // namespace lexigrid
