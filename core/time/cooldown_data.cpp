/*
 * Turns an authored length into a cool-down stamped with the current game time, and refuses
 * records whose length no date could carry.
 */
#include "core/time/cooldown_data.h"

#include "core/time/cooldown_instance.h"
#include "core/time/date_string.h"
#include "core/time/date_time.h"
#include "core/time/game_clock.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace Velkor {
namespace {

std::int64_t TicksPerUnit(CooldownTimeUnit unit) {
    switch (unit) {
        case CooldownTimeUnit::sec: return TimeSpan::TicksPerSecond;
        case CooldownTimeUnit::min: return TimeSpan::TicksPerMinute;
        case CooldownTimeUnit::hour: return TimeSpan::TicksPerHour;
        case CooldownTimeUnit::day: return TimeSpan::TicksPerDay;
    }
    // Zero marks a unit outside the enum; IsValidLength tests for it before dividing.
    return 0;
}

}  // namespace

CooldownInstance CooldownData::MakeNewFromNow() const {
    CooldownInstance instance;
    instance.startDateString = ToISOString(GameClock::Now());
    instance.coolTimeData = *this;
    return instance;
}

bool CooldownData::IsValidLength() const {
    const std::int64_t perUnit = TicksPerUnit(timeUnit);
    // Dividing the limit, rather than multiplying the value, keeps the check itself from
    // overflowing. For days the limit comes to 3,652,058, so 3,652,059 is refused. The value is
    // widened first so that the lowest int also has an absolute value.
    return perUnit == 0 || std::llabs(static_cast<long long>(timeValue)) <= DateTime::MaxTicks / perUnit;
}

void VelkorRecordCheck(json_form::Tag<CooldownData>, const CooldownData& data) {
    if (data.IsValidLength()) return;
    JsonFormError error("a cool-down of " + std::to_string(data.timeValue) + " " + engine::EnumToString(data.timeUnit) +
                        " is out of range");
    error.Within("timeValue");
    throw error;
}

}  // namespace Velkor
