/*
 * Feeds made-up input events to the device state, frame by frame, and checks what it reports as
 * held, pointed at or steering. Held keys, buttons, axes and the cursor carry over from one feed
 * to the next, while the event list holds just the latest frame. Controller axes arrive with y
 * down and are reported as sticks with y up. The last test checks the instance that belongs to the
 * running application.
 */
#include "controls/device_input.h"

#include "tests/support/test_app.h"

#include <gtest/gtest.h>

namespace velkor::testing {
namespace {

using engine::InputEvent;
using Velkor::DeviceInput;

InputEvent Event(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}
InputEvent KeyEvent(InputEvent::Type type, engine::Key key, bool repeat = false) {
    InputEvent e = Event(type);
    e.key = key;
    e.repeat = repeat;
    return e;
}
InputEvent AxisEvent(engine::PadAxis axis, float value) {
    InputEvent e = Event(InputEvent::Type::PadAxisMoved);
    e.padAxis = axis;
    e.value = value;
    return e;
}

// Everything held is worked out from the events, so the same frames fed again give the same state.
TEST(DeviceInputState, ReplayingTheSameFramesGivesTheSameHeldState) {
    using T = InputEvent::Type;
    InputEvent move = Event(T::MouseMove);
    move.position = {300, 200};
    InputEvent right = Event(T::MouseDown);
    right.mouseButton = engine::MouseButton::Right;
    right.position = move.position;
    InputEvent south = Event(T::PadButtonDown);
    south.padButton = engine::PadButton::South;
    // W goes down, repeats and is let go in the last frame, while D stays down, so the keys end
    // pointing right, (1, 0). The repeat must not count as a second press that outlives the
    // release. The right button is pressed at the cursor's own place, so the cursor stays at (300,
    // 200).
    const std::vector<std::vector<InputEvent>> frames = {
        {KeyEvent(T::KeyDown, engine::Key::W), move},
        {KeyEvent(T::KeyDown, engine::Key::W, true), right, AxisEvent(engine::PadAxis::LeftX, 0.5f)},
        {KeyEvent(T::KeyDown, engine::Key::D), south, AxisEvent(engine::PadAxis::RightY, -1.0f)},
        {KeyEvent(T::KeyUp, engine::Key::W)},
    };
    DeviceInput live, replayed;
    for (const auto& f : frames) live.Feed(f);
    for (const auto& f : frames) replayed.Feed(f);
    for (auto* d : {&live, &replayed}) {
        EXPECT_FALSE(d->HeldKey(engine::Key::W));
        EXPECT_TRUE(d->HeldKey(engine::Key::D));
        EXPECT_TRUE(d->HeldMouse(engine::MouseButton::Right));
        EXPECT_FALSE(d->HeldMouse(engine::MouseButton::Left));
        EXPECT_TRUE(d->HeldPad(engine::PadButton::South));
        EXPECT_FLOAT_EQ(d->PadAxis(engine::PadAxis::LeftX), 0.5f);
        EXPECT_EQ(d->cursor(), glm::vec2(300, 200));
        EXPECT_EQ(d->KeysDirection(), glm::vec2(1, 0));
        EXPECT_EQ(d->RightStick(), glm::vec2(0, 1));  // pushed up the screen
        EXPECT_EQ(d->events().size(), 1u);            // only this frame's
    }
}

TEST(DeviceInputState, LosingTheFocusLetsGoOfKeysAndButtonsAndUnpluggingOfTheController) {
    using T = InputEvent::Type;
    DeviceInput d;
    InputEvent down = Event(T::MouseDown);
    d.Feed({KeyEvent(T::KeyDown, engine::Key::Space), down, AxisEvent(engine::PadAxis::LeftY, 1.0f)});
    d.Feed({Event(T::FocusLost)});
    EXPECT_FALSE(d.HeldKey(engine::Key::Space));
    EXPECT_FALSE(d.HeldMouse(engine::MouseButton::Left));
    // The stick outlives the loss of focus, since its axis value still stands; the key and the
    // mouse button don't. Only the removal below brings it to zero.
    EXPECT_EQ(d.LeftStick(), glm::vec2(0, -1));
    d.Feed({Event(T::PadRemoved)});
    EXPECT_EQ(d.LeftStick(), glm::vec2(0));
}

TEST(DeviceInputState, SticksRestInsideTheDeadZoneAndStopAtTheirEdge) {
    struct Case {
        float x, y;
        glm::vec2 stick;
    };
    // (0.1, 0.1) is 0.14 long and counts as rest. 0.3 comes through unchanged, so the dead zone is
    // a cut-off and isn't taken away from the value. (1, -1) is 1.41 long and is shortened to 1,
    // which leaves 0.71 on each axis.
    const Case cases[] = {
        {0.1f, 0.1f, {0, 0}},
        {0.3f, 0.0f, {0.3f, 0}},
        {0.0f, 0.4f, {0, -0.4f}},
        {1.0f, -1.0f, {std::sqrt(0.5f), std::sqrt(0.5f)}},
    };
    for (const auto& c : cases) {
        DeviceInput d;
        d.Feed({AxisEvent(engine::PadAxis::LeftX, c.x), AxisEvent(engine::PadAxis::LeftY, c.y)});
        EXPECT_NEAR(d.LeftStick().x, c.stick.x, 1e-5f);
        EXPECT_NEAR(d.LeftStick().y, c.stick.y, 1e-5f);
    }
}

TEST(DeviceInputState, TheCursorSteersOnlyWhenItMovedLast) {
    using T = InputEvent::Type;
    DeviceInput d;
    // Until the mouse has moved, the cursor doesn't steer, wherever it may be.
    EXPECT_FALSE(d.CursorSteers());
    d.Feed({Event(T::MouseMove)});
    EXPECT_TRUE(d.CursorSteers());
    d.Feed({KeyEvent(T::KeyDown, engine::Key::Left)});
    EXPECT_FALSE(d.CursorSteers());
    d.Feed({Event(T::MouseMove)});
    EXPECT_FALSE(d.CursorSteers());  // a key is still held
    d.Feed({KeyEvent(T::KeyUp, engine::Key::Left)});
    // Letting go of the key doesn't hand steering back by itself; the mouse has to move again.
    EXPECT_FALSE(d.CursorSteers());
    d.Feed({Event(T::MouseMove)});
    EXPECT_TRUE(d.CursorSteers());
    // The stick is back at rest by the end of the frame, yet its push still takes steering from
    // the cursor. Looking only at the final axis value would miss it.
    d.Feed({AxisEvent(engine::PadAxis::LeftX, 0.9f), AxisEvent(engine::PadAxis::LeftX, 0.0f)});
    EXPECT_FALSE(d.CursorSteers());
}

class DeviceInputApp : public AppTest {};

TEST_F(DeviceInputApp, EachApplicationHasItsOwn) {
    ASSERT_NE(DeviceInput::Current(), nullptr);
    // Two calls must give the same object, or what is fed through one would be missing from the
    // next.
    EXPECT_EQ(DeviceInput::Current(), DeviceInput::Current());
    DeviceInput::Current()->Feed({KeyEvent(InputEvent::Type::KeyDown, engine::Key::E)});
    EXPECT_TRUE(DeviceInput::Current()->HeldKey(engine::Key::E));
}

}  // namespace
}  // namespace velkor::testing
