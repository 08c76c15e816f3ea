/*
 * Drives the on-screen sticks through a real interface root, with a device that draws nothing, and
 * checks input, handle, disc and brightness. A test sets the stick up, calls Start, and then sends
 * touches or mouse events at offsets from the screen's centre. The interface routes them to the
 * stick, whose input is the offset from its disc's centre divided by the disc's radius. The same
 * fixture serves the plain, fixed and floating sticks, which differ in how they look at rest and
 * where the disc sits.
 */
#include "controls/joystick.h"

#include "engine/input/input_event.h"
#include "engine/log/log.h"
#include "engine/render/render_device.h"
#include "engine/ui/ui_root.h"

#include <gtest/gtest.h>

namespace velkor::testing {
namespace {

using Velkor::FixedJoystick;
using Velkor::FloatingJoystick;
using Velkor::Joystick;

constexpr glm::vec2 kCentre{640.0f, 360.0f};  // the middle of a 1280x720 screen, one pixel a unit

// The finger number is the same by default, so a press, its drags and its release belong to one
// touch.
engine::InputEvent Touch(engine::InputEvent::Type type, glm::vec2 at, std::int64_t finger = 1) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    e.finger = finger;
    return e;
}

// A stick in the middle of an interface, its disc 200 across (100 pixels a unit of input).
template <typename Stick>
class StickTest : public ::testing::Test {
protected:
    // The stick takes touches over 600 by 600, far more than its disc, so a press can land beside
    // the disc. The layout has to run before the first event, since touches are matched against
    // computed rectangles.
    StickTest() {
        stick = &ui.safeArea().Add<Stick>("Stick");
        stick->rect = engine::ui::RectTransform::At({0.5f, 0.5f}, {0, 0}, {600, 600});
        stick->background->rect.sizeDelta = {200, 200};
        ui.Layout();
    }
    void Down(glm::vec2 offset) { ui.HandleEvent(Touch(engine::InputEvent::Type::TouchDown, kCentre + offset)); }
    void Drag(glm::vec2 offset) { ui.HandleEvent(Touch(engine::InputEvent::Type::TouchMove, kCentre + offset)); }
    void Up(glm::vec2 offset = {}) { ui.HandleEvent(Touch(engine::InputEvent::Type::TouchUp, kCentre + offset)); }

