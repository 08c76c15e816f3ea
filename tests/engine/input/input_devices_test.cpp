// Device events go through SDL's real queue (offscreen video driver: no display needed).
#include "engine/input/input_devices.h"

#include "tests/support/offscreen_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using Type = engine::InputEvent::Type;

// Opens a 320 by 200 offscreen window, then the devices that read its events. The devices are
// declared after the window, so they are destroyed before it.
class InputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = velkor::testing::OpenOffscreenWindow(320, 200, error);
        ASSERT_NE(window, nullptr) << error;
        devices = std::make_unique<engine::InputDevices>();
        devices->Poll(1.0f, {320, 200});  // whatever the window's opening queued
    }
    // Takes the event by value because SDL_PushEvent wants a pointer it may write to. A result of
    // 1 means queued; 0 would mean that a filter dropped it.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    // The default scale of 2 agrees with the drawable size given, 640 by 400, twice the window.
    std::vector<engine::InputEvent> Poll(float scale = 2.0f) { return devices->Poll(scale, {640, 400}); }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::InputDevices> devices;
};

TEST_F(InputDevicesTest, KeysMapToTheGamesNamesAndTheSnapshotFollows) {
    struct Case {
        SDL_Keycode sdl;
        engine::Key key;
    };
    // Escape and the Android back key both give Escape, and the keypad's Enter gives Enter. The
    // letter z has no name of its own and becomes Other, which is why the raw SDL code is checked
    // as well.
    for (const Case c : {Case{SDLK_w, engine::Key::W}, Case{SDLK_UP, engine::Key::Up}, Case{SDLK_SPACE, engine::Key::Space},
                         Case{SDLK_e, engine::Key::E}, Case{SDLK_ESCAPE, engine::Key::Escape},
                         Case{SDLK_AC_BACK, engine::Key::Escape}, Case{SDLK_KP_ENTER, engine::Key::Enter},
                         Case{SDLK_z, engine::Key::Other}}) {
        SCOPED_TRACE(c.sdl);
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = c.sdl;
        Push(down);
        auto events = Poll();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, Type::KeyDown);
        EXPECT_EQ(events[0].key, c.key);
        EXPECT_EQ(events[0].rawKey, c.sdl);
        EXPECT_TRUE(devices->snapshot().HeldKey(c.key));
        // Copying the press keeps the same key code, so the release matches it.
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        Push(up);
        // The snapshot changes when events are polled, so this call is needed even though its
        // result is dropped.
        Poll();
        EXPECT_FALSE(devices->snapshot().HeldKey(c.key));
    }
}

TEST_F(InputDevicesTest, PointerAndTouchArriveInDrawablePixelsAndTouchesAreNotAlsoClicks) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;
    move.motion.xrel = 3;
    Push(move);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.x = 100;
    click.button.y = 50;
    Push(click);
    SDL_Event fromTouch = click;
    fromTouch.button.which = SDL_TOUCH_MOUSEID;  // the click SDL makes from a touch
    Push(fromTouch);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    Push(finger);

    const auto events = Poll(2.0f);
    // Four events went in and three come out, because the click that SDL derived from a touch is
    // dropped. The finger event already reports that touch.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, Type::MouseMove);
    EXPECT_EQ(events[0].position, glm::vec2(200, 100));  // high-DPI: twice the window units
    EXPECT_EQ(events[0].delta, glm::vec2(6, 0));
    EXPECT_EQ(events[1].type, Type::MouseDown);
    EXPECT_EQ(events[1].mouseButton, engine::MouseButton::Right);
    EXPECT_TRUE(devices->snapshot().HeldMouse(engine::MouseButton::Right));
    EXPECT_EQ(events[2].type, Type::TouchDown);
    EXPECT_EQ(events[2].finger, 7);
    // SDL gives touch positions from 0 to 1, so they are multiplied by the drawable size: 0.25 of
    // 640 is 160 and 0.5 of 400 is 200. The scale of 2 is not applied again.
    EXPECT_EQ(events[2].position, glm::vec2(160, 200));  // a share of the drawable
}

// Expects a machine with no game controller attached. The axis event is still delivered, but with
// no pad number.
TEST_F(InputDevicesTest, WithNoControllerAxesAreIgnoredAndNothingRumbles) {
    EXPECT_EQ(devices->PadCount(), 0);
    EXPECT_FALSE(devices->Rumble(0.5f, 0.5f, 0.2f));
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The lowest value of SDL's signed 16-bit axis range, which must come out as exactly -1.
    axis.caxis.value = -32768;
    Push(axis);
    const auto events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].pad, -1);  // from no pad we know
    EXPECT_FLOAT_EQ(events[0].value, -1.0f);
}

}  // namespace
