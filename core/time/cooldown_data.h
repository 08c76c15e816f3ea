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
};
VELKOR_RECORD(CooldownData, timeUnit, timeValue)

}  // namespace Velkor
