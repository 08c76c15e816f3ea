/*
 * Plays real matches from the waiting room to their result and checks states, scores, seats and
 * recorded events against each mode's rules. A test first opens a mode to its waiting or ready
 * state, then sends the ready signals that lead through the count-down into play, and only then
 * places balls or kills pilots. Game time advances in steps of 0.02 seconds until an expected
 * state appears or the step limit is reached. The arbiter's room holds the seats and the event
 * log, while the match holds the pilots, the ball and the score, so most checks compare one or
 * both after a step. A test that plays several matches shuts the app down between them.
 */
#include "ai/ai_player_modes.h"
#include "arbiter/game_arbiter.h"
#include "arbiter/records/game_events.h"
#include "arbiter/records/player_input_events.h"
#include "core/json/json_form.h"
#include "match/arena/goal.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "tests/support/startup_fixture.h"

#include <set>

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

class MatchFlow : public StartUpTest {
protected:
    // Null until a mode is opened. Each opening sets it again, because the manager belongs to the
    // match of the scene just loaded.
    GameManager* match = nullptr;

    // Opens the mode's scene and runs the real match until its room is waiting for players.
    void OpenToWaiting(GameMode mode) {
        // A failed ASSERT returns from this helper only, and needs a void function, so the helpers
        // hand back their results through the fixture's fields.
        ASSERT_TRUE(StartUp());
        GameModeManager::Instance()->SetCurrentMode(mode);
        // The scene carries the same name as the mode's enum value, so renaming either one alone
        // breaks the load. The mode is set beforehand so that it is already current when the scene
        // starts.
        ASSERT_TRUE(app.scenes().LoadSceneNow(engine::EnumToString(mode)));
        match = GameManager::Instance();
        ASSERT_TRUE(app.RunUntil([&] { return match->gameState() == GameState::Waiting; }, 0.02f, 500));
    }
    // The same, until its seats are set up.
    void OpenToReady(GameMode mode) {
        OpenToWaiting(mode);
        ASSERT_TRUE(app.RunUntil([&] { return match->gameState() == GameState::Ready; }, 0.02f, 1000));
    }
    // Every seat sends its ready signal, as its device or controller would; then the count-down.
    void ToPlaying() {
        for (auto& seat : room()->players) arbiter()->AddPlayerInputEvent(seat->uid, PlayerInputEventReady{});
        ASSERT_TRUE(app.RunUntil([&] { return match->gameState() == GameState::Playing; }, 0.02f, 1000));
    }
    GameArbiter* arbiter() { return GameArbiter::Instance(); }
    std::shared_ptr<GameRoomData> room() { return arbiter()->LastUpdatedGameRoomData(); }
    // Picks the state changes out of the room's log in the order they were recorded. Repeated
    // states stay in the list, and a payload is parsed as a state only after its type has been
    // checked.
    std::vector<GameState> StateEvents() {
        std::vector<GameState> out;
        for (auto& e : room()->gameEvents)
            if (e->type == GameEventType::State) out.push_back(e->Parse<GameEventState>()->state);
        return out;
    }
    // Returns the first pilot in the match's list who is not on the given team, or null when there
    // is none.
    Player* Enemy(Team ofTeam) {
        for (Player* p : match->players)
            if (p->teamId != ofTeam) return p;
        return nullptr;
    }
    // The ball, last owned by `owner`, flies into `goal`.
    void ShootIntoGoal(Player* owner, Goal* goal) {
        // The order matters: the reset clears what the last shot left, the capture makes the owner
        // the one credited with a goal, and the shot then releases the ball.
        match->ball->Reset();
        // The start lies 8 units from the goal on the side the shot comes from. For the red goal
        // that is x - 8 with a shot towards +x, for the blue goal x + 8 with a shot towards -x.
        // The two signs must change together.
        match->ball->transform().SetPosition(goal->transform().position() - glm::vec3(goal->teamId == Team::Red ? 8 : -8, 0, 0));
        match->ball->OnCaptured(owner);
        match->ball->OnShoot({goal->teamId == Team::Red ? 1.0f : -1.0f, 0.0f}, owner->ballAccFactor());
        // Keep every pilot clear of the shot.
        for (Player* p : match->players) p->modelObjectHolder->transform().SetPosition({0, 0, 25});
    }
};

