#pragma once

#include "core/time/time_span.h"

#include <functional>
#include <string>

namespace Velkor {

// Turns a remaining time into the text shown on timers.
using RemainTimeFormatterFunc = std::function<std::string(const TimeSpan&)>;

// Only the largest unit: "2d", "3h", "59s". A year is counted as 256 days, a month as 30.
std::string RemainTimeFormatterShort(const TimeSpan& remain);
// The largest unit and the next one: "2d 4h", "3h 59m", "1Y 1M"; seconds alone stay "59s".
std::string RemainTimeFormatter(const TimeSpan& remain);

}  // namespace Velkor
