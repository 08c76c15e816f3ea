#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Velkor {

// A command line's whole number (a seed, a size): digits only, 0 to 2^64-1. A sign, a space or
// anything past the digits is refused, where std::stoull would take "-1" as 2^64-1.
std::optional<std::uint64_t> ParseWholeNumber(std::string_view text);

}  // namespace Velkor
