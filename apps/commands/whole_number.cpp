/*
 * Checks that the text is all digits, then converts it with from_chars, whose error code refuses
 * values above 2^64-1.
 */
#include "apps/commands/whole_number.h"

#include <algorithm>
#include <charconv>

namespace Velkor {

std::optional<std::uint64_t> ParseWholeNumber(std::string_view text) {
    // all_of is true for empty text, hence the separate test.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint64_t value = 0;
    const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || stop != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace Velkor
