#pragma once

#include "core/time/date_time.h"

#include <optional>
#include <string>
#include <string_view>

namespace Velkor {

// The game's stored date form (ISO 8601 round trip): "yyyy-MM-ddTHH:mm:ss.fffffff" followed by "Z"
// for a UTC moment or the device's offset ("+02:00") for a local one.
std::string ToISOString(const DateTime& date);

// Reads the form back keeping its kind: "Z" gives UTC; an offset gives that instant as local time;
// no suffix is read as local wall-clock time. The fraction may have 0 to 7 digits.
// Text that is not such a date gives no value.
std::optional<DateTime> ISOStringToDateTime(std::string_view text);

}  // namespace Velkor
