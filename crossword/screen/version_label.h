// The version label the banner, the editor's panel and --version show.
#pragma once

#include <string_view>

namespace lexigrid {

inline constexpr std::string_view kVersionLabel = "V3.0b";

}  // namespace lexigrid