    // Declared before the interface, which is built on it and so must be destroyed first.
    engine::NullRenderDevice device;
    engine::ui::UiRoot ui{device};
    Stick* stick = nullptr;
};

using JoystickTest = StickTest<Joystick>;
using FixedStickTest = StickTest<FixedJoystick>;
using FloatingStickTest = StickTest<FloatingJoystick>;

// Offsets are screen pixels (y down); the input runs up the screen.
TEST_F(JoystickTest, TheInputIsTheOffsetInDiscRadiiCutByTheDeadZoneAndTheEdge) {
    struct Case {
        float deadZone;
        Joystick::AxisOptions axes;
        glm::vec2 offset;
        glm::vec2 input;
        glm::vec2 original;
    };
    using A = Joystick::AxisOptions;
    // (300, 400) is 5 radii long: the original direction keeps (3, -4), while the input is
    // shortened to length 1, (0.6, -0.8). With a dead zone of 0.2, 20 pixels is exactly on the
    // edge and still gives zero, while 30 gives the full 0.3. The axis choice limits the input but
    // never the original direction.
    const Case cases[] = {
        {0.0f, A::Both, {50, 0}, {0.5f, 0}, {0.5f, 0}},
        {0.0f, A::Both, {0, -50}, {0, 0.5f}, {0, 0.5f}},
        {0.0f, A::Both, {300, 400}, {0.6f, -0.8f}, {3.0f, -4.0f}},
        {0.2f, A::Both, {10, 0}, {0, 0}, {0.1f, 0}},
        {0.2f, A::Both, {20, 0}, {0, 0}, {0.2f, 0}},
        {0.2f, A::Both, {30, 0}, {0.3f, 0}, {0.3f, 0}},
        {0.2f, A::Both, {0, 150}, {0, -1}, {0, -1.5f}},
        {-0.2f, A::Both, {15, 0}, {0, 0}, {0.15f, 0}},  // the setter keeps the size of a negative zone
        {0.0f, A::Horizontal, {60, -80}, {0.6f, 0}, {0.6f, 0.8f}},
        {0.0f, A::Vertical, {60, -80}, {0, 0.8f}, {0.6f, 0.8f}},
        {0.5f, A::Horizontal, {40, -300}, {0, 0}, {0.4f, 3.0f}},  // only the kept axis counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << "," << c.offset.y << " dead zone " << c.deadZone);
        stick->SetDeadZone(c.deadZone);
        stick->SetAxisOptions(c.axes);
        // Settings go in before Start, and each row ends with a release, so one stick can serve
        // all rows.
        stick->Start();
        Down({0, 0});
        Drag(c.offset);
        EXPECT_TRUE(stick->IsDown());
        EXPECT_NEAR(stick->input.x, c.input.x, 1e-4f);
        EXPECT_NEAR(stick->input.y, c.input.y, 1e-4f);
        EXPECT_NEAR(stick->OriginalDirection().x, c.original.x, 1e-4f);
        EXPECT_NEAR(stick->OriginalDirection().y, c.original.y, 1e-4f);
        Up(c.offset);
        EXPECT_FALSE(stick->IsDown());
        EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
        EXPECT_NEAR(stick->OriginalDirection().x, c.original.x, 1e-4f);  // kept for the skill's release
    }
}

TEST_F(JoystickTest, SnappedAxesGoToMinusOneZeroOrOneBySector) {
    struct Case {
        Joystick::AxisOptions axes;
        glm::vec2 input;  // up the screen +y
        glm::vec2 snapped;
    };
    using A = Joystick::AxisOptions;
    // The angles are measured from straight up. Near an axis only that axis answers, and in
    // between both do, each with the sign of the input. With a single axis chosen there are no
    // sectors, and even 0.05 becomes a full 1.
    const Case cases[] = {
        {A::Both, {0.1f, 0.9f}, {0, 1}},      // 6 degrees off straight up
        {A::Both, {0.3f, 0.7f}, {1, 1}},      // 23 degrees: both
        {A::Both, {0.7f, 0.7f}, {1, 1}},      // 45
        {A::Both, {0.9f, 0.3f}, {1, 0}},      // 72: across only
        {A::Both, {0.9f, -0.1f}, {1, 0}},     // 96
        {A::Both, {-0.5f, -0.6f}, {-1, -1}},  // 140
        {A::Both, {-0.1f, -0.9f}, {0, -1}},   // 174
        {A::Horizontal, {0.05f, 0.0f}, {1, 0}},
        {A::Vertical, {0.0f, -0.05f}, {0, -1}},
    };
    stick->SetSnapX(true);
    stick->SetSnapY(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.input.x << "," << c.input.y);
        stick->SetAxisOptions(c.axes);
        stick->Start();
        Down({0, 0});
        // Turns the wanted input back into a drag: times the radius of 100, with y flipped. (0.1,
        // 0.9) becomes 10 pixels right and 90 up.
        Drag({c.input.x * 100.0f, -c.input.y * 100.0f});
        EXPECT_EQ(stick->Direction(), c.snapped);
        Up();
    }
}

TEST_F(JoystickTest, TheHandleFollowsWithinItsRangeAndComesBackWhenLetGo) {
    // The sign is dropped, so this is a range of half the radius.
    stick->SetHandleRange(-0.5f);
    stick->Start();
    EXPECT_FLOAT_EQ(stick->HandleRange(), 0.5f);
    Down({0, 0});
    auto handleAt = [&](glm::vec2 want) {
        EXPECT_NEAR(stick->handle->rect.anchoredPosition.x, want.x, 1e-3f);
        EXPECT_NEAR(stick->handle->rect.anchoredPosition.y, want.y, 1e-3f);
    };
    // The input stops at 1, so the handle stops at 1 x 100 x 0.5 = 50 however far the finger goes.
    // The next drag, 60 pixels, moves it 30.
    Drag({200, 0});
    handleAt({50.0f, 0.0f});
    Drag({0, -60});
    handleAt({0.0f, -30.0f});  // up the screen
    Up();
    EXPECT_EQ(stick->handle->rect.anchoredPosition, glm::vec2(0.0f));
}

TEST(JoystickOutsideAnInterface, SaysSoAtStart) {
    // The capture has to exist before Start, which is when the error is logged.
    engine::LogCapture log;
    Joystick stick;
    stick.Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The Joystick is not placed inside a canvas"));
}

