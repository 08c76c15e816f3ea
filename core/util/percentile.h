#pragma once

#include <optional>
#include <vector>

namespace Velkor {

// The value that a share `p` (0 to 1) of `values` do not exceed, by nearest rank; none for no
// values. For a few thousand samples kept whole; DurationHistogram holds runs of any length.
std::optional<double> Percentile(std::vector<double> values, double p);

}  // namespace Velkor
