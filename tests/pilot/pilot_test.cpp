/*
 * Flies pilots in a mode's real arena and checks capturing, shooting, scoring, dying, effects and
 * input handling. Input goes in through the arbiter and takes effect only when frames run, so
 * tests steer or press, step a few frames, then read the pilot, the ball, the match score and the
 * room's recorded events. Where the way into a situation is not the point, they set the state
 * directly. Opening an arena leaves the pilots out of play until Play() or a change of game state,
 * and tests that loop over modes shut down and open again for each case.
 */
#include "arbiter/records/game_events.h"
#include "engine/physics/rigidbody.h"
#include "match/ball/ball.h"
#include "pilot/effects/player_effect_manager.h"
#include "pilot/player/player_converter.h"
#include "pilot/player/player_settings.h"
#include "tests/pilot/arena_fixture.h"

#include <nlohmann/json.hpp>

namespace Velkor {
namespace {

using testing::ArenaTest;

class PilotTest : public ArenaTest {
protected:
    // The person's seat is opened with an empty uid, so the real one is read from the match. Valid
    // only once an arena is open.
    std::string me() const { return match->userPlayer->uid; }
    void OpenDuel(GameMode mode = GameMode::TeamSoccer) {
        Open(mode, {{"", Team::Blue}, {"_ai_player_Mate", Team::Blue}, {"_ai_player_Foe", Team::Red}});
    }
    // Counts over all events the room has recorded since it opened, not just those of the last
    // frame.
    int EventsOfType(GameEventType type) {
        int n = 0;
        for (auto& e : arbiter->LastUpdatedGameRoomData()->gameEvents) n += e->type == type;
        return n;
    }
};

TEST_F(PilotTest, CapturesOnTheNextStepStandsStillAimsAndShootsOnRelease) {
    OpenDuel();
    Play();
    Player* p = match->userPlayer;
    PlacePilot(me(), {0, 0, 0});
    // Half a unit inside the capture range, so the pilot can take the ball without moving.
    PlaceBall({p->captureRange() - 0.5f, 0, 0});
    Steer(me(), {0, 1});
    Frames(1);
    Capture(me(), true);
    // The press is handled in one frame and the ball is taken in the next, hence two. The stick is
    // still pushed at (0, 1), so the zero velocity below shows that holding the ball stops the
    // ship.
    Frames(2);
    ASSERT_EQ(p->playerState(), PlayerState::Shooting);
    EXPECT_EQ(ball->ballState, BallState::Captured);
    EXPECT_EQ(ball->capturedByUid, me());
    EXPECT_EQ(p->rigidbody->velocity(), glm::vec3(0.0f));

    Steer(me(), {-1, 0});  // aim west
    Frames(2);
    // Yaw runs clockwise from +z: north is 0, east 90, so a stick of (-1, 0) gives 270.
    EXPECT_NEAR(p->bodyTransform().eulerAngles().y, 270.0f, 0.01f);
    Steer(me(), {0, 0});  // letting go of the stick keeps the aim
    Frames(1);
    EXPECT_EQ(p->direction(), glm::vec2(-1, 0));

    Capture(me(), false);
    Frames(1);
    EXPECT_EQ(p->playerState(), PlayerState::ShootCooltime);
    EXPECT_EQ(ball->ballState, BallState::Normal);
    // The stick's x and y are the arena's x and z, so a shot aimed at (-1, 0) flies along negative
    // x with no z.
    const glm::vec3 v = ball->velocity();
    EXPECT_LT(v.x, 0.0f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    EXPECT_EQ(p->stats->shoot, 1);
    EXPECT_EQ(EventsOfType(GameEventType::Shoot), 1);
}

TEST_F(PilotTest, OnlyAPilotThatCanCaptureTakesTheBall) {
    struct Case {
        PlayerEffectId effect;
        bool takes;
    };
    // Root holds the ship in place but leaves its hands free.
    for (const Case& c : {Case{PlayerEffectId::Shield, false}, Case{PlayerEffectId::RootedChanneling, false},
                          Case{PlayerEffectId::Blitz, false}, Case{PlayerEffectId::Stun, false}, Case{PlayerEffectId::Root, true}}) {
        SCOPED_TRACE(engine::EnumToString(c.effect));
        // Each case needs a fresh match: a held ball, an effect or a recorded shot from the case
        // before would spoil its checks.
        ShutDown();
        OpenDuel(GameMode::DodgeBall);
        Play();
        Player* p = match->userPlayer;
        PlacePilot(me(), {0, 0, 0});
        PlaceBall({1, 0, 0});
        Frames(1);
        // The effect is written straight into the map and the state forced to Capturing, so the
        // case tests the moment of taking the ball and not whether the press was accepted. Thirty
        // seconds outlast the case.
        p->effects[c.effect] = std::make_shared<PlayerEffectInstance>(c.effect, 30.0f, "_ai_player_Foe");
        p->SetPlayerState(PlayerState::Capturing);
        Frames(2);
        EXPECT_EQ(p->playerState() == PlayerState::Shooting, c.takes);
        EXPECT_EQ(ball->ballState == BallState::Captured, c.takes);
        // A rooted pilot now holds the ball and would shoot it when the hold runs out, so the
        // checks for no shot apply only to the others.
        if (c.takes) continue;
        // Long enough for both the capturing and the shooting time to run out, so a shot wrongly
        // fired at either end would be counted.
        Seconds(p->capturingTime() + p->shootingTime() + 0.5f);
        EXPECT_EQ(p->stats->shoot, 0);  // no shot without a ball
        EXPECT_EQ(EventsOfType(GameEventType::Shoot), 0);
    }
}

TEST_F(PilotTest, AReleaseCreditsAShotOnlyWhileThePilotHoldsTheBall) {
    // The holder is stunned for a moment, so the ball drops; then it stays free or the foe takes it.
    for (const bool foeTakesIt : {false, true}) {
        SCOPED_TRACE(foeTakesIt ? "taken by the foe" : "dropped");
        ShutDown();
        OpenDuel(GameMode::DodgeBall);
        match->SetGameState(GameState::Playing);
        Player* p = match->userPlayer;
        Player* foe = pilot("_ai_player_Foe");
        PlacePilot(me(), {0, 0, 0});
        PlacePilot("_ai_player_Foe", {-30, 0, 20});
        PlaceBall({1, 0, 0});
        Steer(me(), {1, 0});
        Capture(me(), true);
        Frames(2);
        ASSERT_EQ(ball->capturedByUid, me());
        // At 0.05 seconds the stun is over within the three frames below. The pilot can act again
        // when the button is released, so only the lost ball can stop the shot.
        p->AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Stun, 0.05f, foe->uid));
        Frames(3);
        ASSERT_FALSE(p->HasEffect(PlayerEffectId::Stun));
        ASSERT_EQ(ball->ballState, BallState::Normal);
        // Hands the ball over directly, with no input from the foe, which is parked far from it.
        if (foeTakesIt) ball->OnCaptured(foe);
        // Read after the drop, just before the release, so the comparison covers the release frame
        // alone.
        const float gauge = p->skillGauge;
        Capture(me(), false);
        Frames(1);
        EXPECT_EQ(p->playerState(), PlayerState::ShootCooltime);  // the hold is over all the same
        EXPECT_EQ(p->stats->shoot, 0);
        EXPECT_NEAR(p->skillGauge, gauge, 1.0f);  // charging a little, not the 20 of a shot
        EXPECT_EQ(match->teamBlueScore, 0);       // no shootScore
        EXPECT_EQ(EventsOfType(GameEventType::Shoot), 0);
        EXPECT_EQ(ball->ballState == BallState::Captured, foeTakesIt);  // the foe's ball is not shot
    }
}

TEST_F(PilotTest, AShotThatEndsTheMatchLeavesTheShooterOutOfPlay) {
    OpenDuel(GameMode::DodgeBall);
    match->SetGameState(GameState::Playing);
    match->remainTime = -1.0f;  // the clock ran out on a tie
    // With the score level at 0 and no time left, this turns on sudden death instead of ending the
    // match.
    match->UpdateScore();
    ASSERT_TRUE(match->suddenDeath);
    Player* p = match->userPlayer;
    PlacePilot(me(), {0, 0, 0});
    PlaceBall({1, 0, 0});
    Steer(me(), {0, 1});
    Capture(me(), true);
    Frames(2);
    ASSERT_EQ(p->playerState(), PlayerState::Shooting);
    const float gauge = p->skillGauge;
    Capture(me(), false);
    Frames(1);
    EXPECT_EQ(match->gameState(), GameState::Win);  // Blue's shot point decides it
    EXPECT_EQ(p->stats->shoot, 1);
    EXPECT_EQ(p->playerState(), PlayerState::NotPlaying);
    EXPECT_FALSE(p->CanPlay());
    // The shot counts in the stats, but the gauge moves by a point at most: the match it ended
    // comes before any charge for it.
    EXPECT_NEAR(p->skillGauge, gauge, 1.0f);
    // Outlasts the cool-down after a shot, whose end must not put the pilot back into play.
    Seconds(2.0f);  // nothing brings it back
    EXPECT_EQ(p->playerState(), PlayerState::NotPlaying);
}

TEST_F(PilotTest, InDodgeBallEveryShotScoresForTheShootersTeam) {
    struct Case {
        GameMode mode;
        const char* shooter;  // empty: the person, who plays Blue
        int blue, red;
    };
    for (const Case& c : {Case{GameMode::DodgeBall, "", 1, 0}, Case{GameMode::DodgeBall, "_ai_player_Foe", 0, 1},
                          Case{GameMode::TeamSoccer, "", 0, 0}}) {
        SCOPED_TRACE(std::string(engine::EnumToString(c.mode)) + " " + c.shooter);
        ShutDown();
        OpenDuel(c.mode);
        match->SetGameState(GameState::Playing);
        const std::string uid = *c.shooter ? std::string(c.shooter) : me();
        // Parks everyone out of the line of fire first. The shooter is moved after this loop,
        // which would otherwise carry it away from the ball.
        for (Player* p : match->players) PlacePilot(p->uid, {-40, 0, 25});
        PlacePilot(uid, {0, 0, 0});
        PlaceBall({1, 0, 0});
        Steer(uid, {0, -1});
        Capture(uid, true);
        Frames(2);
        ASSERT_EQ(ball->capturedByUid, uid);
        Capture(uid, false);
        Frames(1);
        const int points = match->dodgeBallSettings->shootScore;
        // With zero points the scores below would match whether or not the shot had scored.
        ASSERT_GT(points, 0);
        // The table holds shots that score, not points: 1 becomes one shootScore, 0 none. In
        // TeamSoccer both stay 0 though the shot itself is counted.
        EXPECT_EQ(match->teamBlueScore, c.blue * points);
        EXPECT_EQ(match->teamRedScore, c.red * points);
        EXPECT_EQ(pilot(uid)->stats->shoot, 1);
    }
}

TEST_F(PilotTest, HoldingTooLongShootsAlongTheLastDirectionUnlessReleaseIsBarred) {
    OpenDuel();
    Play();
    Player* p = match->userPlayer;
    PlacePilot(me(), {0, 0, 0});
    PlaceBall({1, 0, 0});
    Steer(me(), {0, 1});
    Frames(1);
    Steer(me(), {0, 0});
    p->canReleaseFunc = [] { return false; };
    Capture(me(), true);
    // One second past the time a hold may last. The button is never released in this test, so only
    // that limit can fire the shot, and the function above holds it back.
    Seconds(p->shootingTime() + 1.0f);
    EXPECT_EQ(p->playerState(), PlayerState::Shooting);  // kept indefinitely
    p->canReleaseFunc = [] { return true; };
    Frames(1);
    EXPECT_EQ(p->playerState(), PlayerState::ShootCooltime);
    EXPECT_GT(ball->velocity().z, 0.0f);  // the direction steered before the capture
}

TEST_F(PilotTest, BallSpeedGrowsByTheShootersFactorUpToTheCap) {
    OpenDuel();
    Player* p = match->userPlayer;
    const BallSettings& s = ball->settings();
    // Back to the initial speed, so that n counts the shots from there.
    ball->Reset();
    for (int n = 1; n <= 8; ++n) {
        ball->OnCaptured(p);
        ball->OnShoot({1, 0}, 1.0f);  // a shooter whose factor is 1
        // Each shot adds one initialSpeed: the first flies at 2 times it, the second at 3 times,
        // until maxSpeed cuts it off. The ball is captured again before each shot because a free
        // one can't be shot.
        EXPECT_FLOAT_EQ(glm::length(ball->velocity()), std::min(s.maxSpeed, (n + 1) * s.initialSpeed)) << n;
    }
    const float grown = ball->transform().localScale().x;
    // Growth stops once the scale has reached the maximum, and the step that reaches it is not
    // trimmed. So the scale may end slightly above maxScale, but by less than one step.
    EXPECT_GE(grown, s.maxScale);
    EXPECT_LT(grown, s.maxScale + ball->initialScale.x * s.scaleFactor / s.accFactor);  // one step past at most
    ball->OnShoot({1, 0}, 1.0f);                                                        // a free ball is not shot
    ball->OnCaptured(nullptr);
    EXPECT_EQ(ball->ballState, BallState::Normal);
}

TEST_F(PilotTest, AFlyingBallKillsEnemiesAndPassesTeamMates) {
    OpenDuel();
    Play();
    PlacePilot("_ai_player_Mate", {0, 0, 10});
    PlacePilot("_ai_player_Foe", {0, 0, -10});
    PlacePilot(me(), {-40, 0, 20});
    // The ball flies down the z axis from 20, meets the mate at 10 and then the foe at -10. The
    // shooter stands well off that line, so one shot tests both.
    ShootBallFrom(me(), {0, 0, 20}, {0, -1});
    Seconds(1.0f);
    EXPECT_NE(pilot("_ai_player_Mate")->playerState(), PlayerState::Die);
    EXPECT_EQ(pilot("_ai_player_Foe")->playerState(), PlayerState::Die);
    EXPECT_EQ(match->userPlayer->stats->kill, 1);
    EXPECT_EQ(pilot("_ai_player_Foe")->stats->death, 1);
    // Exactly one death must be recorded, so the event the loop below finds is the foe's and the
    // mate caused none.
    ASSERT_EQ(EventsOfType(GameEventType::PlayerDie), 1);
    std::shared_ptr<GameEventPlayerDie> die;
    for (auto& e : arbiter->LastUpdatedGameRoomData()->gameEvents)
        if (e->type == GameEventType::PlayerDie) die = e->Parse<GameEventPlayerDie>();
    ASSERT_TRUE(die);
    EXPECT_EQ(die->playerUid, "_ai_player_Foe");
    EXPECT_EQ(die->attackPlayerUid, me());  // the shooter is credited
    EXPECT_FALSE(pilot("_ai_player_Foe")->modelObjectHolder->activeSelf());
}

TEST_F(PilotTest, HeldShieldedInvincibleAndStealthedPilotsAreNotHit) {
    OpenDuel();
    Play();
    Player* foe = pilot("_ai_player_Foe");
    PlacePilot(me(), {-40, 0, 20});
    PlacePilot("_ai_player_Foe", {0, 0, -10});
    for (PlayerEffectId shield : {PlayerEffectId::Shield, PlayerEffectId::Invincibility, PlayerEffectId::Stealth}) {
        SCOPED_TRACE(engine::EnumToString(shield));
        foe->AddEffect(std::make_shared<PlayerEffectInstance>(shield, 30.0f, foe->uid));
        ShootBallFrom(me(), {0, 0, 10}, {0, -1});
        Seconds(1.0f);
        EXPECT_NE(foe->playerState(), PlayerState::Die);
        // Taken off before the next round, so each effect has to protect the foe by itself.
        foe->RemoveEffect(shield, false);
    }
    // A held ball kills nobody.
    PlaceBall({0, 0, -10});
    // The foe has no protecting effect left and the ball lies right on it, so only the ball being
    // held keeps it alive.
    ball->OnCaptured(match->userPlayer);
    ball->ballState = BallState::Captured;
    Frames(5);
    EXPECT_NE(foe->playerState(), PlayerState::Die);
}

TEST_F(PilotTest, InputEventsAreHandledOnceInOrderWhateverTheState) {
    OpenDuel();
    Player* p = match->userPlayer;
    // Sent while out of play outside Ready: kept until play starts.
    Capture(me(), true);
    Capture(me(), false);
    arbiter->AddPlayerInputEvent(me(), PlayerInputEventReady{});
    Frames(3);
    // The index is that of the next event to handle. It stays at 0 while the three events wait in
    // the record.
    EXPECT_EQ(p->nextInputEventIndex, 0);
    EXPECT_FALSE(arbiter->GetPlayerData(me())->ready);
    // Out of the pilot's reach, so the press catches nothing and the release leads to the capture
    // cool-down, not to a shot.
    PlaceBall({30, 0, 0});
    Play();
    Frames(1);
    EXPECT_EQ(p->nextInputEventIndex, 3);
    EXPECT_EQ(p->playerState(), PlayerState::CaptureCooltime);  // pressed then released, in order
    EXPECT_TRUE(arbiter->GetPlayerData(me())->ready);
    Capture(me(), true);  // ignored during the cool-down, but consumed
    Frames(1);
    // Had the index stayed at 3, the press would be handled after the cool-down and start a
    // capture nobody asked for any more.
    EXPECT_EQ(p->nextInputEventIndex, 4);
    EXPECT_EQ(p->playerState(), PlayerState::CaptureCooltime);
}

// The stick is a direction: one longer than 1 (no control sends one, a hostile device may) flies
// the ship no faster than a full stick, and one too long for a float's square breaks nothing.
TEST_F(PilotTest, AStickLongerThanOneFliesNoFasterThanAFullStick) {
    OpenDuel();
    Play();
    Player* p = match->userPlayer;
    // Each measurement starts at rest from the same point and runs the same ten frames, so the
    // speeds can be compared even if the ship is still accelerating.
    const auto speedWith = [&](glm::vec2 stick) {
        PlacePilot(me(), {0, 0, 0});
        p->rigidbody->SetVelocity(glm::vec3(0.0f));
        Steer(me(), stick);
        Frames(10);
        return glm::length(p->rigidbody->velocity());
    };
    const float full = speedWith({1, 0});
    ASSERT_GT(full, 0.0f);
    const struct {
        const char* what;
        glm::vec2 stick;
        float speed;
    } cases[] = {
        {"twice a full stick", {2, 0}, full},
        {"ten times", {0, -10}, full},
        {"past a float's square", {3e38f, 3e38f}, full},
        {"half a stick", {0.5f, 0}, full * 0.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(speedWith(c.stick), c.speed, full * 0.02f) << c.what;
    EXPECT_EQ(Player::StickDirection({NAN, 0}), glm::vec2(0.0f));
    // 0.36 + 0.64 is 1, so this stick is already full and must come back unchanged, without
    // rounding from another division.
    EXPECT_EQ(Player::StickDirection({0.6f, 0.8f}), glm::vec2(0.6f, 0.8f)) << "a full stick keeps its exact value";
}

TEST_F(PilotTest, RespawnFollowsTheMode) {
    struct Case {
        GameMode mode;
        bool comesBack;
    };
    for (const Case& c : {Case{GameMode::TeamSoccer, true}, Case{GameMode::DodgeBall, true}, Case{GameMode::LastManStanding, false}}) {
        SCOPED_TRACE(engine::EnumToString(c.mode));
        ShutDown();
        // LastManStanding is played without teams, so there both pilots are seated with none and
        // still count as enemies.
        const Team mine = c.mode == GameMode::LastManStanding ? Team::None : Team::Blue;
        const Team theirs = c.mode == GameMode::LastManStanding ? Team::None : Team::Red;
        Open(c.mode, {{"", mine}, {"_ai_player_Foe", theirs}});
        Play();
        Player* foe = pilot("_ai_player_Foe");
        Frames(1);
        const glm::vec3 start = foe->initialPos;
        foe->TryKill(match->userPlayer);
        ASSERT_EQ(foe->playerState(), PlayerState::Die);
        // Longer than the respawn delay, yet short enough that a pilot that came back is still
        // invincible. The 2.5 seconds further down outlast that protection.
        Seconds(4.0f);
        if (!c.comesBack) {
            EXPECT_EQ(foe->playerState(), PlayerState::Die);
            continue;
        }
        EXPECT_NE(foe->playerState(), PlayerState::Die);
        EXPECT_TRUE(foe->IsInvincible());
        // A pilot comes back near its starting point, not exactly on it: up to 5 units away, with
        // a little room for rounding.
        EXPECT_LE(glm::length(foe->bodyTransform().localPosition() - start), 5.0f + 1e-3f);
        Seconds(2.5f);
        EXPECT_FALSE(foe->IsInvincible());
    }
}

TEST_F(PilotTest, DebuffsFromOneEnemyGiveItOneAssistEach) {
    OpenDuel();
    Play();
    Player* foe = pilot("_ai_player_Foe");
    Player* mate = pilot("_ai_player_Mate");
    ASSERT_TRUE(PlayerEffectManager::Instance()->Get(PlayerEffectId::Root)->debuff);
    foe->AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Root, 5.0f, mate->uid));
    foe->AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Stun, 5.0f, mate->uid));
    foe->TryKill(match->userPlayer);
    // Root and Stun both came from the mate, and each debuff is worth one assist, so one kill
    // gives 2. The killer gets the kill.
    EXPECT_EQ(mate->stats->assist, 2);
    EXPECT_EQ(match->userPlayer->stats->kill, 1);
    foe->TryKill(match->userPlayer);  // the dead can't die again
    EXPECT_EQ(foe->stats->death, 1);
}