TEST_F(MatchFlow, ASixSeatRoomFillsOnTheTimetableAndThePersonPlaysBlue) {
    OpenToWaiting(GameMode::TeamSoccer);
    // Each entry pairs the time at which the seat count changed with the new count.
    std::vector<std::pair<float, std::size_t>> joins;
    std::size_t last = room()->players.size();
    float t = 0;
    while (match->gameState() == GameState::Waiting && t < 5.0f) {
        Frames(1);
        t += 0.02f;
        // The assignment inside the call also updates the last known size, so one change is
        // recorded once.
        if (room()->players.size() != last) joins.emplace_back(t, last = room()->players.size());
    }
    ASSERT_EQ(joins.size(), 3u);
    EXPECT_EQ(joins[0].second, 4u);
    // The first jump has to come within two frames (0.04 s). The later ones may be off by 0.05 s,
    // which absorbs the frame step and the rounding of the summed time.
    EXPECT_LT(joins[0].first, 0.05f);
    EXPECT_EQ(joins[1].second, 5u);
    EXPECT_NEAR(joins[1].first, 1.0f, 0.05f);
    EXPECT_EQ(joins[2].second, 6u);
    EXPECT_NEAR(joins[2].first, 2.0f, 0.05f);
    Frames(2);
    ASSERT_EQ(match->gameState(), GameState::Ready);

    std::set<std::string> names;
    for (auto& seat : room()->players) {
        names.insert(seat->displayName);
        if (seat->uid != UserManager::Instance()->CurrentUser()->userId) {
            // A computer pilot's uid is built from its display name, so two equal names would also
            // give two equal uids. The check for six different names below rules that out.
            EXPECT_EQ(seat->uid, "_ai_player_" + seat->displayName);
            EXPECT_GE(seat->displayName.size(), 2u);
        }
    }
    EXPECT_EQ(names.size(), 6u);
    ASSERT_NE(match->userPlayer, nullptr);
    EXPECT_EQ(match->userPlayer->teamId, Team::Blue);
    int blue = 0;
    for (Player* p : match->players) blue += p->teamId == Team::Blue;
    EXPECT_EQ(blue, 3);
    EXPECT_EQ(match->players.size(), 6u);
    ASSERT_NE(match->ball, nullptr);
}

