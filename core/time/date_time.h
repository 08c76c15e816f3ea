#pragma once

#include "core/time/time_span.h"

#include <cstdint>

namespace Velkor {

// A moment as a count of 100-nanosecond ticks since 0001-01-01 00:00, read either as UTC or as the
// device's local wall-clock time. Years 1 to 9999.
class DateTime {
public:
    enum class Kind {
        Utc,
        Local
    };

    // 1970-01-01 00:00 in ticks.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks, Kind kind) : ticks_(ticks), kind_(kind) {}
    // A calendar moment; fields are not checked (use IsValidDate first for outside data).
    DateTime(int year, int month, int day, int hour, int minute, int second, Kind kind = Kind::Utc);

    static DateTime UtcNow();
    static bool IsValidDate(int year, int month, int day);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr Kind kind() const { return kind_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(TimeOfDay().Ticks() / TimeSpan::TicksPerHour); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // Local wall-clock time minus UTC at this moment (zero for a UTC moment).
    TimeSpan UtcOffset() const;

    DateTime operator+(TimeSpan span) const { return DateTime(ticks_ + span.Ticks(), kind_); }
    DateTime operator-(TimeSpan span) const { return DateTime(ticks_ - span.Ticks(), kind_); }
    DateTime& operator+=(TimeSpan span) {
        ticks_ += span.Ticks();
        return *this;
    }
    // The time between two moments; moments of different kinds are compared in UTC.
    TimeSpan operator-(const DateTime& other) const;

    // Same instant (kinds are compared through UTC).
    bool operator==(const DateTime& other) const;
    std::strong_ordering operator<=>(const DateTime& other) const;

private:
    std::int64_t UtcTicks() const;

    std::int64_t ticks_ = 0;
    Kind kind_ = Kind::Utc;
};

}  // namespace Velkor
