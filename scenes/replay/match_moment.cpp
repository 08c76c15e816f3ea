/*
 * Formats match times for display: negative or non-finite input gives "0:00", and 125.9 gives
 * "2:05"; hours stay in the minutes.
 */
#include "scenes/replay/match_moment.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Velkor {

std::string FormatMatchMoment(double seconds) {
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, std::isfinite(seconds) ? seconds : 0.0)));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

}  // namespace Velkor
