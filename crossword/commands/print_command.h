// `lexigrid print`: the printer types by the names its --printer takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lexigrid {

// The printer type a --printer value names: draft, ibm-small, ibm-large,
// hpl-small or hpl-large.
std::optional<std::uint8_t> PrinterTypeNamed(std::string_view name);

}  // namespace lexigrid
