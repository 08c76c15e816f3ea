/*
 * Picks one ranked sample from an unsorted list by partial selection instead of a full sort.
 */
#include "core/util/percentile.h"

#include <algorithm>
#include <cmath>

namespace Velkor {

std::optional<double> Percentile(std::vector<double> values, double p) {
    if (values.empty()) return std::nullopt;
    const double share = std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 1.0;
    // Ten values at p 0.95 give 8.55, so rank 9, the largest.
    const auto rank = static_cast<std::size_t>(std::round(share * static_cast<double>(values.size() - 1)));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank), values.end());
    return values[rank];
}

}  // namespace Velkor