TEST_F(PilotTest, StunnedPilotsDoNothingAndRootedOnesOnlyStay) {
    OpenDuel();
    Play();
    Player* p = match->userPlayer;
    p->AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Root, 5.0f, "x"));
    EXPECT_FALSE(p->CanMove());
    EXPECT_TRUE(p->CanCapture());
    // Root also bars moving, so it has to go before Stun is checked by itself.
    p->RemoveEffect(PlayerEffectId::Root, true);
    p->AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Stun, 5.0f, "x"));
    EXPECT_FALSE(p->CanMove());
    EXPECT_FALSE(p->CanCapture());
    // Fills the gauge, so that the refusal comes from the stun and not from a lack of charge.
    p->skillGauge = p->maxSkillGauge();
    EXPECT_FALSE(p->CanUseSkill());
}

TEST_F(PilotTest, AFastBallBouncesOffTheWallsWithoutLosingSpeed) {
    OpenDuel();
    Player* p = match->userPlayer;
    const float top = ball->settings().maxSpeed;
    PlaceBall({0, 0, 0});
    ball->OnCaptured(p);
    // Set after the capture and shot with a factor of 0, so the ball leaves at top speed with
    // nothing added. The direction's length, about 1.04, must not change the speed either.
    ball->currentSpeed = top;
    ball->OnShoot({0.3f, 1.0f}, 0.0f);
    const float speed = glm::length(ball->velocity());
    ASSERT_NEAR(speed, top, 1e-3f);
    int wallHits = 0;
    for (int i = 0; i < 150; ++i) {
        // Checked after every single frame, because a fast ball could pass through a wall between
        // two steps and a check at the end might miss it.
        Frames(1);
        const glm::vec3 b = ball->transform().position();
        ASSERT_LT(std::abs(b.x), 50.0f);
        ASSERT_LT(std::abs(b.z), 30.0f);
    }
    wallHits = EventsOfType(GameEventType::HitWall);
    EXPECT_GE(wallHits, 4);
    EXPECT_NEAR(glm::length(ball->velocity()), speed, speed * 1e-3f);
}

