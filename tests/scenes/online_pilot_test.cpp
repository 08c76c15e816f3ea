/*
 * Flies an OnlinePilot against hand-built room records and checks the commands it sends to a
 * recording arbiter. A test sets up the room, calls Fly once per frame and reads back the recorded
 * directions, captures and skills. The record does not react to those commands, so the test writes
 * each following state itself, and what the pilot remembers between frames shows in what it does
 * not send again.
 */
#include "scenes/online/online_pilot.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/records/game_room_data.h"
#include "arbiter/records/player_data.h"
#include "arbiter/records/player_input_events.h"
#include "core/json/json_form.h"
#include "engine/scene/game_object.h"
#include "tests/support/recording_arbiter.h"
#include "tests/support/startup_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velkor {
namespace {

using velkor::testing::RecordingArbiter;

constexpr const char* kMe = "me";

// Fills the dynamic part in place, relying on PlayerData to have created it.
std::shared_ptr<PlayerData> Seat(const std::string& uid, Team team, glm::vec3 at, PlayerState state = PlayerState::Idle) {
    auto seat = std::make_shared<PlayerData>();
    seat->uid = uid;
    seat->team = team;
    seat->characterId = CharacterId::Stealth;
    seat->dynamic->playerState = state;
    seat->dynamic->position = at;
    seat->dynamic->currentSpeed = 10.0f;
    return seat;
}

// The device's own seat at the origin, a rival, a team-mate farther off, the ball; playing.
struct Room {
    GameRoomData data;
    // Relies on the constructor putting the device's own seat first in the list.
    PlayerData& me() { return *data.players[0]; }

