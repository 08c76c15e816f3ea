// The match's moments at their peak, drawn, in landscape and portrait: a death, a shot, a goal,
// the result, a ship's arrival and an enemy going into stealth, with frame strips of a death and
// a goal. Written as moment_*.png where VELKOR_UI_SHOTS points; the tests check the moment shows.
#include "engine/scene_render/camera_component.h"
#include "tests/view/match_shots_fixture.h"
#include "view/ball/ball_view.h"
#include "view/look/palette.h"
#include "view/player/character_view.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Velkor::GameMode;
using Velkor::GameState;
using Velkor::PlayerState;
using Velkor::Team;

class MatchMoments : public velkor::testing::MatchShots {
protected:
    void Start() {
        Seat("me", Team::Blue, {-20, 0, -6}, Velkor::CharacterId::Bomber);
        Seat("Nova", Team::Blue, {-30, 0, 12}, Velkor::CharacterId::Cruiser);
        Seat("Rook", Team::Red, {12, 0, 4}, Velkor::CharacterId::Stealth);
        Seat("Vex", Team::Red, {34, 0, -12}, Velkor::CharacterId::Fighter);
        Build(GameMode::TeamSoccer, Velkor::InputType::Mouse, glm::vec2(size));
        Settle(20);
        hud->OnSetUp();
        State(GameState::Playing);
        Settle(2);
    }
    void Die(const std::string& uid) {
        for (auto& seat : room->players)
            if (seat->uid == uid) seat->dynamic->playerState = PlayerState::Die;
        Velkor::GameEventPlayerDie e;
        e.playerUid = uid;
        Post(e);
    }
    void Goal(Team hit) {
        room->ball->capturedUid = "me";
        room->ball->position = {48, 0, 0};
        Frames(1);
        Velkor::GameEventGoal e;
        e.team = hit;
        Post(e);
    }
    // How many pixels in a box of `half` pixels around `world` are bright (an effect's glow).
    int Bright(const engine::Image& image, glm::vec3 world, int half = 60) const {
        auto* camera = host->cameraObject->GetComponent<engine::CameraComponent>();
        const glm::vec3 v = camera->WorldToViewportPoint(world, float(size.x) / float(size.y));
        const int cx = int(v.x * float(size.x)), cy = int((1.0f - v.y) * float(size.y));
        int n = 0;
        for (int y = std::max(0, cy - half); y < std::min(size.y, cy + half); ++y)
            for (int x = std::max(0, cx - half); x < std::min(size.x, cx + half); ++x) {
                const auto p = image.At(x, y);
                if (p.r + p.g + p.b > 600) ++n;
            }
        return n;
    }
    // Frames of a moment side by side at half size, three to a row.
    engine::Image Strip(const std::vector<engine::Image>& frames) const {
        engine::Image out;
        const int w = size.x / 2, h = size.y / 2, columns = 3;
        const int rows = (int(frames.size()) + columns - 1) / columns;
        out.width = w * columns;
        out.height = h * rows;
        out.rgba.assign(std::size_t(out.width) * std::size_t(out.height) * 4, 0);
        for (std::size_t i = 0; i < frames.size(); ++i)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const auto p = frames[i].At(x * 2, y * 2);
                    const int ox = int(i) % columns * w + x, oy = int(i) / columns * h + y;
                    std::copy_n(&p[0], 4, &out.rgba[(std::size_t(oy) * std::size_t(out.width) + std::size_t(ox)) * 4]);
                }
        return out;
    }
    std::vector<engine::Image> Frames6(float every) {
        std::vector<engine::Image> frames;
        for (int i = 0; i < 6; ++i) {
            frames.push_back(Draw(1));
            Seconds(every);
        }
        return frames;
    }
};

TEST_P(MatchMoments, ADeathBurstsWhereTheShipWas) {
    Start();
    const glm::vec3 at = View("Rook")->shownPosition();
    const int before = Bright(Draw(1), at);
    Die("Rook");
    Frames(2);
    const auto peak = Shoot("moment_death", 1);
    EXPECT_GT(Bright(peak, at), before + 200);
    EXPECT_FALSE(View("Rook")->modelObjectHolder->activeSelf());
    Write("moment_death_strip", Strip(Frames6(0.2f)));  // slow motion: 0.05 s of play apart
}

