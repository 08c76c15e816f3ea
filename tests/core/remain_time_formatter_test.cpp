/*
 * Checks the two remaining-time texts against a table of spans. Each case runs through both
 * formatters: the long text joins the two largest units that apply, the short text keeps only the
 * first. Smaller remainders are cut off, not rounded, so 59m 59s stays "59m" in the short form.
 */
#include "core/time/remain_time_formatter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Velkor::TimeSpan;

struct FormatCase {
    TimeSpan remain;
    const char* longText;
    const char* shortText;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.longText; }

class RemainTimeFormatters : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RemainTimeFormatters, LongAndShortTexts) {
    const auto& c = GetParam();
    EXPECT_EQ(Velkor::RemainTimeFormatter(c.remain), c.longText);
    EXPECT_EQ(Velkor::RemainTimeFormatterShort(c.remain), c.shortText);
}

// Years and months here are fixed lengths, so the expected texts can be worked out by hand: 1000
// days hold 3 years of 256 days (768), the remaining 232 days hold 7 months of 30, and the last 22
// days are dropped.
INSTANTIATE_TEST_SUITE_P(
    Units, RemainTimeFormatters,
    ::testing::Values(
        FormatCase{TimeSpan(5'000'000), "0s", "0s"},  // half a second
        FormatCase{TimeSpan::FromSeconds(59), "59s", "59s"},
        FormatCase{TimeSpan::FromSeconds(65), "1m 5s", "1m"},
        FormatCase{TimeSpan(0, 0, 59, 59), "59m 59s", "59m"},
        FormatCase{TimeSpan::FromHours(1), "1h 0m", "1h"},
        FormatCase{TimeSpan(0, 3, 59, 30), "3h 59m", "3h"},
        FormatCase{TimeSpan(1, 2, 3, 4), "1d 2h", "1d"},
        FormatCase{TimeSpan(29, 23, 59, 59), "29d 23h", "29d"},
        FormatCase{TimeSpan::FromDays(30), "1M 0d", "1M"},
        FormatCase{TimeSpan::FromDays(45), "1M 15d", "1M"},
        // A year is 256 days and a month 30, so 255 days are still months.
        FormatCase{TimeSpan::FromDays(255), "8M 15d", "8M"},
        FormatCase{TimeSpan::FromDays(256), "1Y 0M", "1Y"},
        FormatCase{TimeSpan::FromDays(300), "1Y 1M", "1Y"},
        FormatCase{TimeSpan::FromDays(1000), "3Y 7M", "3Y"}));

}  // namespace
