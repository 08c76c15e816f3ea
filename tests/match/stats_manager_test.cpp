/*
 * Checks how finished matches become lifetime statistics, recent win rates and analytics output.
 * Some tests accumulate results into a stats object of their own, others send them through the
 * full update, which changes the current user's stats and reports to a recorder. The user's stats
 * build up within a test, so the number and order of updates decide the expected values. The
 * history tests also rely on the five entries a new user starts with.
 */
#include "rules/results/stats_manager.h"

#include "core/analytics/analytics.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "tests/support/analytics_recorder.h"
#include "tests/support/startup_fixture.h"

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

// Builds a result with fixed pilot numbers, among them 2 kills, 1 death, 3 assists, 7 shots and 4
// skill uses. Expected totals elsewhere are multiples of these, so changing them means
// recalculating the tests.
GameResult Result(GameResultType type, GameMode mode, int rank = 0) {
    GameResult r;
    r.type = type;
    r.gameMode = mode;
    r.rank = rank;
    // Has a part below one millisecond, so the totals reveal whether time is truncated or rounded.
    r.playTime = 61.2345f;
    r.characterId = CharacterId::Bomber;
    *r.stats = PlayerInGameStats{2, 1, 3, 7, 1, 4};
    return r;
}

class StatsTest : public StartUpTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartUp());
        sink = std::make_shared<velkor::testing::AnalyticsRecorder>();
        // Set after the start-up, so the recorder holds only what is sent from here on.
        Analytics::SetOutlets(sink, nullptr);
    }
    // Refers to the current user's live stats, so it can be used only once the start-up has
    // succeeded.
    UserStats& stats() { return *UserManager::Instance()->Stats(); }
    std::shared_ptr<velkor::testing::AnalyticsRecorder> sink;
};

TEST_F(StatsTest, CountersAndStreaksAccumulate) {
    CharacterStats s;
    struct Step {
        GameResultType type;
        std::int64_t wins, losses, draws, winStreak, loseStreak;
    };
    // Each row holds the totals expected after that step. A win ends the losing streak, a defeat
    // ends the winning streak, and a draw sets both to 0 while leaving the win and loss counts
    // alone.
    const std::vector<Step> steps{{GameResultType::Win, 1, 0, 0, 1, 0}, {GameResultType::Win, 2, 0, 0, 2, 0}, {GameResultType::Defeated, 2, 1, 0, 0, 1}, {GameResultType::Defeated, 2, 2, 0, 0, 2}, {GameResultType::Draw, 2, 2, 1, 0, 0}, {GameResultType::Win, 3, 2, 1, 1, 0}};
    for (const auto& step : steps) {
        StatsManager::AccumulateGameResult(s, Result(step.type, GameMode::TeamSoccer));
        EXPECT_EQ(s.winCount, step.wins);
        EXPECT_EQ(s.loseCount, step.losses);
        EXPECT_EQ(s.drawCount, step.draws);
        EXPECT_EQ(s.winningStreaks, step.winStreak);
        EXPECT_EQ(s.losingStreaks, step.loseStreak);
    }
    EXPECT_EQ(s.playCount, 6);
    // Each match is truncated before it is added, giving 367404. Truncating only the final sum
    // would give about 367407.
    EXPECT_EQ(s.playTime, 6 * 61234);  // milliseconds, truncated
    EXPECT_EQ(s.killCount, 12);
    EXPECT_EQ(s.deathCount, 6);
    EXPECT_EQ(s.assistCount, 18);
    EXPECT_EQ(s.shootCount, 42);
    EXPECT_EQ(s.skillUsedCount, 24);
}

