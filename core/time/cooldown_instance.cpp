/*
 * Works out when a stored cool-down ends and how much of it is left. The queries all rest on
 * GetAvailableDate minus GameClock::Now(); nothing is cached, so two calls in a row can differ
 * slightly.
 */
#include "core/time/cooldown_instance.h"

#include "core/time/date_string.h"
#include "core/time/game_clock.h"
#include "engine/log/log.h"

#include <algorithm>

namespace Velkor {

DateTime CooldownInstance::GetAvailableDate() const {
    const auto parsed = ISOStringToDateTime(startDateString);
    if (!parsed) {
        engine::Log::Error("[CooldownInstance:GetAvailableDate] can't read the start date \"{0}\".", startDateString);
        // The default date is tick 0 in year 1, so the remaining span is negative and IsCooldown
        // gives false.
        return DateTime();
    }
    const DateTime start = *parsed;
    const int value = coolTimeData.timeValue;
    switch (coolTimeData.timeUnit) {
        case CooldownTimeUnit::sec: return start + TimeSpan::FromSeconds(value);
        case CooldownTimeUnit::min: return start + TimeSpan::FromMinutes(value);
        case CooldownTimeUnit::hour: return start + TimeSpan::FromHours(value);
        case CooldownTimeUnit::day: return start + TimeSpan::FromDays(value);
    }
    engine::Log::Error("Can't handle time unit {0}", engine::EnumToString(coolTimeData.timeUnit));
    return start;
}

// The start may be local or UTC, and the sum keeps its kind; the subtraction goes through UTC when
// the two kinds differ.
TimeSpan CooldownInstance::GetCoolTimeSpan() const { return GetAvailableDate() - GameClock::Now(); }

bool CooldownInstance::IsCooldown() const { return GetCoolTimeSpan().Ticks() > 0; }

// Fractions are kept and an expired cool-down gives a negative count: 90 seconds left are 1.5 in
// minutes.
float CooldownInstance::GetCoolTimeAs(CooldownTimeUnit unit) const {
    const TimeSpan span = GetCoolTimeSpan();
    switch (unit) {
        case CooldownTimeUnit::sec: return static_cast<float>(span.TotalSeconds());
        case CooldownTimeUnit::min: return static_cast<float>(span.TotalMinutes());
        case CooldownTimeUnit::hour: return static_cast<float>(span.TotalHours());
        case CooldownTimeUnit::day: return static_cast<float>(span.TotalDays());
    }
    engine::Log::Error("Can't handle time unit {0}", engine::EnumToString(unit));
    return 0.0f;
}

float CooldownInstance::GetRemainProgress() const {
    // Asking in the cool-down's own unit lets the result be divided by timeValue directly: 45
    // minutes left of 1 hour are 0.75.
    const float remain = GetCoolTimeAs(coolTimeData.timeUnit);
    if (remain <= 0.0f) return 0.0f;
    // If the clock stands before the start, more than the full length remains, and the clamp holds
    // the result at 1.
    return std::clamp(remain / static_cast<float>(coolTimeData.timeValue), 0.0f, 1.0f);
}

std::optional<std::string> CooldownInstance::GetCoolTimeString(bool shortFormat) const {
    return GetCoolTimeStringWithFormatter(shortFormat ? RemainTimeFormatterShort : RemainTimeFormatter);
}

std::optional<std::string> CooldownInstance::GetCoolTimeStringWithFormatter(
    const RemainTimeFormatterFunc& formatter) const {
    const TimeSpan span = GetCoolTimeSpan();
    // The formatter is called with positive spans only.
    if (span.Ticks() <= 0) return std::nullopt;
    return formatter(span);
}

}  // namespace Velkor
