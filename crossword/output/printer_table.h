// The five printer/format choices: their names, the page width and grid characters
// they give the puzzle blank, and the command strings sent before and after it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexigrid {

// 0 Draft, 1 IBM small, 2 IBM large, 3 HPL small, 4 HPL large.
using PrinterType = std::uint8_t;
inline constexpr PrinterType kPrinterTypes = 5;

// The short name the main menu shows ("Draft", "IBM small", ...).
std::string PrinterName(PrinterType code);

struct PrinterLayout {
  int PageWidth;                // columns the blank is laid out for
  bool BoxCharacters;           // the IBM line-drawing set; plain characters otherwise
  std::string_view SetupCodes;  // sent before the blank
  std::string_view ResetCodes;  // sent after the blank's form feed
};
// The table entry of a choice; a code beyond the table is taken as Draft.
const PrinterLayout& PrinterLayoutOf(PrinterType code);

}  // namespace lexigrid
