#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace Velkor {

// Names for computer seats.
struct AIPlayerData {
    static constexpr std::size_t kNameCount = 601;
    // 2 to 31 letters or digits (counted as code points, UTF-8 encoded), no two alike; a few in
    // Cyrillic, Greek, kana and Hangul so lobbies look international.
    static const std::array<std::string_view, kNameCount> names;
};

}  // namespace Velkor
