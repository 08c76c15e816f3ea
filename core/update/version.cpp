/*
 * Converts versions between dotted text and four integers, refusing the text at its first bad
 * part.
 */
#include "core/update/version.h"

#include <charconv>

namespace Velkor {

std::optional<Version> Version::Parse(std::string_view text) {
    std::array<int, 4> parts{-1, -1, -1, -1};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Tested before storing, so a fifth part can't write past the array. In "1.2." the start
        // after the last dot equals the text's length, which gives an empty part and a refusal.
        if (count == parts.size() || part.empty()) return std::nullopt;
        int value = 0;
        // A value too large for int sets ec, and "3b" leaves end before the b; both are refused.
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars accepts a leading minus; a version part never has one.
        if (ec != std::errc() || end != part.data() + part.size() || part.front() == '-') return std::nullopt;
        parts[count++] = value;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < 2) return std::nullopt;
    Version v;
    v.parts_ = parts;
    return v;
}

std::string Version::ToString() const {
    std::string text = std::to_string(parts_[0]) + "." + std::to_string(parts_[1]);
    for (std::size_t i = 2; i < parts_.size() && parts_[i] >= 0; ++i) text += "." + std::to_string(parts_[i]);
    return text;
}

}  // namespace Velkor
