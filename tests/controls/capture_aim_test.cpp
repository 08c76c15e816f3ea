/*
 * Drives the input manager by hand and checks what reaches the recording arbiter while the ship
 * moves, captures and aims. The tests set the ship's state and effects, run frames so that the
 * views follow, clear the recording and then make the calls under test. Clearing comes last
 * because earlier presses and frames may have sent something of their own.
 */
#include "core/math/math.h"
#include "tests/controls/controls_fixture.h"

#include <gtest/gtest.h>

namespace velkor::testing {
namespace {

using Velkor::PlayerEffectId;
using Velkor::PlayerState;

class CaptureAim : public ControlsTest {};

TEST_F(CaptureAim, MovingStreamsTheDirectionUnchangedOnlyWhileTheShipMayMove) {
    struct Case {
        const char* what;
        PlayerState state;
        PlayerEffectId effect;  // Invincibility: nothing that stops it
        bool sends;
    };
    const Case cases[] = {
        {"idle", PlayerState::Idle, PlayerEffectId::Invincibility, true},
        {"capturing", PlayerState::Capturing, PlayerEffectId::Invincibility, true},
        {"holding the ball", PlayerState::Shooting, PlayerEffectId::Invincibility, false},
        {"rooted", PlayerState::Idle, PlayerEffectId::Root, false},
        {"dead", PlayerState::Die, PlayerEffectId::Invincibility, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetState(me, c.state);
        // Set after the state and followed by a frame, so the view has seen both before the move
        // call.
        Effect("me", c.effect, 30.0f);
        Frames(1);
        arbiter->Clear();
        manager->OnMoveDirection({0.3f, -0.4f});
        if (c.sends) {
            ASSERT_EQ(arbiter->directions().size(), 1u);
            // Compared exactly: {0.3, -0.4} has length 0.5, so a normalised direction would fail
            // here.
            EXPECT_EQ(arbiter->directions()[0], glm::vec2(0.3f, -0.4f));
            EXPECT_EQ(arbiter->sent[0].uid, "me");
        } else {
            EXPECT_TRUE(arbiter->sent.empty());
        }
        // The cases share one room, so the effect is cut to zero time and the state put back
        // before the next one.
        Effect("me", c.effect, 0.0f);
        SetState(me, PlayerState::Idle);
    }
}

// Near the stick's centre the aim locks on the nearest enemy in sight, or keeps the heading;
// once pushed past 0.3 during this capture, the aim is the stick's until the next press.
TEST_F(CaptureAim, HoldingTheBallTheAimLocksOnTheNearestEnemyUntilAimedByHand) {
    // From here the near enemy is at offset (10, -10), about 14 away, and the far one at (0, -40).
    // The locked aim must therefore be about (0.71, -0.71).
    Place(me, {0, 0, 10});
    manager->OnCapture(true);
    SetState(me, PlayerState::Shooting);
    arbiter->Clear();
    manager->OnShootDirection({0.1f, 0.0f});
    // A push of 0.9 hands the aim to the stick. The next call repeats the first one's input, so
    // the different answer can come only from that remembered push.
    manager->OnShootDirection({0.0f, 0.9f});
    manager->OnShootDirection({0.1f, 0.0f});
    const auto aims = arbiter->directions();
    ASSERT_EQ(aims.size(), 3u);
    EXPECT_NEAR(aims[0].x, glm::normalize(glm::vec2(10, -10)).x, 1e-4f);
    EXPECT_NEAR(aims[0].y, glm::normalize(glm::vec2(10, -10)).y, 1e-4f);
    EXPECT_EQ(aims[1], glm::vec2(0.0f, 0.9f));
    EXPECT_EQ(aims[2], glm::vec2(0.1f, 0.0f));  // by hand now
    // A new press locks again.
    manager->OnCapture(true);
    arbiter->Clear();
    manager->OnShootDirection({0.0f, 0.0f});
    EXPECT_NEAR(arbiter->directions().at(0).x, aims[0].x, 1e-4f);
}

TEST_F(CaptureAim, WithNoEnemyInSightTheAimKeepsTheShipsHeading) {
    // Both enemies are hidden, so there is nothing left to lock on.
    Effect("near", PlayerEffectId::Stealth, 30.0f);
    Effect("far", PlayerEffectId::Stealth, 30.0f);
    manager->OnCapture(true);
    SetState(me, PlayerState::Shooting);
    // The heading is read from the model's yaw, so the test turns the model rather than the player
    // data.
    Me()->modelObjectHolder->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    arbiter->Clear();
    manager->OnShootDirection({0.0f, 0.0f});
    const glm::vec2 heading = Velkor::Math::DegreeToVector2(90.0f);
    ASSERT_EQ(arbiter->directions().size(), 1u);
    EXPECT_NEAR(arbiter->directions()[0].x, heading.x, 1e-4f);
    EXPECT_NEAR(arbiter->directions()[0].y, heading.y, 1e-4f);
}

TEST_F(CaptureAim, AimingIsOnlyForAShipHoldingTheBall) {
    // No press has been made and the ship is not in the Shooting state, so even a full push sends
    // nothing.
    manager->OnShootDirection({0.0f, 1.0f});
    EXPECT_TRUE(arbiter->sent.empty());
}

// Whatever ends the right to capture, an outstanding press is answered by one release and no more.
TEST_F(CaptureAim, ACapturePressIsReleasedOnceWhenCapturingStopsBeingAllowed) {
    struct Case {
        const char* what;
        PlayerEffectId effect;
        bool byAim;  // noticed by the aim stream (holding the ball) or by the next capture call
    };
    const Case cases[] = {
        {"stunned while aiming", PlayerEffectId::Stun, true},
        {"shielded while aiming", PlayerEffectId::Shield, true},
        {"channelling, next press", PlayerEffectId::RootedChanneling, false},
        {"stunned, next release", PlayerEffectId::Stun, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before leaves the ship in the Shooting state, and the new press has to start
        // from Idle.
        SetState(me, PlayerState::Idle);
        arbiter->Clear();
        manager->OnCapture(true);
        SetState(me, PlayerState::Shooting);
        Effect("me", c.effect, 30.0f);
        Frames(1);
        // Checks the setup itself: if the effect did not forbid capturing, the case would prove
        // nothing.
        ASSERT_FALSE(Me()->CanCapture());
        // Three calls, to show that the release is not repeated. The capture cases alternate true,
        // false, true, and even a new press must not get through as a press.
        for (int i = 0; i < 3; ++i) {
            if (c.byAim)
                manager->OnShootDirection({0.0f, 1.0f});
            else
                manager->OnCapture(i % 2 == 0);
        }
        // The true is the press made before the effect, and the false is the one release that
        // answers it.
        EXPECT_EQ(arbiter->captures(), (std::vector<bool>{true, false}));
        EXPECT_FALSE(manager->capturePressed);
        Effect("me", c.effect, 0.0f);
        Frames(1);
    }
}

TEST_F(CaptureAim, OutsidePlayNoCaptureIsSent) {
    Velkor::GameEventState countdown;
    countdown.state = Velkor::GameState::CountDown;
    // Replaces the Playing state the fixture posted, and the frame lets it take effect before the
    // press.
    Post(countdown);
    Frames(1);
    manager->OnCapture(true);
    manager->OnCapture(false);
    EXPECT_TRUE(arbiter->captures().empty());
}

}  // namespace
}  // namespace velkor::testing
