/*
 * Checks DateTime arithmetic and the conversion of dates to and from ISO text. Texts ending in Z
 * stay UTC and must come back unchanged, while texts with an offset or no suffix are read as local
 * time. Local results depend on the device's time zone, so those tests use a fixture that fixes
 * the zone through the TZ variable and puts the old setting back afterwards.
 */
#include "core/time/date_time.h"

#include "core/time/date_string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using Velkor::DateTime;
using Velkor::ISOStringToDateTime;
using Velkor::TimeSpan;
using Velkor::ToISOString;

// Pins the device's time zone to central Europe (UTC+1, summer UTC+2) so local texts are known.
class LocalZone : public ::testing::Test {
protected:
    void SetUp() override {
        // Stays empty when TZ is not set, so TearDown can tell a missing variable from one with an
        // empty value and remove it again.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        // In this notation the sign is reversed: CET-1 is one hour ahead of UTC. Summer time runs
        // from the last Sunday in March to the last Sunday in October, ending at 3 o'clock.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // Makes the C library read TZ again; changing the variable alone need not affect later
        // local time conversions.
        tzset();
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST(DateTimeTest, CalendarFieldsAndSpanArithmetic) {
    const DateTime d(2024, 2, 28, 23, 30, 15);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 28);
    EXPECT_EQ(d.Hour(), 23);
    EXPECT_EQ(d.Minute(), 30);
    EXPECT_EQ(d.Second(), 15);

    // 23:30:15 plus one hour is 00:30:15 on 29 February, and two days from the start is 1 March.
    const DateTime later = d + TimeSpan::FromHours(1);  // into the leap day
    EXPECT_EQ(later.Day(), 29);
    EXPECT_EQ(later.Hour(), 0);
    EXPECT_EQ((d + TimeSpan::FromDays(2)).Month(), 3);
    EXPECT_EQ(later - d, TimeSpan::FromHours(1));
    EXPECT_EQ(d - later, -TimeSpan::FromHours(1));
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0).Ticks(), DateTime::UnixEpochTicks);
}

TEST(DateStringTest, UtcIsWrittenWithSevenFractionDigitsAndZ) {
    // A tick is 100 nanoseconds, the seventh fraction digit, so 1234567 ticks appear as they are
    // and 7 ticks need six zeros in front.
    EXPECT_EQ(ToISOString(DateTime(2024, 5, 1, 10, 0, 30) + TimeSpan(1234567)), "2024-05-01T10:00:30.1234567Z");
    EXPECT_EQ(ToISOString(DateTime(2024, 5, 1, 9, 5, 3) + TimeSpan(7)), "2024-05-01T09:05:03.0000007Z");
}

TEST(DateStringTest, UtcTextsRoundTripExactlyAndStayUtc) {
    // The last two are the first and last moments with a four-digit year from 0001, so the ends of
    // the range must survive the trip too.
    for (const char* text : {"2024-05-01T10:00:30.1234567Z", "2024-02-29T23:59:59.9999999Z",
                             "0001-01-01T00:00:00.0000000Z", "9999-12-31T23:59:59.9999999Z"}) {
        SCOPED_TRACE(text);
        const auto parsed = ISOStringToDateTime(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->kind(), DateTime::Kind::Utc);
        EXPECT_EQ(ToISOString(*parsed), text);
    }
}

TEST(DateStringTest, ShorterFractionsAreReadAsTheirValue) {
    struct Case {
        const char* text;
        std::int64_t fractionTicks;
    };
    // Digits are read by place, not as a plain number: .5 is half of 10,000,000 ticks, and .123 is
    // 1,230,000.
    for (const Case c : {Case{"2024-05-01T10:00:00Z", 0}, Case{"2024-05-01T10:00:00.5Z", 5'000'000},
                         Case{"2024-05-01T10:00:00.123Z", 1'230'000}}) {
        SCOPED_TRACE(c.text);
        const auto parsed = ISOStringToDateTime(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->Ticks() - DateTime(2024, 5, 1, 10, 0, 0).Ticks(), c.fractionTicks);
    }
}