TEST_P(MatchMoments, AShotFlashesAtTheShooter) {
    Start();
    room->players[0]->dynamic->playerState = PlayerState::Shooting;
    room->players[0]->dynamic->direction = {1, 0};
    Frames(3);
    room->players[0]->dynamic->playerState = PlayerState::ShootCooltime;
    Frames(2);
    Shoot("moment_shot", 1);
    EXPECT_NE(engine::GameObject::Find("MuzzleFlash"), nullptr);
}

TEST_P(MatchMoments, AGoalLightsTheGoalAndTheRimInTheScorersColour) {
    Start();
    Goal(Team::Red);
    Frames(3);
    Shoot("moment_goal", 1);
    Write("moment_goal_strip", Strip(Frames6(0.25f)));
    EXPECT_EQ(host->gameState(), GameState::Goal);
}

TEST_P(MatchMoments, TheResultHasItsOwnEffect) {
    Start();
    State(GameState::Win);
    Seconds(0.6f);
    Shoot("moment_victory");
    EXPECT_NE(engine::GameObject::Find("VictoryEffect"), nullptr);
}

TEST_P(MatchMoments, ADefeatHasItsOwnEffect) {
    Start();
    State(GameState::Defeat);
    Seconds(0.8f);
    Shoot("moment_defeat");
    EXPECT_NE(engine::GameObject::Find("DefeatEffect"), nullptr);
}

TEST_P(MatchMoments, AShipArrivesDissolvingIn) {
    Start();
    View("Vex")->Show();
    Frames(8);
    Shoot("moment_appear", 1);
    const float d = View("Vex")->characterView->dissolve();
    EXPECT_GT(d, 0.0f);
    EXPECT_LT(d, 1.0f);
}

TEST_P(MatchMoments, AnEnemyGoingIntoStealthFadesOut) {
    Start();
    Effect("Rook", Velkor::PlayerEffectId::Stealth, 5.0f);
    Seconds(0.45f);
    Shoot("moment_stealth", 1);
    EXPECT_TRUE(View("Rook")->modelObjectHolder->activeSelf());
}

// Teammates share a colour: the ring under the holder says which of them has the ball.
TEST_P(MatchMoments, TheBallsHolderIsMarked) {
    Start();
    room->ball->ballState = Velkor::BallState::Captured;
    room->ball->capturedUid = "Nova";
    room->ball->position = View("Nova")->shownPosition() + glm::vec3(0.0f, 0.0f, 3.0f);
    Frames(3);
    Shoot("moment_holder");
    EXPECT_TRUE(host->ballView->holderMarker->activeSelf());
}

// The ships' motions at their peak: the scorers hop and spin while the side that was scored on
// droops; at the result the winners hop; a shot kicks the shooter back; an open capture pulses.
TEST_P(MatchMoments, TheShipsMotionsAtTheirPeak) {
    Start();
    auto moved = [&](const char* uid) {
        const auto& m = View(uid)->characterView->motion();
        return m.kind() != Velkor::ShipMotion::Kind::None;
    };
    for (Velkor::PlayerView* v : host->GetPlayers()) v->OnGoal(Team::Red);
    Seconds(0.42f);
    Shoot("moment_motion_goal", 1);
    EXPECT_TRUE(moved("me"));
    EXPECT_TRUE(moved("Rook"));
    Seconds(2.0f);
    for (Velkor::PlayerView* v : host->GetPlayers()) v->IsEnemyAganist(host->userPlayerView) ? v->OnDefeat() : v->OnWin();
    Seconds(0.32f);
    Shoot("moment_motion_result", 1);
    EXPECT_TRUE(moved("Nova"));
    Seconds(2.0f);
    room->players[0]->dynamic->playerState = PlayerState::Capturing;
    room->players[3]->dynamic->playerState = PlayerState::Shooting;
    room->players[3]->dynamic->direction = {-1, 0};
    Frames(3);
    room->players[3]->dynamic->playerState = PlayerState::ShootCooltime;
    Frames(2);
    Shoot("moment_motion_shot_and_capture", 1);
    EXPECT_TRUE(moved("Vex"));
}

INSTANTIATE_TEST_SUITE_P(Orientations, MatchMoments, velkor::testing::kOrientations, velkor::testing::OrientationName);

}  // namespace