TEST_F(StatsTest, WinWeights) {
    struct Case {
        GameResultType type;
        GameMode mode;
        int rank;
        float weight;
    };
    // Last man standing has four seats: the winner weighs 1, each place further down a third less,
    // the first one out (rank 3: three pilots still flying) 0.
    ASSERT_EQ(GameModeManager::Instance()->GetModeSetting(GameMode::LastManStanding)->PlayerCount(), 4);
    // A defeat weighs (seats - 1 - rank) / (seats - 1), so rank 1 of four seats gives 2/3. Ranks
    // outside the seats, such as 9 or -1, give a defeat 0, while a win weighs 1 whatever its rank.
    // In the team modes a defeat earns nothing, even with rank 1.
    const std::vector<Case> cases{
        {GameResultType::Win, GameMode::LastManStanding, 0, 1.0f},
        {GameResultType::Defeated, GameMode::LastManStanding, 1, 2.0f / 3.0f},
        {GameResultType::Defeated, GameMode::LastManStanding, 2, 1.0f / 3.0f},
        {GameResultType::Defeated, GameMode::LastManStanding, 3, 0.0f},
        {GameResultType::Defeated, GameMode::LastManStanding, 9, 0.0f},
        {GameResultType::Defeated, GameMode::LastManStanding, -1, 0.0f},
        {GameResultType::Win, GameMode::LastManStanding, -1, 1.0f},
        {GameResultType::Win, GameMode::TeamSoccer, 0, 1.0f},
        {GameResultType::Defeated, GameMode::DodgeBall, 1, 0.0f},
        {GameResultType::Draw, GameMode::TeamSoccer, 0, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(StatsManager::WinWeight(Result(c.type, c.mode, c.rank)), c.weight)
            << engine::EnumToString(c.mode) << " rank " << c.rank;
    // The grading follows the seat count: with six seats rank 2 is 3/5 of a win.
    EXPECT_FLOAT_EQ(StatsManager::WinWeight(Result(GameResultType::Defeated, GameMode::LastManStanding, 2),
                                            GameMode::LastManStanding, 6),
                    0.6f);
}

TEST_F(StatsTest, TheHistoryKeepsTheNewestTen) {
    auto& total = *stats().totalGameStats;
    // The win rates below are worked out from these five starting entries, so the test stops here
    // if their number changes.
    ASSERT_EQ(total.recentResultHistory.size(), 5u);
    for (int i = 0; i < 5; ++i) StatsManager::UpdateGameResult(Result(GameResultType::Win, GameMode::TeamSoccer));
    EXPECT_EQ(total.recentResultHistory.size(), 10u);
    EXPECT_FLOAT_EQ(total.recentWinRate, (1.5f + 5.0f) / 10.0f);  // seeded 3 x 0.5 + 2 x 0, then five wins

    // The eleventh entry pushes out the one at the front. The history runs from oldest to newest.
    StatsManager::UpdateGameResult(Result(GameResultType::Defeated, GameMode::TeamSoccer, 1));
    EXPECT_EQ(total.recentResultHistory.size(), 10u);
    EXPECT_EQ(total.recentResultHistory.front()->gameResult, GameResultType::Draw);  // the oldest draw went first
    // Fifteen entries have now passed through and the newest ten remain: five wins, the defeat at
    // index 5, then four wins. That makes 9 / 10.
    for (int i = 0; i < 4; ++i) StatsManager::UpdateGameResult(Result(GameResultType::Win, GameMode::TeamSoccer));
    ASSERT_EQ(total.recentResultHistory.size(), 10u);
    EXPECT_FLOAT_EQ(total.recentWinRate, 0.9f);  // the five seeded entries are gone
    EXPECT_EQ(total.recentResultHistory[5]->gameResult, GameResultType::Defeated);
    EXPECT_EQ(total.recentResultHistory[5]->rank, 1);
    // The mode's own history starts with five entries too and received the same ten results, so it
    // reaches the same rate.
    EXPECT_FLOAT_EQ(stats().teamSoccerStats->recentWinRate, 0.9f);
    EXPECT_EQ(stats().lastManStandingStats->recentResultHistory.size(), 5u);  // other modes untouched
}

TEST_F(StatsTest, ALoadedLongHistoryIsTrimmedAtTheNextPush) {
    auto& total = *stats().totalGameStats;
    // Adding entries directly bypasses the limit, as loading an old save with a longer history
    // would.
    for (int i = 0; i < 10; ++i) total.recentResultHistory.push_back(std::make_shared<GameResultHistory>());
    ASSERT_EQ(total.recentResultHistory.size(), 15u);
    // This makes sixteen entries, so six must go at once; dropping just one per push would leave
    // fifteen.
    StatsManager::UpdateGameResult(Result(GameResultType::Win, GameMode::TeamSoccer));
    EXPECT_EQ(total.recentResultHistory.size(), 10u);
    // The five starting entries and one added entry are gone. Nine default entries at 0.5 and one
    // win remain: 5.5 / 10 = 0.55.
    EXPECT_FLOAT_EQ(total.recentWinRate, (9 * 0.5f + 1.0f) / 10.0f);
}

TEST_F(StatsTest, FunnelStepsStopAfterTenMatches) {
    for (int i = 0; i < 12; ++i) StatsManager::UpdateGameResult(Result(GameResultType::Win, GameMode::DodgeBall));
    std::vector<std::string> funnel;
    // Finding the prefix at position 0 keeps the funnel events alone, in the order they were sent.
    for (const auto& [e, parameters] : sink->events)
        if (e.rfind("funnel_play_", 0) == 0) funnel.push_back(e);
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back("funnel_play_" + std::to_string(i));
    // Comparing whole lists also catches a missing, repeated or misordered step, not just an
    // eleventh one.
    EXPECT_EQ(funnel, expected);
    EXPECT_EQ(stats().totalGameStats->playCount, 12);
}

TEST_F(StatsTest, RecordsByModeWithTheirPropertyPrefixes) {
    StatsManager::UpdateGameResult(Result(GameResultType::Win, GameMode::LastManStanding));
    StatsManager::UpdateGameResult(Result(GameResultType::Defeated, GameMode::DodgeBall, 1));
    StatsManager::UpdateGameResult(Result(GameResultType::Draw, GameMode::TeamSoccer));
    StatsManager::UpdateGameResult(Result(GameResultType::Win, GameMode::TestLab));   // not recorded
    StatsManager::UpdateGameResult(Result(GameResultType::Win, GameMode::Tutorial));  // not recorded

    EXPECT_EQ(stats().lastManStandingStats->winCount, 1);
    EXPECT_EQ(stats().dodgeBallStats->loseCount, 1);
    EXPECT_EQ(stats().teamSoccerStats->drawCount, 1);
    EXPECT_EQ(stats().teamSoccerStats->goalCount, 1);
    // Three, not five: the test lab and tutorial results leave the totals alone as well.
    EXPECT_EQ(stats().totalGameStats->playCount, 3);
    ASSERT_TRUE(stats().characterStats.contains(CharacterId::Bomber));
    EXPECT_EQ(stats().characterStats.at(CharacterId::Bomber)->playCount, 3);

    // The keys must match letter for letter, including the prefix without a closing underscore.
    // Names without a prefix are totals over the three recorded matches, such as 3 x 2 = 6 kills
    // and 3 x 61234 = 183702 ms.
    const std::map<std::string, std::string> expected{
        {"faster_than_lightplay_count", "1"},
        {"faster_than_lightwin", "1"},
        {"battle_royale_play_count", "1"},
        {"battle_royale_lose", "1"},
        {"tavri_ball_draw", "1"},
        {"tavri_ball_skill", "4"},
        {"play_count", "3"},
        {"kill", "6"},
        {"play_time", "183702"},
    };
    for (const auto& [name, value] : expected) {
        ASSERT_TRUE(sink->properties.contains(name)) << name;
        EXPECT_EQ(sink->properties.at(name), value) << name;
    }
}

}  // namespace
}  // namespace Velkor

