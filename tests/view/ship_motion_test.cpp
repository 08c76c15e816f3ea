// The ship's motions for the match's moments: each moves the model visibly at its peak and gives
// it back at rest once over.
#include "view/player/ship_motion.h"

#include "tests/view/room_fixture.h"
#include "view/player/character_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Kind = Velkor::ShipMotion::Kind;
using Velkor::ShipPose;

TEST(ShipMotionTest, EachMotionMovesTheShipAtItsPeakAndEndsAtRest) {
    struct Case {
        const char* name;
        Kind kind;
        std::function<bool(const ShipPose&)> peak;
    };
    const Case cases[] = {
        {"goal: a hop with a turn", Kind::Goal, [](const ShipPose& p) { return p.offset.y > 1.5f && std::abs(p.angles.y) > 90.0f; }},
        {"victory: a hop", Kind::Victory, [](const ShipPose& p) { return p.offset.y > 1.0f; }},
        {"defeat: nose down and sunk", Kind::Defeat, [](const ShipPose& p) { return p.angles.x > 20.0f && p.offset.y < -0.3f; }},
        {"shot: kicked back", Kind::Shoot, [](const ShipPose& p) { return p.offset.z < -0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Velkor::ShipMotion m;
        m.Play(c.kind);
        bool peaked = false;
        for (float t = 0.0f; t < Velkor::ShipMotion::Length(c.kind); t += 0.02f) {
            peaked = peaked || c.peak(m.Pose(false, t));
            m.Step(0.02f);
        }
        EXPECT_TRUE(peaked);
        m.Step(0.02f);
        EXPECT_EQ(m.kind(), Kind::None);
        const ShipPose rest = m.Pose(false, 0.0f);
        EXPECT_EQ(rest.offset, glm::vec3(0.0f));
        EXPECT_EQ(rest.angles, glm::vec3(0.0f));
        EXPECT_FLOAT_EQ(rest.scale, 1.0f);
    }
}

TEST(ShipMotionTest, AnOpenCaptureMakesTheShipPulse) {
    const Velkor::ShipMotion m;
    float low = 10.0f, high = 0.0f;
    for (float t = 0.0f; t < 1.0f; t += 0.01f) {
        low = std::min(low, m.Pose(true, t).scale);
        high = std::max(high, m.Pose(true, t).scale);
        EXPECT_FLOAT_EQ(m.Pose(false, t).scale, 1.0f);
    }
    EXPECT_GT(high - low, 0.04f);
}

class ShipMotionInMatch : public velkor::testing::RoomViewTest {};

// The pilot view's moments reach the model: a goal for its side hops the ship, its own goal hit
// droops it, and each plays once per call.
TEST_F(ShipMotionInMatch, AGoalHopsTheScorersShipsAndDroopsTheOthers) {
    Seat("me", Velkor::Team::Blue, {-10, 0, 0});
    Seat("enemy", Velkor::Team::Red, {10, 0, 0});
    Frames(2);
    const float rest = View("me")->characterView->transform().localPosition().y;
    for (Velkor::PlayerView* v : host->GetPlayers()) v->OnGoal(Velkor::Team::Red);  // the red goal was hit
    Seconds(0.4f);
    EXPECT_EQ(View("me")->characterView->motion().kind(), Kind::Goal);
    EXPECT_GT(View("me")->characterView->transform().localPosition().y, rest + 1.0f);
    EXPECT_EQ(View("enemy")->characterView->motion().kind(), Kind::Defeat);
    EXPECT_LT(View("enemy")->characterView->transform().localPosition().y, rest);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(View("me")->characterView->transform().localPosition().y, rest);
}

}  // namespace