    Room(GameMode mode, Team team, glm::vec3 rivalAt) {
        data.mode = mode;
        data.state = GameState::Playing;
        // Blue and red face each other; without teams the rival has none either. The mate then
        // counts as an opponent too, but at about 36 units it is farther away than the rivals
        // placed in these tests.
        const Team rivalTeam = team == Team::None ? Team::None : team == Team::Blue ? Team::Red
                                                                                    : Team::Blue;
        data.players = {Seat(kMe, team, glm::vec3(0.0f)), Seat("rival", rivalTeam, rivalAt),
                        Seat("mate", team, glm::vec3(-30.0f, 0.0f, -20.0f))};
    }
    void Ball(BallState state, glm::vec3 at, std::string holder = "") {
        data.ball->ballState = state;
        data.ball->position = at;
        data.ball->capturedUid = std::move(holder);
    }
};

class OnlinePilotTest : public velkor::testing::StartUpTest {
protected:
    // The application has to be started before a game object can be created in it. The object owns
    // the arbiter; the fixture only borrows it.
    void SetUp() override {
        ASSERT_TRUE(StartUp());
        arbiter = engine::GameObject::Create("Arbiter")->AddComponent<RecordingArbiter>();
    }
    RecordingArbiter* arbiter = nullptr;
    // The fixed seed repeats the same draws on each run, and each test starts with a new stream
    // because the fixture is built anew for it.
    engine::RandomStream random{5};
};

// Rounding can push the dot product of two unit vectors just past 1, where acos gives no number,
// so it is clamped. Neither vector may have zero length.
float Degrees(glm::vec2 a, glm::vec2 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// What one frame of flying sends from each situation: where the stick points, and capture.
struct SituationCase {
    const char* name;
    GameMode mode;
    Team team;
    PlayerState state;
    BallState ball;
    glm::vec3 ballAt;
    const char* holder;
    // The two parts are the world's x and z: a rival at z 20 is aimed at with (0, 1).
    std::optional<glm::vec2> heading;  // none: no heading sent
    // Flying headings get 10.5 degrees of play, while the aim of a held ball must be within 0.1.
    float within;                      // degrees
    // The full list expected in order, true for a press and false for a release; an empty list
    // means neither was sent.
    std::vector<bool> captures;
};

TEST_F(OnlinePilotTest, EachSituationSendsTheControlsCommands) {
    // Straight along z, while the balls and goals in the table lie along x, so a heading shows
    // which of them the pilot chose.
    const glm::vec3 rivalAt(0.0f, 0.0f, 20.0f);
    const SituationCase cases[] = {
        {"a free ball within reach is chased and captured", GameMode::TeamSoccer, Team::Blue, PlayerState::Idle, BallState::Normal, {5.0f, 0.0f, 0.0f}, "", glm::vec2(1.0f, 0.0f), 10.5f, {true}},
        {"a far free ball is only chased", GameMode::LastManStanding, Team::None, PlayerState::Idle, BallState::Normal, {-40.0f, 0.0f, 0.0f}, "", glm::vec2(-1.0f, 0.0f), 10.5f, {}},
        {"no capture is pressed outside the idle state", GameMode::DodgeBall, Team::Blue, PlayerState::CaptureCooltime, BallState::Normal, {5.0f, 0.0f, 0.0f}, "", glm::vec2(1.0f, 0.0f), 10.5f, {}},
        {"a rival's ball sends a soccer pilot back towards its own goal", GameMode::TeamSoccer, Team::Blue, PlayerState::Idle, BallState::Captured, {20.0f, 0.0f, 0.0f}, "rival", glm::vec2(-1.0f, 0.0f), 10.5f, {}},
        {"red's own goal is the other end", GameMode::TeamSoccer, Team::Red, PlayerState::Idle, BallState::Captured, {-20.0f, 0.0f, 0.0f}, "rival", glm::vec2(1.0f, 0.0f), 10.5f, {}},
        {"a team-mate's ball sends a soccer pilot up the field", GameMode::TeamSoccer, Team::Blue, PlayerState::Idle, BallState::Captured, {-20.0f, 0.0f, 0.0f}, "mate", glm::vec2(1.0f, 0.0f), 10.5f, {}},
        {"a hunter keeps clear of the holder", GameMode::LastManStanding, Team::None, PlayerState::Idle, BallState::Captured, {10.0f, 0.0f, 0.0f}, "rival", glm::vec2(-1.0f, 0.0f), 10.5f, {}},
        {"a held ball in soccer is aimed at the rival goal", GameMode::TeamSoccer, Team::Blue, PlayerState::Shooting, BallState::Captured, {0.0f, 0.0f, 0.0f}, kMe, glm::vec2(1.0f, 0.0f), 0.1f, {}},
        {"a held ball in dodge ball is aimed at the nearest rival", GameMode::DodgeBall, Team::Blue, PlayerState::Shooting, BallState::Captured, {0.0f, 0.0f, 0.0f}, kMe, glm::vec2(0.0f, 1.0f), 0.1f, {}},
        {"a downed pilot sends nothing", GameMode::DodgeBall, Team::Blue, PlayerState::Die, BallState::Normal, {5.0f, 0.0f, 0.0f}, "", std::nullopt, 0.0f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arbiter is shared by the rows, so the commands of the row before must go first.
        arbiter->Clear();
        Room room(c.mode, c.team, rivalAt);
        room.me().dynamic->playerState = c.state;
        room.Ball(c.ball, c.ballAt, c.holder);
        // A new pilot for each row carries over no memory of an earlier press.
        OnlinePilot pilot(kMe, c.mode, random);
        const auto sent = pilot.Fly(room.data, *arbiter);
        ASSERT_EQ(sent.has_value(), c.heading.has_value());
        ASSERT_EQ(arbiter->directions().size(), c.heading ? 1u : 0u);
        if (c.heading) {
            // Fly returns the same heading it sends, so the caller can rely on the return value.
            EXPECT_EQ(arbiter->directions()[0], *sent);
            EXPECT_NEAR(glm::length(*sent), 1.0f, 1e-4f);
            EXPECT_LE(Degrees(*sent, *c.heading), c.within);
        }
        EXPECT_EQ(arbiter->captures(), c.captures);
    }
}

// The ball is within reach and the gauge is full, so the Ready state is the only thing holding the
// pilot back.
TEST_F(OnlinePilotTest, NothingIsSentBeforePlayStarts) {
    Room room(GameMode::TeamSoccer, Team::Blue, {0.0f, 0.0f, 20.0f});
    room.data.state = GameState::Ready;
    room.Ball(BallState::Normal, {5.0f, 0.0f, 0.0f});
    room.me().dynamic->skillGauge = 100.0f;
    OnlinePilot pilot(kMe, GameMode::TeamSoccer, random);
    EXPECT_FALSE(pilot.Fly(room.data, *arbiter));
    EXPECT_TRUE(arbiter->directions().empty());
    EXPECT_TRUE(arbiter->inputEvents().empty());
}

// A full gauge sends the skill once, with the target the person's controls aim it at by themselves.
struct SkillCase {
    CharacterId character;
    float gauge;
    // Empty when no skill may be sent, as at a gauge of 99.
    std::vector<glm::vec3> targets;
};

TEST_F(OnlinePilotTest, AFullGaugeUsesTheSkillAtTheNearestRival) {
    // At 12 along x the two kinds of target differ clearly: the direction is (1, 0, 0), the spot
    // is (12, 0, 0).
    const glm::vec3 rivalAt(12.0f, 0.0f, 0.0f);
    const SkillCase cases[] = {
        {CharacterId::Stealth, 100.0f, {glm::vec3(0.0f)}},              // at once, no target
        {CharacterId::Cruiser, 100.0f, {glm::vec3(1.0f, 0.0f, 0.0f)}},  // the way to the rival
        {CharacterId::Fighter, 100.0f, {rivalAt}},                      // the rival's spot
        {CharacterId::Fighter, 99.0f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.character) + " at " + std::to_string(c.gauge));
        arbiter->Clear();
        Room room(GameMode::DodgeBall, Team::Blue, rivalAt);
        room.me().characterId = c.character;
        room.me().dynamic->skillGauge = c.gauge;
        // Far off on the side away from the rival, so a target taken from the ball instead would
        // not match.
        room.Ball(BallState::Normal, {-40.0f, 0.0f, 0.0f});
        OnlinePilot pilot(kMe, GameMode::DodgeBall, random);
        // The gauge stays full in the record for all five frames, yet one skill is expected: the
        // pilot must remember that it has sent it.
        for (int frame = 0; frame < 5; ++frame) pilot.Fly(room.data, *arbiter);
        const auto targets = arbiter->skills();
        // Has to stop the test on a mismatch, because the loop below indexes both lists.
        ASSERT_EQ(targets.size(), c.targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_LT(glm::length(targets[i] - c.targets[i]), 1e-4f);
    }
}

// Capture pressed, the ball caught, aimed and let go: one press and one release, the release only
// once the ship shows the aim.
TEST_F(OnlinePilotTest, ACaughtBallIsLetGoOnceTheShipFacesTheAim) {
    Room room(GameMode::TeamSoccer, Team::Blue, {0.0f, 0.0f, 20.0f});
    room.Ball(BallState::Normal, {5.0f, 0.0f, 0.0f});
    OnlinePilot pilot(kMe, GameMode::TeamSoccer, random);
    pilot.Fly(room.data, *arbiter);
    pilot.Fly(room.data, *arbiter);  // the record has not shown the press yet
    EXPECT_EQ(arbiter->captures(), std::vector<bool>{true});
    // The record now shows the press taking effect, which must not lead to another one.
    room.me().dynamic->playerState = PlayerState::Capturing;
    pilot.Fly(room.data, *arbiter);
    room.me().dynamic->playerState = PlayerState::Shooting;
    // Facing (0, 1) is 90 degrees away from the aim at blue's rival goal, (1, 0), so the ball has
    // to be kept.
    room.me().dynamic->direction = {0.0f, 1.0f};
    room.Ball(BallState::Captured, {0.0f, 0.0f, 0.0f}, kMe);
    pilot.Fly(room.data, *arbiter);
    pilot.Fly(room.data, *arbiter);
    EXPECT_EQ(arbiter->captures(), std::vector<bool>{true}) << "let go before the ship turned";
    // The ship now faces the aim exactly, and only this change in the record allows the release.
    room.me().dynamic->direction = {1.0f, 0.0f};
    pilot.Fly(room.data, *arbiter);
    pilot.Fly(room.data, *arbiter);  // still shown as holding it
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(pilot.capturePressed() == false);
}

// A press whose window closed with no ball is let go once, so the next press counts.
TEST_F(OnlinePilotTest, AnEmptyCaptureWindowIsLetGo) {
    Room room(GameMode::DodgeBall, Team::Blue, {0.0f, 0.0f, 20.0f});
    room.Ball(BallState::Normal, {5.0f, 0.0f, 0.0f});
    OnlinePilot pilot(kMe, GameMode::DodgeBall, random);
    pilot.Fly(room.data, *arbiter);
    room.me().dynamic->playerState = PlayerState::Capturing;
    pilot.Fly(room.data, *arbiter);
    // The window has closed without a catch. The first frame sends the release and the second must
    // not repeat it, although the record looks the same.
    room.me().dynamic->playerState = PlayerState::CaptureCooltime;
    pilot.Fly(room.data, *arbiter);
    pilot.Fly(room.data, *arbiter);
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{true, false}));
    // Back in the idle state with the ball still in reach, the pilot presses again, which shows
    // that the release cleared its memory of the first press.
    room.me().dynamic->playerState = PlayerState::Idle;
    pilot.Fly(room.data, *arbiter);
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace Velkor
