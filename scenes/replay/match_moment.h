#pragma once

#include <string>

namespace Velkor {

// A moment of a match as the time bar and the list show it: "M:SS", seconds rounded down.
std::string FormatMatchMoment(double seconds);

}  // namespace Velkor