TEST_F(MatchFlow, SoccerGoalsGoThroughGoalAndResetAndTheWinningOneEndsTheMatch) {
    OpenToReady(GameMode::TeamSoccer);
    ToPlaying();
    Player* me = match->userPlayer;
    EXPECT_EQ(StateEvents(), (std::vector<GameState>{GameState::Ready, GameState::CountDown, GameState::Playing}));

    ShootIntoGoal(me, match->redGoal);
    // The limit of 200 steps gives the ball four seconds of game time to reach the goal.
    ASSERT_TRUE(app.RunUntil([&] { return match->gameState() == GameState::Goal; }, 0.02f, 200));
    EXPECT_EQ(match->teamBlueScore, 1);
    EXPECT_EQ(me->stats->goal, 1);
    // This is the team whose goal was hit, not the team that scored: Blue has the point, yet Red
    // is stored.
    EXPECT_EQ(match->lastGoalTeamId, Team::Red);
    EXPECT_FLOAT_EQ(match->pauseTime(), 0.5f);

    // A goal outside Playing is recorded but scores nothing.
    auto goalEvents = [&] {
        return std::count_if(room()->gameEvents.begin(), room()->gameEvents.end(),
                             [](auto& e) { return e->type == GameEventType::Goal; });
    };
    // The match is still in its Goal state here, which makes the direct call below a hit outside
    // Playing.
    const auto goalsBefore = goalEvents();
    match->OnBallHitGoal(match->redGoal);
    EXPECT_EQ(match->teamBlueScore, 1);
    EXPECT_EQ(goalEvents(), goalsBefore + 1);

    ASSERT_TRUE(app.RunUntil([&] { return match->gameState() == GameState::Playing; }, 0.02f, 1000));
    // Compares the whole log, duplicates included. The Goal state has no entry of its own, and the
    // return to play shows as two Reset and two Playing entries.
    EXPECT_EQ(StateEvents(), (std::vector<GameState>{GameState::Ready, GameState::CountDown, GameState::Playing,
                                                     GameState::Reset, GameState::Reset, GameState::Playing,
                                                     GameState::Playing}));

    // An own goal gives the other team the point and the scorer nothing.
    ShootIntoGoal(me, match->blueGoal);
    ASSERT_TRUE(app.RunUntil([&] { return match->gameState() == GameState::Goal; }, 0.02f, 200));
    EXPECT_EQ(match->teamRedScore, 1);
    EXPECT_EQ(me->stats->goal, 1);
    ASSERT_TRUE(app.RunUntil([&] { return match->gameState() == GameState::Playing; }, 0.02f, 1000));

    // One point short of the winning score, so the next goal decides the match.
    match->teamBlueScore = match->teamSoccerSettings->winScore - 1;
    ShootIntoGoal(me, match->redGoal);
    std::vector<GameState> seen;
    app.RunUntil([&] {
        // Notes a state only when it differs from the last one noted, so many frames in one state
        // give a single entry. The expected list shows that a winning goal leads from Playing
        // straight to Win, without passing through Goal or Reset.
        if (seen.empty() || seen.back() != match->gameState()) seen.push_back(match->gameState());
        return match->gameState() == GameState::Win;
    },
                 0.02f, 200);
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Playing, GameState::Win}));
    EXPECT_EQ(me->playerState(), PlayerState::NotPlaying);
}

TEST_F(MatchFlow, DodgeBallLevelAtTheClockGoesToSuddenDeath) {
    OpenToReady(GameMode::DodgeBall);
    EXPECT_FLOAT_EQ(match->remainTime, match->dodgeBallSettings->playTime);
    ToPlaying();
    // Leaves 0.1 s on the clock, so the 0.3 s run below passes its end while the score stands at 4
    // to 4.
    match->remainTime = 0.1f;
    match->teamBlueScore = match->teamRedScore = 4;
    Seconds(0.3f);
    EXPECT_TRUE(match->suddenDeath);
    EXPECT_EQ(match->gameState(), GameState::Playing);
    // The person plays Blue, so this picks a Red pilot, whose fall breaks the tie.
    Player* foe = Enemy(Team::Blue);
    foe->TryKill(match->userPlayer);  // Blue gains the kill points and takes it
    EXPECT_EQ(match->gameState(), GameState::Win);
}

TEST_F(MatchFlow, LastManStandingEndsOnThePersonsDeathOrTheLastRival) {
    // How many rivals fall before the person: with one rival left the person's death is still a defeat.
    for (int rivalsFirst = 0; rivalsFirst <= 3; ++rivalsFirst) {
        SCOPED_TRACE(rivalsFirst);
        // Every round needs a fresh match, since fallen pilots and a decided result would carry
        // over into the next one.
        ShutDown();
        OpenToReady(GameMode::LastManStanding);
        ToPlaying();
        std::vector<Player*> rivals;
        for (Player* p : match->players)
            if (p != match->userPlayer) rivals.push_back(p);
        ASSERT_EQ(rivals.size(), 3u);
        for (int i = 0; i < rivalsFirst; ++i) {
            // Checked before each kill, so the match must still be open after every rival but the
            // last.
            EXPECT_EQ(match->gameState(), GameState::Playing);
            rivals[static_cast<size_t>(i)]->TryKill(match->userPlayer);
        }
        // With all three rivals down the person has already won, and there is no defeat left to
        // test.
        if (rivalsFirst == 3) {
            EXPECT_EQ(match->gameState(), GameState::Win);
            continue;
        }
        EXPECT_EQ(match->gameState(), GameState::Playing);
        // The first kill starts the slow motion. No frame runs between the kill and these checks,
        // so the pause time and the scale still have their starting values.
        if (rivalsFirst == 1) {
            EXPECT_FLOAT_EQ(match->pauseTime(), 0.5f);
            EXPECT_NEAR(app.time().timeScale, 0.2f, 1e-6f);
        }
        // At most two rivals, indices 0 and 1, have fallen by now, so the last in the list is
        // still alive to be the killer.
        match->userPlayer->TryKill(rivals.back());
        EXPECT_EQ(match->gameState(), GameState::Defeat);
    }
}

