/*
 * Checks what the static Analytics calls pass on to the analytics and attribution outlets. The
 * fixture installs one Recorder as both outlets before the test body and takes it out afterwards,
 * so a test makes a call and then reads the recorder's lists. Refused calls are judged twice:
 * nothing new in the lists, and an error text in the captured log. Funnel steps also leave a mark
 * in the shared Preferences, which decides whether a repeat is sent.
 */
#include "core/analytics/analytics.h"

#include "engine/io/preferences.h"
#include "tests/support/test_app.h"

namespace Velkor {
namespace {

using velkor::testing::AppTest;

// Both interfaces end in one object, but their calls go to separate lists. Screen and user id
// calls share the event lists under a prefix, while lastTyped and lastLoose hold just the
// parameters of the latest event.
struct Recorder : IAnalyticsOutlet, IAttributionOutlet {
    std::vector<std::string> analytics, attribution;
    std::vector<AnalyticsParameter> lastTyped;
    std::vector<std::pair<std::string, AnalyticsValue>> lastLoose;
    std::vector<std::string> properties;
    void LogEvent(const std::string& n, const std::vector<AnalyticsParameter>& p) override {
        analytics.push_back(n);
        lastTyped = p;
    }
    void SetUserProperty(const std::string& n, const std::string& v) override { properties.push_back(n + "=" + v); }
    void SetCurrentScreen(const std::string& n, const std::string&) override { analytics.push_back("screen:" + n); }
    void SetUserId(const std::string& uid) override { analytics.push_back("uid:" + uid); }
    void TrackEvent(const std::string& n, const std::vector<std::pair<std::string, AnalyticsValue>>& p) override {
        attribution.push_back(n);
        lastLoose = p;
    }
    void SetCustomUserId(const std::string& uid) override { attribution.push_back("uid:" + uid); }
};

class AnalyticsTest : public AppTest {
protected:
    AnalyticsTest() : sink(std::make_shared<Recorder>()) { Analytics::SetOutlets(sink, sink); }
    // The outlets are static, so without this the recorder would go on receiving events after the
    // test.
    ~AnalyticsTest() override { Analytics::SetOutlets(nullptr, nullptr); }
    std::shared_ptr<Recorder> sink;
};

TEST_F(AnalyticsTest, NamesLongerThanFortyCharactersAreRefused) {
    engine::LogCapture log;
    const std::string forty(40, 'e'), fortyOne(41, 'e');
    Analytics::LogEvent(forty);
    Analytics::LogEvent(fortyOne, "p", 1);
    Analytics::LogFunnel(fortyOne);
    EXPECT_EQ(sink->analytics, std::vector<std::string>{forty});
    EXPECT_EQ(sink->attribution, std::vector<std::string>{forty});
    // Two refusals are logged, one from LogEvent and one from LogFunnel, so both paths apply the
    // limit.
    EXPECT_EQ(log.Count("eventName:" + fortyOne + " should be less then 41"), 2u);
}

TEST_F(AnalyticsTest, TheLimitCountsCharactersNotBytes) {
    const auto e = [](int n) {
        std::string out;
        // With n at 21 the name has 21 characters but 42 bytes, so a limit on bytes would wrongly
        // refuse it.
        for (int i = 0; i < n; ++i) out += "\xC3\xA9";  // é, two bytes
        return out;
    };
    const std::string rocket = "\xF0\x9F\x9A\x80";  // four bytes
    struct Case {
        std::string name;
        bool sent;
    };
    const Case cases[] = {
        {e(21), true},
        {e(40), true},
        {e(41), false},
        {rocket + std::string(39, 'r'), true},
        {rocket + std::string(40, 'r'), false},
    };
    for (const auto& c : cases) {
        sink->analytics.clear();
        // A fresh capture per case keeps an earlier refusal from satisfying this one's log check.
        engine::LogCapture log;
        Analytics::LogEvent(c.name);
        EXPECT_EQ(sink->analytics.size(), c.sent ? 1u : 0u) << c.name;
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "should be less then 41"), !c.sent) << c.name;
    }
}

TEST_F(AnalyticsTest, ParametersAreTypedForAnalyticsAndListedForAttribution) {
    Analytics::LogEvent("event_open_star", {{"type", std::string("star")}, {"coin", 12}, {"big", std::int64_t{1} << 40}, {"ratio", 0.5f}});
    ASSERT_EQ(sink->lastTyped.size(), 4u);
    std::map<std::string, std::variant<std::string, std::int64_t, double>> typed;
    for (const auto& p : sink->lastTyped) typed[p.name] = p.value;
    EXPECT_EQ(std::get<std::string>(typed.at("type")), "star");
    EXPECT_EQ(std::get<std::int64_t>(typed.at("coin")), 12);
    EXPECT_EQ(std::get<std::int64_t>(typed.at("big")), std::int64_t{1} << 40);
    // 0.5 has an exact binary form, so widening the float to double loses nothing.
    EXPECT_DOUBLE_EQ(std::get<double>(typed.at("ratio")), 0.5);
    EXPECT_EQ(sink->lastLoose.size(), 4u);

    engine::LogCapture log;
    // A bool is not an accepted type, and one such parameter drops the whole event, including the
    // valid "ok".
    Analytics::LogEvent("event_bad", {{"ok", 1}, {"flag", true}});
    EXPECT_EQ(sink->analytics.size(), 1u);  // nothing of the bad call was sent
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "You must be used only string, long, double types."));

    Analytics::SetUserProperty("coin", 42);
    Analytics::SetUserProperty("kill", std::int64_t{7});
    EXPECT_EQ(sink->properties, (std::vector<std::string>{"coin=42", "kill=7"}));
}

TEST_F(AnalyticsTest, FunnelStepsAreSentOncePerInstallation) {
    Analytics::LogFunnel("funnel_main");
    Analytics::LogFunnel("funnel_main");
    EXPECT_EQ(sink->analytics, std::vector<std::string>{"funnel_main"});
    EXPECT_EQ(engine::Preferences::Shared().GetString("funnel_main"), "true");
    // Wiping the preferences removes the sent mark, as on a new installation, so the same step
    // goes out a second time.
    engine::Preferences::Shared().DeleteAll();
    Analytics::LogFunnel("funnel_main");
    EXPECT_EQ(sink->analytics.size(), 2u);
}

}  // namespace
}  // namespace Velkor
