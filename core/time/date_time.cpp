/*
 * Converts between ticks, calendar dates and the device's local time. Calendar work uses the day
 * count of std::chrono, which starts in 1970, shifted to one that starts in year 1; local offsets
 * come from the C library. Dates of the same kind are compared by raw ticks, and mixed kinds first
 * go through UtcTicks.
 */
#include "core/time/date_time.h"

#include <chrono>
#include <ctime>

namespace Velkor {
namespace {

namespace chr = std::chrono;

// The epoch falls on a day boundary, so this divides evenly into 719,162 days.
constexpr std::int64_t kUnixEpochDays = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;

// Needs ticks of zero or more: the division truncates towards zero, so a negative count would land
// on the wrong day.
chr::year_month_day CivilDate(std::int64_t ticks) {
    const std::int64_t days = ticks / TimeSpan::TicksPerDay - kUnixEpochDays;
    return chr::year_month_day{chr::sys_days{chr::days{days}}};
}

// Local wall-clock time minus UTC at a UTC moment, from the device's time zone rules.
std::int64_t LocalOffsetTicksAt(std::int64_t utcTicks) {
    std::int64_t unixTicks = utcTicks - DateTime::UnixEpochTicks;
    std::int64_t seconds = unixTicks / TimeSpan::TicksPerSecond;
    // Rounds down for moments before 1970: half a second before the epoch divides to 0 and must
    // become -1.
    if (unixTicks % TimeSpan::TicksPerSecond < 0) --seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // If the zone lookup fails, local time is treated as UTC.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

std::int64_t LocalToUtcTicks(std::int64_t localTicks) {
    // The offset depends on the UTC moment we are looking for: guess, then correct once (enough for
    // any single daylight-saving step).
    const std::int64_t guess = localTicks - LocalOffsetTicksAt(localTicks);
    // Where the offset goes from +1 to +2 hours at 01:00 UTC, local 01:30 first meets +2 and
    // guesses 23:30; the offset there is +1, which gives 00:30 UTC.
    return localTicks - LocalOffsetTicksAt(guess);
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, Kind kind) : kind_(kind) {
    const chr::sys_days date{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                             chr::day{static_cast<unsigned>(day)}};
    const std::int64_t days = date.time_since_epoch().count() + kUnixEpochDays;
    ticks_ = days * TimeSpan::TicksPerDay + TimeSpan(0, hour, minute, second).Ticks();
}

DateTime DateTime::UtcNow() {
    const auto since = chr::system_clock::now().time_since_epoch();
    const auto ticks = chr::duration_cast<chr::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since).count();
    return DateTime(UnixEpochTicks + ticks, Kind::Utc);
}

bool DateTime::IsValidDate(int year, int month, int day) {
    // The ranges are checked before the casts because chrono's month and day need not keep values
    // above 255. The ok() call then rejects dates such as 30 February.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    return chr::year_month_day{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                               chr::day{static_cast<unsigned>(day)}}
        .ok();
}

int DateTime::Year() const { return static_cast<int>(CivilDate(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).day())); }

std::int64_t DateTime::UtcTicks() const { return kind_ == Kind::Utc ? ticks_ : LocalToUtcTicks(ticks_); }

DateTime DateTime::ToUniversalTime() const { return DateTime(UtcTicks(), Kind::Utc); }

DateTime DateTime::ToLocalTime() const {
    if (kind_ == Kind::Local) return *this;
    return DateTime(ticks_ + LocalOffsetTicksAt(ticks_), Kind::Local);
}

// A local 14:00 that is 12:00 in UTC gives +2 hours.
TimeSpan DateTime::UtcOffset() const { return TimeSpan(kind_ == Kind::Utc ? 0 : ticks_ - UtcTicks()); }

TimeSpan DateTime::operator-(const DateTime& other) const {
    if (kind_ == other.kind_) return TimeSpan(ticks_ - other.ticks_);
    return TimeSpan(UtcTicks() - other.UtcTicks());
}

// Built on the ordering so that the two cannot disagree.
bool DateTime::operator==(const DateTime& other) const { return (*this <=> other) == 0; }

std::strong_ordering DateTime::operator<=>(const DateTime& other) const {
    if (kind_ == other.kind_) return ticks_ <=> other.ticks_;
    return UtcTicks() <=> other.UtcTicks();
}

}  // namespace Velkor
