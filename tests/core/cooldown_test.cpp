/*
 * Checks how a started cooldown runs down, ends and reads back as text, a fraction or a number of
 * units. The fixture points the game clock at its own now, so a test starts a cooldown, assigns a
 * later time and reads the result without waiting. Once the remaining span is zero or less, the
 * cooldown is not running, its text is nullopt and its progress is 0. The last test reads lengths
 * from JSON, where the limit depends on the unit.
 */
#include "core/json/json_form.h"
#include "core/time/cooldown_instance.h"
#include "core/time/date_string.h"
#include "core/time/game_clock.h"
#include "engine/log/log.h"
#include "engine/loop/application.h"

#include <gtest/gtest.h>

namespace {

using Velkor::CooldownData;
using Velkor::CooldownInstance;
using Velkor::CooldownTimeUnit;
using Velkor::DateTime;
using Velkor::GameClock;
using Velkor::TimeSpan;

// Cool-downs against a clock the test moves by hand (each application has its own).
class Cooldowns : public ::testing::Test {
protected:
    engine::Application app;
    void SetUp() override {
        // The lambda reads now on each call instead of holding a copy, so assigning now in a test
        // moves the clock at once. It points into the fixture, so TearDown has to remove it while
        // the fixture still exists.
        GameClock::SetSource([this] { return now; });
    }
    void TearDown() override { GameClock::ResetSource(); }

    CooldownInstance StartNow(CooldownTimeUnit unit, int value) { return CooldownData{unit, value}.MakeNewFromNow(); }

    DateTime start{2024, 5, 1, 10, 0, 0};
    DateTime now = start;
};

TEST_F(Cooldowns, MakeNewFromNowStampsTheClockAndCopiesTheLength) {
    const auto cooldown = StartNow(CooldownTimeUnit::hour, 4);
    EXPECT_EQ(cooldown.startDateString, "2024-05-01T10:00:00.0000000Z");
    EXPECT_EQ(cooldown.coolTimeData.timeUnit, CooldownTimeUnit::hour);
    EXPECT_EQ(cooldown.coolTimeData.timeValue, 4);
}

TEST_F(Cooldowns, FourHoursStartedAtTenHalfAMinuteLater) {
    const auto cooldown = StartNow(CooldownTimeUnit::hour, 4);
    // 30 s of 14,400 s are gone, leaving 3:59:30. The text drops the odd seconds instead of
    // rounding up to 4h, and passing true keeps just the leading unit. Progress is 14,370 / 14,400
    // = 0.99792.
    now = start + TimeSpan::FromSeconds(30);
    EXPECT_TRUE(cooldown.IsCooldown());
    EXPECT_EQ(cooldown.GetCoolTimeString(false), "3h 59m");
    EXPECT_EQ(cooldown.GetCoolTimeString(true), "3h");
    EXPECT_NEAR(cooldown.GetRemainProgress(), 0.99792f, 1e-4f);
    EXPECT_NEAR(cooldown.GetCoolTimeAs(CooldownTimeUnit::hour), 3.99167f, 1e-4f);
}

TEST_F(Cooldowns, OverAtTheAvailableDateAndAfter) {
    const auto cooldown = StartNow(CooldownTimeUnit::hour, 4);
    // The end is exclusive: at 14:00 the span is exactly zero and the cooldown is already over. On
    // 3 May the span is 43 hours below zero, yet progress has to stay at 0.
    for (const DateTime moment : {DateTime(2024, 5, 1, 14, 0, 0), DateTime(2024, 5, 3, 9, 0, 0)}) {
        now = moment;
        SCOPED_TRACE(Velkor::ToISOString(moment));
        EXPECT_FALSE(cooldown.IsCooldown());
        EXPECT_EQ(cooldown.GetCoolTimeString(false), std::nullopt);
        EXPECT_EQ(cooldown.GetCoolTimeString(true), std::nullopt);
        EXPECT_EQ(cooldown.GetRemainProgress(), 0.0f);
        EXPECT_LE(cooldown.GetCoolTimeSpan().Ticks(), 0);
    }
}

TEST_F(Cooldowns, OneTickBeforeTheEndIsStillRunning) {
    const auto cooldown = StartNow(CooldownTimeUnit::sec, 10);
    // The one tick left is cut down to "0s", so that text does not mean the cooldown is over; a
    // missing text does.
    now = start + TimeSpan::FromSeconds(10) - TimeSpan(1);
    EXPECT_TRUE(cooldown.IsCooldown());
    EXPECT_EQ(cooldown.GetCoolTimeString(true), "0s");
}

TEST_F(Cooldowns, EachUnitAddsCalendarFreeLengthsAndReadsBackInItsOwnUnit) {
    struct Case {
        CooldownTimeUnit unit;
        TimeSpan length;  // of 3 units
        TimeSpan elapsed;
        float remainInUnit;
    };
    const Case cases[] = {
        {CooldownTimeUnit::sec, TimeSpan::FromSeconds(3), TimeSpan::FromSeconds(1), 2.0f},
        {CooldownTimeUnit::min, TimeSpan::FromMinutes(3), TimeSpan::FromSeconds(30), 2.5f},
        {CooldownTimeUnit::hour, TimeSpan::FromHours(3), TimeSpan::FromMinutes(90), 1.5f},
        // Across a month end and a leap day: days are plain 24-hour days.
        {CooldownTimeUnit::day, TimeSpan::FromDays(3), TimeSpan::FromHours(18), 2.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.unit));
        // start moves together with now because the expected end is computed from it. Three days
        // from noon on 28 February 2024 end at noon on 2 March; 18 hours in, 54 hours remain,
        // which is 2.25 days or 0.75 of the length.
        start = now = DateTime(2024, 2, 28, 12, 0, 0);
        const auto cooldown = StartNow(c.unit, 3);
        EXPECT_EQ(cooldown.GetAvailableDate(), start + c.length);
        now = start + c.elapsed;
        EXPECT_FLOAT_EQ(cooldown.GetCoolTimeAs(c.unit), c.remainInUnit);
        EXPECT_FLOAT_EQ(cooldown.GetRemainProgress(), c.remainInUnit / 3.0f);
    }
}

