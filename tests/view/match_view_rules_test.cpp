// The match view's own rules: the state it mirrors, the score it counts and the result it judges
// for the person on this device, from a room written by hand.
#include "tests/support/recording_arbiter.h"
#include "tests/view/room_fixture.h"
#include "view/ball/ball_view.h"
#include "view/skills/dodge_ball_wall_view.h"

#include <gtest/gtest.h>

namespace {

using namespace Velkor;

// Checks how the host turns a room's events into match state, scores and the person's result. Die,
// Goal and Shoot post events, and the tests run frames before reading what the host made of them.
// Where only the judging matters, a test writes the host's scores or clock itself and may call
// UpdateScore directly. Tests that loop over cases swap in a new room and reset readyPosted and
// the host's event index, so that each case starts its event log afresh.
class MatchViewRules : public velkor::testing::RoomViewTest {
protected:
    void Die(const std::string& uid, const std::string& by = {}) {
        GameEventPlayerDie e;
        e.playerUid = uid;
        e.attackPlayerUid = by;
        Post(e);
    }
    // `hit` is the team whose goal the ball went into, so the point belongs to the other side:
    // Goal(Team::Red) raises teamBlueScore.
    void Goal(Team hit) {
        GameEventGoal e;
        e.team = hit;
        Post(e);
    }
    void Shoot(const std::string& uid) {
        GameEventPlayerShoot e;
        e.playerUid = uid;
        Post(e);
    }
    // Two a side, the person on `mine`, into play.
    void TeamMatch(GameMode mode, Team mine = Team::Blue) {
        room->mode = mode;
        const Team other = mine == Team::Blue ? Team::Red : Team::Blue;
        // The sides stand at x -10 and x 10; the bolt test relies on a foe's x of 10.
        Seat("me", mine, {-10, 0, 0});
        Seat("mate", mine, {-10, 0, 10});
        Seat("foe1", other, {10, 0, 0});
        Seat("foe2", other, {10, 0, 10});
        State(GameState::Playing);
        Frames(2);
    }
};

TEST_F(MatchViewRules, TheSameStateTwiceChangesTheStateOnce) {
    Seat("me", Team::Blue, {0, 0, 0});
    std::vector<GameState> seen;
    // Subscribed before the first frame, or Initializing and Ready would be missed.
    host->OnStateChanged.Subscribe([&](GameManagerView*, GameState s) { seen.push_back(s); });
    Frames(1);
    State(GameState::CountDown);
    State(GameState::CountDown);
    Frames(2);
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Initializing, GameState::Ready, GameState::CountDown}));
    // The index has reached the end of the log, so the repeated CountDown was consumed and not
    // left waiting.
    EXPECT_EQ(host->nextGameEventIndex, room->gameEvents.size());
}

TEST_F(MatchViewRules, AGoalOfABallNobodyTouchedScoresNothing) {
    TeamMatch(GameMode::TeamSoccer);
    Goal(Team::Red);
    Frames(1);
    EXPECT_EQ(host->teamBlueScore, 0);
    EXPECT_EQ(host->gameState(), GameState::Playing);

    room->ball->ballState = BallState::Normal;
    // The ball's state stays Normal, so the uid alone marks it as touched. The frame that follows
    // lets the host see this before the goal is posted.
    room->ball->capturedUid = "me";  // now someone has had it
    Frames(1);
    Goal(Team::Red);
    Frames(1);
    EXPECT_EQ(host->teamBlueScore, host->teamSoccerSettings.goalScore);  // the Red goal counts for Blue
    EXPECT_EQ(host->teamRedScore, 0);
    EXPECT_EQ(host->gameState(), GameState::Goal);
    EXPECT_EQ(host->lastGoalTeamId, Team::Red);
    State(GameState::Reset);
    Frames(1);
    EXPECT_EQ(host->lastGoalTeamId, Team::None);
}

TEST_F(MatchViewRules, SoccerWinnerIsJudgedFromThePersonsSideAndBlueWinsATie) {
    struct Case {
        Team mine;
        int blue, red;
        GameState expected;
    };
    // With winScore at 5, a 5:5 tie goes to Blue: Win for a Blue person, Defeat for a Red one. At
    // 4:4 nobody has reached 5, so play goes on.
    for (const Case c : {Case{Team::Blue, 5, 5, GameState::Win}, Case{Team::Red, 5, 5, GameState::Defeat}, Case{Team::Red, 2, 5, GameState::Win},
                         Case{Team::Blue, 4, 4, GameState::Playing}}) {
        SCOPED_TRACE(testing::Message() << int(c.mine) << " " << c.blue << ":" << c.red);
        room = std::make_shared<GameRoomData>();
        readyPosted = false;
        // The index counts events already handled, so a new room needs it back at 0; left at the
        // old count, the host would pass over the new room's first events.
        host->nextGameEventIndex = 0;
        TeamMatch(GameMode::TeamSoccer, c.mine);
        host->teamSoccerSettings.winScore = 5;
        // The scores go in after TeamMatch has run its frames, and UpdateScore judges them at once
        // with no event in between.
        host->teamBlueScore = c.blue;
        host->teamRedScore = c.red;
        host->UpdateScore();
        EXPECT_EQ(host->gameState(), c.expected);
        State(GameState::Playing);  // back into play for the next case
        Frames(1);
    }
}