TEST(DateStringTest, MalformedTextGivesNoDate) {
    // Refused are wrong shapes, days and times that do not exist, and bad suffixes. The last two
    // are well formed, but their UTC instants leave the range: 00:30 at +01:00 falls on the day
    // before 0001-01-01, and 23:00 at -01:00 reaches the year 10000.
    for (const char* text : {
             "", "garbage", "2024-05-01", "2024-05-01T10:00Z", "2024-05-01 10:00:00Z", "2024-5-01T10:00:00Z",
             "2024-13-01T00:00:00Z", "2023-02-29T00:00:00Z", "2024-04-31T00:00:00Z", "0000-01-01T00:00:00Z",
             "2024-05-01T24:00:00Z", "2024-05-01T10:60:00Z", "2024-05-01T10:00:60Z",
             "2024-05-01T10:00:00.Z", "2024-05-01T10:00:00.12345678Z", "2024-05-01T10:00:00Zjunk",
             "2024-05-01T10:00:00z", "2024-05-01T10:00:00+2:00", "2024-05-01T10:00:00+15:00",
             "2024-05-01T10:00:00+02:60", "0001-01-01T00:30:00+01:00", "9999-12-31T23:00:00-01:00"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ISOStringToDateTime(text), std::nullopt);
    }
}

TEST_F(LocalZone, LocalMomentsCarryTheDeviceOffset) {
    const DateTime summer = DateTime(2024, 7, 1, 10, 0, 0).ToLocalTime();
    EXPECT_EQ(summer.kind(), DateTime::Kind::Local);
    // The same zone gives +02:00 in July and +01:00 in January, so the offset has to come from the
    // date and not from a fixed value.
    EXPECT_EQ(ToISOString(summer), "2024-07-01T12:00:00.0000000+02:00");
    EXPECT_EQ(ToISOString(DateTime(2024, 1, 15, 10, 0, 0).ToLocalTime()), "2024-01-15T11:00:00.0000000+01:00");
    EXPECT_EQ(summer.ToUniversalTime(), DateTime(2024, 7, 1, 10, 0, 0));
    // Different kinds compare as instants.
    EXPECT_EQ(summer - DateTime(2024, 7, 1, 10, 0, 0), TimeSpan());
}

TEST_F(LocalZone, OffsetTextsAreReadAsLocalTimeOfTheSameInstant) {
    struct Case {
        const char* text;
        DateTime utc;
        // Written with the device's offset, not the one in the text. Noon at -05:00 is 17:00 UTC,
        // which comes back as 18:00 at +01:00.
        const char* local;
    };
    const Case cases[] = {
        {"2024-07-01T12:00:00.0000000+02:00", DateTime(2024, 7, 1, 10, 0, 0), "2024-07-01T12:00:00.0000000+02:00"},
        {"2024-01-15T12:00:00.0000000-05:00", DateTime(2024, 1, 15, 17, 0, 0), "2024-01-15T18:00:00.0000000+01:00"},
        {"2024-01-15T12:00:00.0000000+05:30", DateTime(2024, 1, 15, 6, 30, 0), "2024-01-15T07:30:00.0000000+01:00"},
        // No suffix: the device's wall-clock time.
        {"2024-07-01T12:00:00.0000000", DateTime(2024, 7, 1, 10, 0, 0), "2024-07-01T12:00:00.0000000+02:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ISOStringToDateTime(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->kind(), DateTime::Kind::Local);
        // Compared in UTC, so a wrong offset cannot hide behind a matching wall-clock time.
        EXPECT_EQ(parsed->ToUniversalTime().Ticks(), c.utc.Ticks());
        EXPECT_EQ(ToISOString(*parsed), c.local);
    }
}

}  // namespace
