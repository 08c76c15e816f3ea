/*
 * Picks timer text by testing units from the largest down and returning at the first that reaches
 * one. Years and months are cut from the day count by integer division, so what is left over is
 * dropped, never rounded up.
 */
#include "core/time/remain_time_formatter.h"

#include <fmt/format.h>

namespace Velkor {
namespace {

// The timers' calendar: short years and flat months keep the texts compact.
constexpr int kDaysPerYear = 256;
constexpr int kDaysPerMonth = 30;

}  // namespace

std::string RemainTimeFormatterShort(const TimeSpan& remain) {
    const int days = remain.Days();
    if (days >= kDaysPerYear) return fmt::format("{0}Y", days / kDaysPerYear);
    if (days >= kDaysPerMonth) return fmt::format("{0}M", days / kDaysPerMonth);
    if (days >= 1) return fmt::format("{0}d", days);
    if (remain.Hours() >= 1) return fmt::format("{0}h", remain.Hours());
    if (remain.Minutes() >= 1) return fmt::format("{0}m", remain.Minutes());
    return fmt::format("{0}s", remain.Seconds());
}

std::string RemainTimeFormatter(const TimeSpan& remain) {
    const int days = remain.Days();
    // For 400 days, 400 / 256 is 1 year and the remaining 144 / 30 is 4 months, giving "1Y 4M";
    // the last 24 days are not shown.
    if (days >= kDaysPerYear)
        return fmt::format("{0}Y {1}M", days / kDaysPerYear, days % kDaysPerYear / kDaysPerMonth);
    if (days >= kDaysPerMonth) return fmt::format("{0}M {1}d", days / kDaysPerMonth, days % kDaysPerMonth);
    if (days >= 1) return fmt::format("{0}d {1}h", days, remain.Hours());
    if (remain.Hours() >= 1) return fmt::format("{0}h {1}m", remain.Hours(), remain.Minutes());
    if (remain.Minutes() >= 1) return fmt::format("{0}m {1}s", remain.Minutes(), remain.Seconds());
    return fmt::format("{0}s", remain.Seconds());
}

}  // namespace Velkor