TEST_F(FixedStickTest, IdleItIsDimmedAndSwitchedOffItLetsGoAndTakesNoFinger) {
    stick->background->alpha = 0.8f;
    stick->Start();
    EXPECT_FLOAT_EQ(stick->initialBackgroundAlpha, 0.8f);
    // At rest the disc has half its own brightness, 0.8 x 0.5. The starting value is remembered so
    // that a press can bring it back.
    EXPECT_FLOAT_EQ(stick->background->alpha, 0.4f);
    Down({30, 0});
    EXPECT_FLOAT_EQ(stick->background->alpha, 0.8f);
    stick->SetIdleAlphaRatio(0.25f);  // held: stays bright
    EXPECT_FLOAT_EQ(stick->background->alpha, 0.8f);
    stick->SetInteractable(false);
    EXPECT_FALSE(stick->IsDown());
    EXPECT_EQ(stick->input, glm::vec2(0.0f));
    EXPECT_EQ(stick->handle->rect.anchoredPosition, glm::vec2(0.0f));
    // The finger is still on the screen, but the stick has let go of it, so its further moves must
    // not bring the input back.
    Drag({60, 0});
    EXPECT_EQ(stick->input, glm::vec2(0.0f));
    Up();
    Down({60, 0});
    EXPECT_FALSE(stick->IsDown());
    stick->SetInteractable(true);
    Down({60, 0});
    EXPECT_TRUE(stick->IsDown());
    Up();
    // The ratio set while the stick was held takes effect now: 0.8 x 0.25 = 0.2.
    EXPECT_FLOAT_EQ(stick->background->alpha, 0.2f);
}

TEST_F(FloatingStickTest, TheDiscComesToTheFingerAndGoesBackToRest) {
    // A resting place away from the middle, so that going back to it can be told from going to
    // zero.
    stick->background->rect.anchoredPosition = {-150, 150};
    stick->Start();
    EXPECT_FLOAT_EQ(stick->background->alpha, 0.2f);
    Down({100, -50});
    EXPECT_EQ(stick->background->rect.anchoredPosition, glm::vec2(100, -50));
    EXPECT_EQ(stick->input, glm::vec2(0.0f));  // right at the disc's new centre
    EXPECT_FLOAT_EQ(stick->background->alpha, 1.0f);
    // Measured from where the disc is now: 150 - 100 = 50 pixels, half a radius.
    Drag({150, -50});
    EXPECT_NEAR(stick->input.x, 0.5f, 1e-4f);
    Up();
    EXPECT_EQ(stick->background->rect.anchoredPosition, glm::vec2(-150, 150));
    EXPECT_FLOAT_EQ(stick->background->alpha, 0.2f);
    EXPECT_FALSE(stick->IsDown());
}

TEST_F(FloatingStickTest, SwitchedOffItLetsGoAndGoesBackToRest) {
    stick->Start();
    Down({100, 100});
    Drag({150, 100});
    // Switching off in the middle of a drag has to do all that a release does, because the later
    // release finds no held finger.
    stick->SetInteractive(false);
    EXPECT_FALSE(stick->IsDown());
    EXPECT_EQ(stick->input, glm::vec2(0.0f));
    EXPECT_EQ(stick->background->rect.anchoredPosition, glm::vec2(0.0f));
    Up();
    Down({100, 100});
    EXPECT_FALSE(stick->IsDown());
}

TEST_F(FloatingStickTest, AFingerTheInterfaceLosesLetsGo) {
    stick->Start();
    Down({100, 100});
    engine::InputEvent lost;
    lost.type = engine::InputEvent::Type::FocusLost;
    // No release ever comes for this finger, so the loss of focus has to end the hold, or the
    // stick would stay pushed.
    ui.HandleEvent(lost);
    EXPECT_FALSE(stick->IsDown());
    EXPECT_FLOAT_EQ(stick->background->alpha, 0.2f);
}

TEST_F(FixedStickTest, TheMouseWorksTheStickLikeAFinger) {
    stick->Start();
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::MouseDown;
    e.position = kCentre + glm::vec2(0, -40);
    EXPECT_TRUE(ui.HandleEvent(e));
    EXPECT_TRUE(stick->IsDown());
    // The press alone gives an input, 40 / 100 up the screen, with no drag needed.
    EXPECT_NEAR(stick->input.y, 0.4f, 1e-4f);
    e.type = engine::InputEvent::Type::MouseUp;
    ui.HandleEvent(e);
    EXPECT_FALSE(stick->IsDown());
}

}  // namespace
}  // namespace velkor::testing