TEST_F(Cooldowns, ProgressIsClampedWhenTheClockWentBackBeforeTheStart) {
    const auto cooldown = StartNow(CooldownTimeUnit::min, 5);
    // 65 minutes now remain of a 5-minute length, a ratio of 13, so without the upper clamp
    // progress would go past 1.
    now = start - TimeSpan::FromHours(1);
    EXPECT_EQ(cooldown.GetRemainProgress(), 1.0f);
}

TEST_F(Cooldowns, UnknownUnitLogsAndCountsAsExpiredAtItsStart) {
    const auto cooldown = StartNow(static_cast<CooldownTimeUnit>(7), 4);
    // Capturing starts after the cooldown is made, so the error found below comes from working out
    // its end. An unknown unit adds no length: the end equals the start, and nothing remains.
    engine::LogCapture log;
    EXPECT_EQ(cooldown.GetAvailableDate(), start);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't handle time unit 7"));
    EXPECT_FALSE(cooldown.IsCooldown());
    EXPECT_EQ(cooldown.GetCoolTimeString(false), std::nullopt);

    log.Clear();
    const auto valid = StartNow(CooldownTimeUnit::min, 4);
    // The cooldown's own unit is valid and just the unit asked for is unknown, so the reading is 0
    // although four minutes remain.
    EXPECT_EQ(valid.GetCoolTimeAs(static_cast<CooldownTimeUnit>(-1)), 0.0f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Can't handle time unit -1");
}

TEST_F(Cooldowns, UnreadableStartDateLogsAndCountsAsExpired) {
    // Built directly, since MakeNewFromNow would write a readable date. Without an end date the
    // readings fall back to their expired values.
    CooldownInstance cooldown{"yesterday", CooldownData{CooldownTimeUnit::day, 1}};
    engine::LogCapture log;
    EXPECT_FALSE(cooldown.IsCooldown());
    EXPECT_EQ(cooldown.GetCoolTimeString(true), std::nullopt);
    EXPECT_EQ(cooldown.GetRemainProgress(), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[CooldownInstance:GetAvailableDate]"));
}

TEST_F(Cooldowns, CustomFormatterGetsTheRemainingSpanOnlyWhileRunning) {
    const auto cooldown = StartNow(CooldownTimeUnit::min, 2);
    now = start + TimeSpan::FromSeconds(20);
    TimeSpan seen;
    const auto text = cooldown.GetCoolTimeStringWithFormatter([&](const TimeSpan& s) {
        seen = s;
        return std::string("custom");
    });
    EXPECT_EQ(text, "custom");
    EXPECT_EQ(seen, TimeSpan::FromSeconds(100));

    now = start + TimeSpan::FromMinutes(2);
    bool called = false;
    EXPECT_EQ(cooldown.GetCoolTimeStringWithFormatter([&](const TimeSpan&) {
        called = true;
        return std::string("x");
    }),
              std::nullopt);
    EXPECT_FALSE(called);
}

TEST(GameClockTest, ResetSourceFallsBackToTheDeviceUtcClock) {
    engine::Application app;
    GameClock::SetSource([] { return DateTime(2030, 1, 1, 0, 0, 0); });
    EXPECT_EQ(GameClock::Now(), DateTime(2030, 1, 1, 0, 0, 0));
    GameClock::ResetSource();
    const DateTime before = DateTime::UtcNow();
    const DateTime reading = GameClock::Now();
    EXPECT_EQ(reading.kind(), DateTime::Kind::Utc);
    EXPECT_GE(reading, before);
    EXPECT_LT(reading.Year(), 2030);
}

// Lengths come from settings and stored profiles: only those a date can carry read at all.
TEST_F(Cooldowns, LengthsPastWhatADateCanCarryDoNotRead) {
    struct Case {
        const char* json;
        bool reads;
    };
    // The first day count refused is 3,652,059, and 87,649,416 hours is the same length (3,652,059
    // x 24), so days and hours share one limit. A 32-bit count of minutes cannot reach it: the
    // largest is about 1,491,308 days.
    const Case cases[] = {
        {R"({"timeUnit":3,"timeValue":3652058})", true},  // some 9,999 years
        {R"({"timeUnit":3,"timeValue":3652059})", false},
        {R"({"timeUnit":3,"timeValue":50000000})", false},
        {R"({"timeUnit":3,"timeValue":-50000000})", false},
        {R"({"timeUnit":2,"timeValue":87649415})", true},
        {R"({"timeUnit":2,"timeValue":87649416})", false},
        {R"({"timeUnit":0,"timeValue":2147483647})", true},
        {R"({"timeUnit":1,"timeValue":-2147483648})", true},
        {R"({"timeUnit":7,"timeValue":2147483647})", true},  // an unknown unit is the arithmetic's to report
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        CooldownData fromText, fromDocument;
        std::string error;
        EXPECT_EQ(Velkor::TryFromJsonText(c.json, fromText, &error), c.reads);
        if (c.reads) {
            EXPECT_NO_THROW(Velkor::FromJson(nlohmann::json::parse(c.json), fromDocument));
        } else {
            EXPECT_TRUE(error.starts_with("timeValue: ")) << error;
            EXPECT_THROW(Velkor::FromJson(nlohmann::json::parse(c.json), fromDocument), Velkor::JsonFormError);
        }
    }
    // The longest length that reads still runs: nothing wraps.
    CooldownData longest;
    ASSERT_TRUE(Velkor::TryFromJsonText(R"({"timeUnit":3,"timeValue":3652058})", longest));
    const auto running = longest.MakeNewFromNow();
    // 36,500 days later 3,615,558 days remain. From there to the end of year 9999 is about 2.88
    // million days, so the bound of 3,000,000 also shows that the length is not cut off at that
    // year.
    now = start + TimeSpan::FromDays(365 * 100);
    EXPECT_TRUE(running.IsCooldown());
    EXPECT_GT(running.GetCoolTimeAs(CooldownTimeUnit::day), 3'000'000.0f);
}

}  // namespace