TEST_F(MatchFlow, TheTutorialSeatsOneTooManyThenDropsItKeepingTheOrder) {
    OpenToWaiting(GameMode::Tutorial);
    Frames(1);
    ASSERT_EQ(room()->players.size(), 3u);  // no joining delay: one more than the two seats at once
    // Both uids are copied while three seats exist, so they can be compared after the room has
    // dropped one.
    const std::string person = UserManager::Instance()->CurrentUser()->userId;
    const std::string first = room()->players[1]->uid;
    ASSERT_TRUE(app.RunUntil([&] { return match->gameState() == GameState::Ready; }, 0.02f, 50));
    ASSERT_EQ(room()->players.size(), 2u);
    EXPECT_EQ(room()->players[0]->uid, person);  // the surplus goes from the end
    EXPECT_EQ(room()->players[1]->uid, first);
    EXPECT_EQ(room()->players[0]->team, Team::Blue);
    EXPECT_EQ(room()->players[1]->team, Team::Red);
    EXPECT_EQ(room()->players[1]->characterId, CharacterId::Cruiser);
    // The cast gives null for any other kind of computer player, and at() throws if there is none
    // at all.
    EXPECT_NE(dynamic_cast<AIPlayerTutorial*>(match->aiPlayers.at(0)), nullptr);
}

// The tutorial: the person can't lose and comes back; the opponent's fall wins. The test lab: no
// rule ends it, and everyone comes back.
TEST_F(MatchFlow, TutorialAndTestLabRulesAndRespawns) {
    struct Case {
        GameMode mode;
        CharacterId computer;
        bool opponentsFallWins;
    };
    for (const Case& c : {Case{GameMode::Tutorial, CharacterId::Cruiser, true}, Case{GameMode::TestLab, CharacterId::Fighter, false}}) {
        SCOPED_TRACE(engine::EnumToString(c.mode));
        ShutDown();
        OpenToReady(c.mode);
        ToPlaying();
        Player* me = match->userPlayer;
        ASSERT_EQ(match->players.size(), 2u);
        Player* rival = match->players[0] == me ? match->players[1] : match->players[0];
        ASSERT_NE(rival, nullptr);
        EXPECT_EQ(rival->characterSettings->id, c.computer);
        const glm::vec3 myStart = me->initialPos;
        // Moves the person away from the start first. Otherwise the position check after the
        // respawn would also pass if the pilot simply came back where it fell.
        me->modelObjectHolder->transform().SetPosition(myStart + glm::vec3(7, 0, 3));
        me->TryKill(rival);
        EXPECT_EQ(match->gameState(), GameState::Playing);  // no defeat in either
        const double diedAt = app.time().time;
        ASSERT_TRUE(app.RunUntil([&] { return me->playerState() != PlayerState::Die; }, 0.02f, 500));
        EXPECT_NEAR(app.time().time - diedAt, 1.0, 0.05);                                      // back after a second of game time,
        EXPECT_NEAR(glm::length(me->bodyTransform().localPosition() - myStart), 0.0f, 1e-3f);  // where it started,
        EXPECT_TRUE(me->HasEffect(PlayerEffectId::Invincibility));                             // for the soccer time
        EXPECT_NEAR(me->effects.at(PlayerEffectId::Invincibility)->initialDurationInSec,
                    match->teamSoccerSettings->playerRespawnInvincibilityTime, 1e-4f);

        // Waits until the invincibility has run out, with 0.1 s to spare, before the next kill.
        Seconds(match->teamSoccerSettings->playerRespawnInvincibilityTime + 0.1f);
        rival->TryKill(me);
        EXPECT_EQ(match->gameState(), c.opponentsFallWins ? GameState::Win : GameState::Playing);
        // The match is over once it is won, so a respawn of the rival is expected only in the test
        // lab.
        if (c.opponentsFallWins) continue;
        EXPECT_TRUE(app.RunUntil([&] { return rival->playerState() != PlayerState::Die; }, 0.02f, 500));  // computer pilots too
        EXPECT_EQ(match->gameState(), GameState::Playing);
    }
}