TEST_F(MatchViewRules, DodgeBallLevelAtTheBellGoesToSuddenDeathOnceThenTheNextPointDecides) {
    TeamMatch(GameMode::DodgeBall);
    ASSERT_GT(host->remainTime, 0.0f);
    // Leaves so little time that the five frames run the clock out with the score still 0:0.
    host->remainTime = 0.05f;
    Frames(5);
    EXPECT_TRUE(host->suddenDeath);
    EXPECT_EQ(host->gameState(), GameState::Playing);
    host->UpdateScore();  // still level: nothing more
    EXPECT_EQ(host->gameState(), GameState::Playing);
    Shoot("foe1");  // Red's point
    Frames(1);
    // In sudden death a single shot is enough: Red leads by shootScore, and the person is on Blue.
    EXPECT_EQ(host->teamRedScore, host->dodgeBallSettings.shootScore);
    EXPECT_EQ(host->gameState(), GameState::Defeat);
}

TEST_F(MatchViewRules, KillsScoreForTheOtherSide) {
    TeamMatch(GameMode::TeamSoccer);
    // Set by hand so the expected score is plain: one kill takes Blue from 0 to 2.
    host->teamSoccerSettings.killScore = 2;
    Die("foe1", "mate");
    Frames(1);
    EXPECT_EQ(host->teamBlueScore, 2);
    EXPECT_GT(host->pauseTime(), 0.0f);  // the kill slows the match a moment
}

TEST_F(MatchViewRules, LastManStandingThePersonsDeathIsDefeatAtOnceAndTheLastOneStandingWins) {
    struct Case {
        std::vector<std::string> deaths;
        GameState expected;
    };
    // The person's own death ends it though "a" and "b" still stand. With only "a" gone two remain
    // and play continues; with both gone the person is the last one.
    for (const Case& c : {Case{{"me"}, GameState::Defeat}, Case{{"a"}, GameState::Playing}, Case{{"a", "b"}, GameState::Win}}) {
        SCOPED_TRACE(c.deaths.size());
        room = std::make_shared<GameRoomData>();
        room->mode = GameMode::LastManStanding;
        readyPosted = false;
        host->nextGameEventIndex = 0;
        Seat("me", Team::None, {0, 0, 0});
        Seat("a", Team::None, {10, 0, 0});
        Seat("b", Team::None, {-10, 0, 0});
        State(GameState::Playing);
        // The deaths are posted before any frame runs, so in the third case both wait in the log
        // together.
        for (const auto& uid : c.deaths) Die(uid);
        Frames(2);
        EXPECT_EQ(host->gameState(), c.expected);
    }
}

TEST_F(MatchViewRules, OnlyThePersonsKillsSpawnBolts) {
    std::vector<glm::vec3> spawned;
    host->spawnBolts = [&](glm::vec3 at) { spawned.push_back(at); };
    TeamMatch(GameMode::TeamSoccer);
    Die("foe1", "me");
    Die("foe2", "mate");
    Frames(1);
    // Both kills are handled in the same frame, so the count shows that the mate's kill added
    // nothing. It is an ASSERT because the next line reads the first element.
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_NEAR(spawned[0].x, 10.0f, 0.5f);
}

TEST_F(MatchViewRules, WithoutAnIntroThePilotsShowAtOnceAndThePersonIsReadyAtOnce) {
    // The arbiter is in place before the first frame, in time to record the Ready input that frame
    // brings.
    auto* arbiter = engine::GameObject::Create("Arbiter")->AddComponent<velkor::testing::RecordingArbiter>();
    Seat("me", Team::Blue, {0, 0, 0});
    Seat("foe", Team::Red, {10, 0, 0});
    Frames(1);
    EXPECT_EQ(host->gameState(), GameState::Ready);
    for (auto* v : host->GetPlayers()) EXPECT_TRUE(v->gameObject().activeInHierarchy());
    EXPECT_EQ(arbiter->Count(PlayerInputEventType::Ready), 1);
    EXPECT_EQ(arbiter->inputEvents().front().uid, "me");
}

TEST_F(MatchViewRules, AnEventTypeTheViewDoesNotKnowIsSkippedAndTheRestStillHandled) {
    Seat("me", Team::Blue, {0, 0, 0});
    GameEventData odd;
    odd.type = static_cast<GameEventType>(42);
    // Placed in the log ahead of CountDown, so the host has to get past the odd event to reach the
    // state change.
    room->gameEvents.push_back(std::make_shared<GameEventData>(odd));
    State(GameState::CountDown);
    Frames(1);
    EXPECT_EQ(host->gameState(), GameState::CountDown);
}

}  // namespace

namespace {

// Needs no room: the wall gets its clock and its in-play flag from two callbacks, which the test
// drives through local variables.
class DodgeBallWall : public velkor::testing::AppTest {};

// The wall pulses once a match, from the moment ten seconds are left in play.
TEST_F(DodgeBallWall, PulsesOnceFromTenSecondsLeftInPlay) {
    float left = 12.0f;
    bool playing = false;
    auto* wall = engine::GameObject::Create("Wall")->AddComponent<Velkor::DodgeBallWallView>();
    wall->remainTime = [&] { return left; };
    wall->playing = [&] { return playing; };
    left = 9.0f;
    Frames(2);
    EXPECT_FALSE(wall->pulseStarted());  // not in play: a goal pause, the result
    playing = true;
    left = 10.5f;
    Frames(2);
    EXPECT_FALSE(wall->pulseStarted());
    // Exactly ten seconds already counts, while 10.5 above did not.
    left = 10.0f;
    Frames(2);
    EXPECT_TRUE(wall->pulsing());
    // The time left stays at 10 throughout, so the pulsing ends by the wall's own timing and not
    // because the clock moved on.
    Seconds(float(Velkor::DodgeBallWallView::kPulses) + 0.5f);
    EXPECT_FALSE(wall->pulsing());
    EXPECT_TRUE(wall->pulseStarted());  // and it does not start again
}

}  // namespace
