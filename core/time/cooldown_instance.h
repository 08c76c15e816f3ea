#pragma once

#include "core/time/cooldown_data.h"
#include "core/time/date_time.h"
#include "core/time/remain_time_formatter.h"

#include <optional>
#include <string>

namespace Velkor {

// One running wall-clock cool-down (free shop items, timed crates), stored in the profile by id.
// Everything is measured against GameClock::Now(), so it survives restarts.
struct CooldownInstance {
    std::string startDateString;  // the start, in the stored date form
    CooldownData coolTimeData;    // copied in when the cool-down starts

    // Start plus the cool-down's length (calendar-free units). An unknown unit logs an error and gives
    // the start itself; an unreadable start counts as long past, so the cool-down is over.
    DateTime GetAvailableDate() const;
    // Available date minus now: negative once expired.
    TimeSpan GetCoolTimeSpan() const;
    bool IsCooldown() const;
    // The remaining span as a fractional count of `unit` (0 and an error for an unknown unit).
    float GetCoolTimeAs(CooldownTimeUnit unit) const;
    // 1 at the start, 0 at the end.
    float GetRemainProgress() const;
    // The remaining time as text, or none once the cool-down is over.
    std::optional<std::string> GetCoolTimeString(bool shortFormat) const;
    std::optional<std::string> GetCoolTimeStringWithFormatter(const RemainTimeFormatterFunc& formatter) const;
};
VELKOR_RECORD(CooldownInstance, startDateString, coolTimeData)

}  // namespace Velkor