TEST_F(MatchFlow, SlowMotionEasesBackToFullSpeed) {
    OpenToReady(GameMode::TeamSoccer);
    ToPlaying();
    match->SetPauseTime(0.5f);
    EXPECT_NEAR(app.time().timeScale, 0.2f, 1e-6f);
    // The requested scale multiplies the slow motion instead of replacing it: 0.2 x 0.5 = 0.1.
    match->SetTimeScale(0.5f);
    EXPECT_NEAR(app.time().timeScale, 0.1f, 1e-6f);
    match->SetTimeScale(1.0f);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(match->pauseTime(), 0.0f);
    EXPECT_FLOAT_EQ(app.time().timeScale, 1.0f);
}

TEST_F(MatchFlow, TheEventLogReadsBackWithoutLoss) {
    OpenToReady(GameMode::TeamSoccer);
    ToPlaying();
    ShootIntoGoal(match->userPlayer, match->redGoal);
    // Lets the goal and what follows it reach the log, so the round trip covers more than the
    // opening state events.
    Seconds(2.0f);
    const std::string text = ToJsonText(*room());
    GameRoomData copy;
    ASSERT_TRUE(TryFromJsonText(text, copy));
    ASSERT_EQ(copy.gameEvents.size(), room()->gameEvents.size());
    for (std::size_t i = 0; i < copy.gameEvents.size(); ++i) {
        EXPECT_EQ(copy.gameEvents[i]->type, room()->gameEvents[i]->type);
        EXPECT_EQ(copy.gameEvents[i]->json, room()->gameEvents[i]->json);
    }
    // Writing the copy out again must give the same text, which also covers the room's written
    // fields outside the event list.
    EXPECT_EQ(ToJsonText(copy), text);
}

TEST_F(MatchFlow, LeavingTheMatchTerminatesTheArbiterAndRestoresTime) {
    OpenToReady(GameMode::TeamSoccer);
    // Leaves while time is slowed, so a scale of 1 at the end shows that leaving restored it.
    match->SetPauseTime(0.5f);
    ASSERT_TRUE(GameArbiter::InstanceExists());
    app.scenes().LoadSceneNow("Title");
    Frames(2);
    EXPECT_FALSE(GameArbiter::InstanceExists());
    EXPECT_FLOAT_EQ(app.time().timeScale, 1.0f);
}

}  // namespace
}  // namespace Velkor

namespace Velkor {
namespace {

using MatchFlowDeathTest = MatchFlow;

// States with no behaviour, or rule work on a side that only follows, cannot happen in a sound
// match: they stop it rather than let it run on wrongly.
TEST_F(MatchFlowDeathTest, ImpossibleStatesAssert) {
    OpenToReady(GameMode::LastManStanding);
    // Each death check runs its statement in a child process and matches the text against its
    // error output. The match in this process survives, so the second check can still use it.
    EXPECT_DEATH(match->SetGameState(GameState::Max), "no behaviour");
    EXPECT_DEATH(match->StartFollowing(), "only a follower follows");
}

}  // namespace
}  // namespace Velkor
