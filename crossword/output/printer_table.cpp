#include "crossword/output/printer_table.h"

#include <array>

namespace lexigrid {

std::string PrinterName(PrinterType code) {
  static constexpr std::array<const char*, kPrinterTypes> kNames = {"Draft", "IBM small", "IBM large",
                                                                    "HPL small", "HPL large"};
  return code < kPrinterTypes ? kNames[code] : "";
}

}  // namespace lexigrid
