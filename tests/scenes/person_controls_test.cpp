// Whole matches with the person's seat flown through device events only, as `velkor play` feeds
// them: the keyboard, the controller and a person at the mouse.
#include "arbiter/game_arbiter.h"
#include "arbiter/records/game_events.h"
#include "core/math/math.h"
#include "profile/user/user_manager.h"
#include "tests/support/play_fixture.h"
#include "tests/support/scripted_person.h"
#include "tests/support/test_app.h"
#include "view/player/player_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Velkor;
using velkor::testing::PlayFixture;
using velkor::testing::ScriptedPerson;
using Type = engine::InputEvent::Type;

engine::InputEvent KeyEvent(engine::Key key, bool down) {
    engine::InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    e.key = key;
    return e;
}

engine::InputEvent StickEvent(engine::PadAxis axis, float value) {
    engine::InputEvent e;
    e.type = Type::PadAxisMoved;
    e.pad = 0;
    e.padAxis = axis;
    e.value = value;
    return e;
}

std::shared_ptr<PlayerData> Seat(PlayFixture& play, const std::string& uid = "pilot") {
    auto scope = play.Scope();
    auto* arbiter = GameArbiter::Instance();
    return arbiter ? arbiter->GetPlayerData(uid) : nullptr;
}

bool InPlay(PlayFixture& play) {
    auto* view = GameManagerView::Instance();
    (void)play;
    return view && view->gameState() == GameState::Playing;
}

bool Ended(GameState s) { return s == GameState::Win || s == GameState::Defeat || s == GameState::Draw; }

int KillsBy(const GameRoomData& room, const std::string& uid) {
    int n = 0;
    for (const auto& e : room.gameEvents)
        if (e && e->type == GameEventType::PlayerDie)
            if (auto d = e->Parse<GameEventPlayerDie>(); d && d->attackPlayerUid == uid) ++n;
    return n;
}

class PersonControls : public ::testing::Test {
protected:
    velkor::testing::TempDir dir;
};

// A key or a stick turns the ship within one fixed step of the frame it arrives in.
TEST_F(PersonControls, KeysAndSticksSteerTheSeatWithinOneStep) {
    struct Case {
        const char* name;
        std::vector<engine::InputEvent> press, release;
        float x;  // the heading along the arena's length it must take
    };
    const std::vector<Case> cases = {
        {"D", {KeyEvent(engine::Key::D, true)}, {KeyEvent(engine::Key::D, false)}, 1.0f},
        {"Left arrow", {KeyEvent(engine::Key::Left, true)}, {KeyEvent(engine::Key::Left, false)}, -1.0f},
        {"left stick right", {StickEvent(engine::PadAxis::LeftX, 1.0f)}, {StickEvent(engine::PadAxis::LeftX, 0.0f)}, 1.0f},
    };
    PlayFixture play(GameMode::TeamSoccer, 7, false, dir.path());
    ASSERT_TRUE(play.started());
    ASSERT_TRUE(play.RunUntil([&] { return InPlay(play); }, 50 * 60));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        play.Frame(c.press);
        play.Frame();  // one fixed step later
        auto seat = Seat(play);
        ASSERT_TRUE(seat && seat->inputStream);
        EXPECT_NEAR(seat->inputStream->direction.x, c.x, 0.01f);
        EXPECT_NEAR(seat->dynamic->direction.x, c.x, 0.01f);
        {
            // And on screen by then, the second frame: the ship is drawn turned that way.
            auto scope = play.Scope();
            auto* ship = GameManagerView::Instance()->userPlayerView;
            ASSERT_TRUE(ship && ship->modelObjectHolder);
            const float yaw = ship->modelObjectHolder->transform().localEulerAngles().y;
            const float want = Math::Vector2toDegree({c.x, 0.0f});
            EXPECT_NEAR(std::remainder(yaw - want, 360.0f), 0.0f, 1.0f);
        }
        play.Frame(c.release);
        play.Frame();
        EXPECT_NEAR(Seat(play)->inputStream->direction.x, 0.0f, 0.01f);
    }
}

// Capture with the button, aim with the cursor, let go: the shot kills a rival.
TEST_F(PersonControls, APersonAtTheMouseCapturesAndShootsARivalDead) {
    PlayFixture play(GameMode::LastManStanding, 3, false, dir.path());
    ASSERT_TRUE(play.started());
    ScriptedPerson person(play);
    ASSERT_TRUE(play.RunUntil([&] { return InPlay(play); }, 50 * 60));
    int kills = 0;
    for (int frame = 0; frame < 50 * 240 && kills == 0; ++frame) {
        play.Frame(person.Next());
        auto scope = play.Scope();
        if (auto room = GameArbiter::Instance()->LastUpdatedGameRoomData()) kills = KillsBy(*room, "pilot");
        if (Ended(GameManagerView::Instance()->gameState())) break;
    }
    EXPECT_GE(kills, 1);
}

// The same person aiming at the far goal scores in TeamSoccer.
TEST_F(PersonControls, APersonAtTheMouseScoresAGoal) {
    PlayFixture play(GameMode::TeamSoccer, 7, false, dir.path());
    ASSERT_TRUE(play.started());
    ScriptedPerson person(play, ScriptedPerson::Aim::Goal);
    ASSERT_TRUE(play.RunUntil([&] { return InPlay(play); }, 50 * 60));
    int goals = 0;
    for (int frame = 0; frame < 50 * 300 && goals == 0; ++frame) {
        play.Frame(person.Next());
        auto seat = Seat(play);
        if (seat && seat->dynamic && seat->dynamic->stats) goals = seat->dynamic->stats->goal;
        auto scope = play.Scope();
        if (Ended(GameManagerView::Instance()->gameState())) break;
    }
    EXPECT_GE(goals, 1);
}

// Played to its end by the person, a LastManStanding match is the person's win, in the profile.
TEST_F(PersonControls, APersonWinsALastManStandingMatchAndTheProfileSaysSo) {
    PlayFixture play(GameMode::LastManStanding, 3, false, dir.path());
    ASSERT_TRUE(play.started());
    ScriptedPerson person(play);
    GameState end = GameState::None;
    for (int frame = 0; frame < 50 * 600; ++frame) {
        play.Frame(person.Next());
        auto scope = play.Scope();
        if (auto* view = GameManagerView::Instance(); view && Ended(view->gameState())) {
            end = view->gameState();
            break;
        }
    }
    EXPECT_EQ(end, GameState::Win);
    auto scope = play.Scope();
    auto stats = UserManager::Instance()->Stats();
    EXPECT_EQ(stats->totalGameStats->playCount, 1);
    EXPECT_EQ(stats->totalGameStats->winCount, end == GameState::Win ? 1 : 0);
}

}  // namespace
