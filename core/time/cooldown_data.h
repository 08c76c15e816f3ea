#pragma once

#include "core/json/json_form.h"
#include "core/time/cooldown_time_unit.h"

namespace Velkor {

struct CooldownInstance;

// The length of a wall-clock cool-down, as authored in settings (a shop product's cooldownData).
struct CooldownData {
    CooldownTimeUnit timeUnit = CooldownTimeUnit::sec;
    int timeValue = 0;  // length in timeUnit

    // A cool-down of this length starting at GameClock::Now() (include cooldown_instance.h to use it).
    CooldownInstance MakeNewFromNow() const;
    // Whether the length, either way, fits the span a date can carry (some 10,000 years), so that
    // adding it to a start never wraps. Lengths in an unknown unit are left to the arithmetic.
    bool IsValidLength() const;
};
VELKOR_RECORD(CooldownData, timeUnit, timeValue)

// Settings and stored profiles holding a length that is not valid don't read.
void VelkorRecordCheck(json_form::Tag<CooldownData>, const CooldownData& data);

}  // namespace Velkor