namespace Velkor {
namespace {

// Lifetime counters near the 64-bit limit stop there instead of wrapping to negative numbers.
TEST(StatsCounters, StopAtTheirLimitInsteadOfWrapping) {
    constexpr auto top = std::numeric_limits<std::int64_t>::max();
    GameBasicStats s;
    // Each of these counters would grow with the win below, by 1 for the match, the win and the
    // streak, and by 3 kills or 2 skill uses. Adding to a signed 64-bit maximum would overflow.
    for (auto* counter : {&s.playCount, &s.winCount, &s.winningStreaks, &s.killCount, &s.playTime, &s.skillUsedCount})
        *counter = top;
    GameResult win;
    win.type = GameResultType::Win;
    win.gameMode = GameMode::TeamSoccer;
    win.playTime = 60.0f;
    *win.stats = PlayerInGameStats{3, 0, 0, 1, 0, 2};
    StatsManager::AccumulateGameResult(s, win);
    for (auto counter : {s.playCount, s.winCount, s.winningStreaks, s.killCount, s.playTime, s.skillUsedCount})
        EXPECT_EQ(counter, top);
    // A counter that is not at its limit still counts normally in the same call.
    EXPECT_EQ(s.shootCount, 1);
}

}  // namespace
}  // namespace Velkor
