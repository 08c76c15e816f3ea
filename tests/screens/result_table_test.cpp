// The result screen's reading of the finished match: the table of pilots from the room's record,
// the best player, the final score, the title's colour, and what the offers say they did.
#include "arbiter/records/game_room_data.h"
#include "engine/ui/style.h"
#include "profile/user/user_manager.h"
#include "screens/result/match_summary.h"
#include "screens/result/result_texts.h"
#include "screens/result/result_ui.h"
#include "tests/screens/screens_fixture.h"

#include <gtest/gtest.h>

namespace Velkor {
namespace {

namespace style = engine::ui::style;

// One row of a made-up match. The tables below fill it by position, so a change in the order of
// the fields would silently swap the counts.
struct Seat {
    const char* uid;
    Team team;
    int goals, kills, shots, deaths;
};

// Builds a room record whose players stand in the order of the seats, which is what lets the tests
// name the best player by index. All pilots fly the same ship, so nothing but the uid, name, team
// and counters tells them apart.
std::shared_ptr<GameRoomData> Room(std::initializer_list<Seat> seats) {
    auto room = std::make_shared<GameRoomData>();
    for (const Seat& s : seats) {
        auto p = std::make_shared<PlayerData>();
        p->uid = s.uid;
        // The name differs from the uid, so a check for "pilot w" proves that the screen shows the
        // display name.
        p->displayName = std::string("pilot ") + s.uid;
        p->team = s.team;
        p->characterId = CharacterId::Bomber;
        // The counters are a separate shared object that can be absent; the last check of the next
        // test drops it again.
        p->dynamic->stats = std::make_shared<PlayerInGameStats>();
        p->dynamic->stats->goal = s.goals;
        p->dynamic->stats->kill = s.kills;
        p->dynamic->stats->shoot = s.shots;
        p->dynamic->stats->death = s.deaths;
        room->players.push_back(p);
    }
    return room;
}

TEST(MatchSummary, EveryPilotsCountsFromTheRecordAndTheBestPlayer) {
    struct Case {
        const char* name;
        std::shared_ptr<GameRoomData> room;
        // Index of the best seat in the room, or -1 when nobody has a goal, a kill or a shot.
        int best;
    };
    // Each case makes the earlier rules tie so that the next one decides. In the second both
    // pilots total 2, and 1 death beats 2; in the third both total 1 with no deaths, and 6 shots
    // beat 2.
    const Case cases[] = {
        {"goals and kills count alike", Room({{"a", Team::Blue, 2, 0, 5, 0}, {"b", Team::Red, 0, 3, 1, 0}}), 1},
        {"a tie goes to fewer deaths", Room({{"a", Team::Blue, 1, 1, 4, 2}, {"b", Team::Red, 2, 0, 1, 1}}), 1},
        {"then to more shots", Room({{"a", Team::Blue, 1, 0, 2, 0}, {"b", Team::Red, 0, 1, 6, 0}}), 1},
        {"then to the earlier seat", Room({{"a", Team::Blue, 1, 0, 2, 0}, {"b", Team::Red, 0, 1, 2, 0}}), 0},
        {"shots alone can name one", Room({{"a", Team::None, 0, 0, 0, 0}, {"b", Team::None, 0, 0, 3, 1}}), 1},
        {"nobody did anything", Room({{"a", Team::None, 0, 0, 0, 0}, {"b", Team::None, 0, 0, 0, 0}}), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two scores are passed in rather than added up from the seats: they must come out as
        // 3 and 1 in every case, even where no pilot has a goal.
        const MatchSummary s = SummariseMatch(*c.room, "b", true, 3, 1);
        ASSERT_EQ(s.pilots.size(), c.room->players.size());
        EXPECT_EQ(s.best, c.best);
        for (std::size_t i = 0; i < s.pilots.size(); ++i) {
            const auto& stats = *c.room->players[i]->dynamic->stats;
            EXPECT_EQ(s.pilots[i].goals, stats.goal);
            EXPECT_EQ(s.pilots[i].kills, stats.kill);
            EXPECT_EQ(s.pilots[i].shots, stats.shoot);
            // The user is matched by uid, and "b" sits in the second seat of every room above.
            EXPECT_EQ(s.pilots[i].user, i == 1);
        }
        EXPECT_EQ(s.blueScore, 3);
        EXPECT_EQ(s.redScore, 1);
    }
    // A seat whose pilot never published its counters reads as zeros.
    auto room = Room({{"a", Team::Blue, 1, 1, 1, 0}});
    // The seat was built with a goal, a kill and a shot, so -1 here shows that absent counters are
    // read as zeros and not as a reason to crash.
    room->players[0]->dynamic->stats.reset();
    EXPECT_EQ(SummariseMatch(*room, "", false, 0, 0).best, -1);
}

TEST(ResultTexts, TitleColourPlacesAndGrants) {
    // The rank counts from zero, so the last of four has rank 3. For a team match the colour
    // follows the result alone: rank 1 is red in the team's defeat but plain for the second of
    // four.
    struct Case {
        const char* name;
        bool win, draw, team;
        int rank, pilots;
        glm::vec4 colour;
    };
    for (const Case& c : {Case{"a team's win", true, false, true, 0, 6, style::kWarning},
                          Case{"a team's defeat", false, false, true, 1, 6, style::kDanger},
                          Case{"a draw", false, true, true, 0, 6, style::kText},
                          Case{"first of four", true, false, false, 0, 4, style::kWarning},
                          Case{"second of four", false, false, false, 1, 4, style::kText},
                          Case{"third of four", false, false, false, 2, 4, style::kText},
                          Case{"last of four", false, false, false, 3, 4, style::kDanger}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResultTitleColor(c.win, c.draw, c.team, c.rank, c.pilots), c.colour);
    }
    EXPECT_EQ(PlaceName(0), "1st");
    EXPECT_EQ(PlaceName(1), "2nd");
    EXPECT_EQ(PlaceName(2), "3rd");
    EXPECT_EQ(PlaceName(3), "4th");
    // Eleven takes "th" although it ends in 1, while 21 goes back to "st", so the suffix cannot be
    // chosen from the last digit alone.
    EXPECT_EQ(PlaceName(10), "11th");
    EXPECT_EQ(PlaceName(20), "21st");
    EXPECT_EQ(GrantedRewardsText(0, 0), "");
    // The space after the number is part of the match, so "+40" would not pass for "+4".
    EXPECT_NE(GrantedRewardsText(4, 0).find("+4 "), std::string::npos);
    // With one kind of reward there is nothing to join, so the joining word must be absent.
    EXPECT_EQ(GrantedRewardsText(4, 0).find(" and "), std::string::npos);
    EXPECT_NE(GrantedRewardsText(4, 60).find("+60 "), std::string::npos);
    EXPECT_NE(StarHeldBackText("3h 2m").find("(3h 2m left)"), std::string::npos);
}

// The screen shows the summary of the match that just ended: second of four reads as a place,
// not as a defeat.
using ResultTable = velkor::testing::ScreensTest;

TEST_F(ResultTable, TheResultScreenShowsTheFinishedMatchsTable) {
    ASSERT_TRUE(StartUp());
    // Pilot w leads with two kills against one for "me", so the best player is seat 0 while the
    // user is seat 1.
    auto room = Room({{"w", Team::None, 0, 2, 5, 0}, {"me", Team::None, 0, 1, 3, 1}, {"x", Team::None, 0, 0, 2, 1}, {"y", Team::None, 0, 0, 0, 1}});
    // The summary is given as a function. It captures the shared pointer by value, so the room
    // stays alive as long as the function does.
    auto screens = MakeResultScreens(nullptr, nullptr, {}, [room] { return SummariseMatch(*room, "me", false, 0, 0); });
    GameResult second;
    second.type = GameResultType::Defeated;
    second.gameMode = GameMode::LastManStanding;
    // Zero-based, so it must read "2nd of 4". The result type is Defeated, yet the title keeps the
    // plain colour because the place is neither first nor last.
    second.rank = 1;
    GameRewardResult reward;
    // A copy made at this point: the change of mode further down does not reach the result held by
    // the reward.
    reward.gameResult = std::make_shared<GameResult>(second);
    reward.killBolt = 5;
    screens->Show(second, reward, *UserManager::Instance()->CurrentCharacter());
    const ResultUI& shown = *screens->shown;
    ASSERT_EQ(shown.summary.pilots.size(), 4u);
    EXPECT_TRUE(shown.summary.pilots[1].user);
    EXPECT_EQ(shown.summary.best, 0);
    EXPECT_EQ(shown.finalScore, "2nd of 4");
    EXPECT_NE(shown.bestPlayer.find("pilot w"), std::string::npos);
    EXPECT_EQ(shown.titleColor, style::kText);
    // In a team mode the score of both sides, whatever the table holds.
    auto team = MakeResultScreens(nullptr, nullptr, {}, [room] { return SummariseMatch(*room, "me", true, 3, 1); });
    // Only the mode changes; the type stays Defeated and the rank stays 1. That alone turns the
    // title red and replaces the place with the score, though nobody in the room has a goal.
    second.gameMode = GameMode::TeamSoccer;
    team->Show(second, reward, *UserManager::Instance()->CurrentCharacter());
    EXPECT_NE(team->shown->finalScore.find("Blue 3"), std::string::npos);
    EXPECT_NE(team->shown->finalScore.find("1 Red"), std::string::npos);
    EXPECT_EQ(team->shown->titleColor, style::kDanger);
}

}  // namespace
}  // namespace Velkor
