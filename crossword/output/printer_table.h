// The five printer/format choices.
#pragma once

#include <cstdint>
#include <string>

namespace lexigrid {

// 0 Draft, 1 IBM small, 2 IBM large, 3 HPL small, 4 HPL large.
using PrinterType = std::uint8_t;
inline constexpr PrinterType kPrinterTypes = 5;

// The short name the main menu shows ("Draft", "IBM small", ...).
std::string PrinterName(PrinterType code);

}  // namespace lexigrid