TEST_F(PilotTest, ViewLooksAndTheReferenceForm) {
    PlayerSettings s;
    // Each view carries its own key as its material, so the material tells which entry was picked.
    for (auto key : {"green", "red", "blue", "yellow", "purple"}) s.playerViewMap[key] = std::make_shared<PlayerViewSettings>(PlayerViewSettings{key, key});
    struct Case {
        bool user;
        Team team;
        int other;
        const char* key;
    };
    // Without teams the person is green and the others are told apart by index. With teams the
    // person is yellow and the others wear their team's colour.
    for (const Case& c : {Case{true, Team::None, 0, "green"}, Case{false, Team::None, 2, "yellow"}, Case{false, Team::None, 3, "purple"},
                          Case{true, Team::Red, 0, "yellow"}, Case{false, Team::Red, 0, "red"}, Case{false, Team::Blue, 0, "blue"}})
        EXPECT_EQ(s.GetPlayerViewSettings(c.user, c.team, c.other)->material, c.key);
    engine::LogCapture log;
    // Index 4 is past the last look for a player without a team: the result is null and the error
    // is logged.
    EXPECT_FALSE(s.GetPlayerViewSettings(false, Team::None, 4));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't handle other player 4"));

    OpenDuel();
    auto json = PlayerConverter::Write(*pilot("_ai_player_Foe"));
    // Only a short reference is written: uid, name and state, here NotPlaying as play never
    // started. A pilot can't be rebuilt from that, so reading throws.
    EXPECT_EQ(json, nlohmann::json({{"uid", "_ai_player_Foe"}, {"displayName", "_ai_player_Foe"}, {"state", "NotPlaying"}}));
    EXPECT_THROW(PlayerConverter::Read(json), std::logic_error);
}

}  // namespace
}  // namespace Velkor
