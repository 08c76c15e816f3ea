/*
 * Drives the match controls with made-up touch, mouse, key and controller events and checks what
 * they send for the ship. Events pass through the interface first, then the input device, and one
 * frame later the results are read from the arbiter's record of directions, captures and skill
 * targets. Moving and aiming share the record of directions, so tests clear it between steps and
 * set the player state to tell the two apart. Make has to run before events are sent, since it
 * builds the controls and lays out the sticks whose rectangles give the touch positions. State
 * carries over between frames: a key, finger or axis stays as it was until another event changes
 * it.
 */
#include "controls/match_controls.h"

#include "controls/device_input.h"
#include "controls/input_manager_view.h"
#include "controls/joystick.h"
#include "controls/keyboard_input.h"
#include "controls/touch_inputs.h"
#include "engine/io/preferences.h"
#include "engine/render/render_device.h"
#include "engine/scene_render/camera_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "tests/controls/controls_fixture.h"
#include "view/camera/camera_follow.h"
#include "view/camera/portrait_turn.h"
#include "view/hud/skill_hint.h"

#include <gtest/gtest.h>

namespace velkor::testing {
namespace {

using engine::InputEvent;
using Velkor::InputType;
using Velkor::PlayerEffectId;
using Velkor::PlayerState;

// The finger id ties a press to its later moves and release, so a test can hold two sticks at
// once, as with finger 2 on the shoot stick and finger 1 on the move stick.
InputEvent Pointer(InputEvent::Type type, glm::vec2 at, std::int64_t finger) {
    InputEvent e;
    e.type = type;
    e.position = at;
    e.finger = finger;
    return e;
}
InputEvent KeyEvent(InputEvent::Type type, engine::Key key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}
InputEvent Mouse(InputEvent::Type type, glm::vec2 at, engine::MouseButton button = engine::MouseButton::Left) {
    InputEvent e;
    e.type = type;
    e.position = at;
    e.mouseButton = button;
    return e;
}
// Pad and Axis both use pad 0, so buttons and sticks in a test belong to the same controller.
InputEvent Pad(engine::PadButton button, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::PadButtonDown : InputEvent::Type::PadButtonUp;
    e.padButton = button;
    e.pad = 0;
    return e;
}
// The value is the raw one, where a negative Y means pushed up: LeftY at -0.8 is expected to fly
// the ship at +0.8.
InputEvent Axis(engine::PadAxis axis, float value) {
    InputEvent e;
    e.type = InputEvent::Type::PadAxisMoved;
    e.padAxis = axis;
    e.value = value;
    e.pad = 0;
    return e;
}

// The controls as a match scene makes them, on an interface of 1280x720 (one pixel a reference
// pixel), with the person's ship at the arena's centre carrying an EMP.
class MatchControlsTest : public ControlsTest {
protected:
    // The order matters: the interface is made current before the controls are built, and it is
    // laid out before the first frame so that the sticks have rectangles to press.
    void Make(InputType type, bool withInterface = true) {
        if (withInterface) {
            engine::ui::SetCurrentUi(&ui);
            // Send offers each event to the interface first, and a key it took for navigation
            // would never reach the controls.
            ui.keyboardNavigation = false;
        }
        // An area skill that finds its own target: a tap is expected to land on the nearest enemy,
        // while a drag aims by hand.
        GiveSkill(Area(true));
        controls = Velkor::MakeMatchControls(*host, type, withInterface ? &ui.safeArea() : nullptr);
        ui.Layout();
        Frames(1);
        // Drops whatever the first frame sent, so tests can compare the whole record with an exact
        // list.
        arbiter->Clear();
    }
    // This body runs before the member ui is destroyed, so the global pointer is cleared while it
    // still points at a live object.
    ~MatchControlsTest() override { engine::ui::SetCurrentUi(nullptr); }

    // Each event goes to the interface first; what it leaves reaches the controls, then a frame runs.
    void Send(std::vector<InputEvent> events) {
        std::vector<InputEvent> rest;
        for (const auto& e : events)
            if (!ui.HandleEvent(e)) rest.push_back(e);
        // Runs even when nothing is left over, so Send({}) simply advances one frame. Events in
        // one call share a frame; a press and release that need separate frames take two calls.
        Velkor::DeviceInput::Current()->Feed(rest);
        Frames(1);
    }
    // Gives the window pixel at which a world point is seen, so a test can put the cursor over it.
    // It assumes the 1280x720 screen.
    glm::vec2 PixelOf(glm::vec3 world) const {
        auto* camera = host->cameraObject->GetComponent<engine::CameraComponent>();
        const glm::vec3 v = camera->WorldToViewportPoint(world, 1280.0f / 720.0f);
        // Viewport y grows upwards and pixel y downwards, hence the flip: a viewport point of
        // (0.5, 0.75) becomes pixel (640, 180).
        return {v.x * 1280.0f, (1.0f - v.y) * 720.0f};
    }
    // Leaves out the zero directions that mean stop, so an empty result says the ship was never
    // told to fly. Tests that care about the stop read directions() instead.
    std::vector<glm::vec2> Moving() const {
        std::vector<glm::vec2> out;
        for (glm::vec2 d : arbiter->directions())
            if (d != glm::vec2(0.0f)) out.push_back(d);
        return out;
    }
    // These three accessors dereference without a check, so they need a Make with an interface;
    // headless, the stick pointers stay null.
    Velkor::FloatingJoystick& moveStick() { return *controls.inputManager->moveJoystickUI; }
    Velkor::FloatingJoystick& shootStick() { return *controls.inputManager->shootJoystickUI; }
    Velkor::FixedJoystick& skillStick() { return *controls.inputManager->skillJoystickUI; }
    glm::vec2 Centre(const Velkor::Joystick& stick) const { return stick.computedRect().center(); }

    engine::NullRenderDevice device;
    // Members are destroyed in reverse order, so the controls go before the interface and the
    // interface before the device it was given.
    engine::ui::UiRoot ui{device};
    Velkor::MatchControls controls;
};

TEST_F(MatchControlsTest, HeadlessTheControlsStillSteerWithNoSticks) {
    Make(InputType::VirtualJoystick, false);
    EXPECT_EQ(controls.controllers, nullptr);
    ASSERT_NE(controls.inputManager, nullptr);
    EXPECT_EQ(controls.inputManager->CurrentInputType(), InputType::VirtualJoystick);
    EXPECT_EQ(controls.inputManager->moveJoystickUI, nullptr);
    // Keys are read even though the input type is the virtual joystick, so a scene without an
    // interface can still be steered.
    Send({KeyEvent(InputEvent::Type::KeyDown, engine::Key::W)});
    EXPECT_EQ(Moving(), (std::vector<glm::vec2>{{0.0f, 1.0f}}));
}

TEST_F(MatchControlsTest, TheSticksAreShownOnlyForTheirInputType) {
    Make(InputType::Mouse);
    ASSERT_NE(controls.controllers, nullptr);
    // The sticks are built for the mouse too, only left inactive, so the pointer above is not
    // null.
    EXPECT_FALSE(controls.controllers->active);
    EXPECT_EQ(controls.inputManager->CurrentInputType(), InputType::Mouse);
}

TEST_F(MatchControlsTest, TheSticksSitInTheCornersForThumbs) {
    Make(InputType::VirtualJoystick);
    ASSERT_NE(controls.controllers, nullptr);
    EXPECT_TRUE(controls.controllers->active);
    // The screen's middle is at (640, 360) and y grows downwards, so the checks put the move stick
    // in the lower left quarter and the shoot stick in the lower right.
    const auto move = moveStick().background->computedRect();
    const auto shoot = shootStick().background->computedRect();
    const auto skill = skillStick().background->computedRect();
    EXPECT_LT(move.max.x, 640.0f);
    EXPECT_GT(move.min.y, 360.0f);
    EXPECT_GT(shoot.min.x, 640.0f);
    EXPECT_GT(shoot.min.y, 360.0f);
    EXPECT_LT(skill.center().x, shoot.center().x);  // above and to the left of the shoot stick
    EXPECT_LT(skill.center().y, shoot.center().y);
    // The skill stick's gauge ring keeps clear of the shoot stick's disc.
    EXPECT_GT(glm::distance(skill.center(), shoot.center()), skill.size().x * 0.5f + 14.0f + shoot.size().x * 0.5f);
}

// Every touch belongs to one stick: no two touch areas share a pixel, and each stays on the screen,
// on phones and desktops held either way.
TEST_F(MatchControlsTest, NoTwoSticksClaimTheSameTouchAtAnySize) {
    Make(InputType::VirtualJoystick);
    const glm::vec2 sizes[] = {{720, 1280}, {1080, 1920}, {1280, 720}, {1920, 1080}, {2340, 1080}};
    for (const glm::vec2 size : sizes) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        ui.SetScreen(size);
        // The rectangles are read before any frame runs at the new size, so the layout has to be
        // redone by hand here.
        ui.Layout();
        const Velkor::Joystick* sticks[] = {&moveStick(), &shootStick(), &skillStick()};
        const engine::ui::Rect screen{{0.0f, 0.0f}, size};
        for (std::size_t i = 0; i < std::size(sticks); ++i) {
            const auto area = sticks[i]->computedRect();
            // Cutting the area to the screen gives back the same rectangle only when no part of it
            // sticks out.
            EXPECT_EQ(screen.Intersect(area), area) << sticks[i]->name();
            // The disc at rest lies inside its own area.
            const auto disc = sticks[i]->background->computedRect();
            EXPECT_EQ(area.Intersect(disc), disc) << sticks[i]->name();
            // Starting at i + 1 compares each pair once and never a stick with itself: three
            // sticks make three pairs.
            for (std::size_t j = i + 1; j < std::size(sticks); ++j)
                EXPECT_FALSE(area.Overlaps(sticks[j]->computedRect())) << sticks[i]->name() << " and " << sticks[j]->name();
        }
        // A press in the middle of each area reaches that stick and only it.
        for (const Velkor::Joystick* stick : sticks) {
            Send({Pointer(InputEvent::Type::TouchDown, stick->computedRect().center(), 1)});
            // On the skill stick's turn neither comparison matches, so both the move and the shoot
            // stick must stay up.
            EXPECT_EQ(moveStick().IsDown(), stick == &moveStick());
            EXPECT_EQ(shootStick().IsDown(), stick == &shootStick());
            // Lifts the finger before the next stick is tried; otherwise the same finger would
            // still be holding this one.
            Send({Pointer(InputEvent::Type::TouchUp, stick->computedRect().center(), 1)});
        }
    }
}

TEST_F(MatchControlsTest, TheMoveStickSteersTheShip) {
    Make(InputType::VirtualJoystick);
    // Pressed off centre on purpose, because the push is measured from where the finger lands.
    // Measured from the area's centre, the 30 pixels down would show up as a sideways y, and the
    // check for y = 0 would fail.
    const glm::vec2 at = Centre(moveStick()) + glm::vec2(20, 30);
    Send({Pointer(InputEvent::Type::TouchDown, at, 1)});
    // A full push is 110 pixels, so 55 to the right gives 55 / 110 = 0.5.
    Send({Pointer(InputEvent::Type::TouchMove, at + glm::vec2(55, 0), 1)});  // a quarter of the disc across
    ASSERT_FALSE(Moving().empty());
    EXPECT_NEAR(Moving().back().x, 0.5f, 1e-4f);
    EXPECT_NEAR(Moving().back().y, 0.0f, 1e-4f);
    EXPECT_EQ(arbiter->sent.back().uid, "me");
    Send({Pointer(InputEvent::Type::TouchUp, at, 1)});
    // Letting go has to send a zero direction as the last word, or the ship would keep its last
    // heading.
    EXPECT_EQ(arbiter->directions().back(), glm::vec2(0.0f));
}

TEST_F(MatchControlsTest, HoldingTheBallTheMoveStickSendsNothingAndTheShootStickAims) {
    Make(InputType::VirtualJoystick);
    const glm::vec2 shootAt = Centre(shootStick());
    Send({Pointer(InputEvent::Type::TouchDown, shootAt, 2)});
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{true}));
    // From here the ship holds the ball, so directions in the record are aims and no longer
    // flight.
    SetState(me, PlayerState::Shooting);
    arbiter->Clear();
    const glm::vec2 moveAt = Centre(moveStick());
    Send({Pointer(InputEvent::Type::TouchDown, moveAt, 1)});
    // A full push up, which would send (0, 1) if the move stick still steered.
    Send({Pointer(InputEvent::Type::TouchMove, moveAt + glm::vec2(0, -110), 1)});
    // What is sent is the held shoot stick's aim, locked on the nearest enemy (+x).
    ASSERT_FALSE(arbiter->directions().empty());
    for (glm::vec2 d : arbiter->directions()) EXPECT_EQ(d, glm::vec2(1.0f, 0.0f));
    arbiter->Clear();
    Send({Pointer(InputEvent::Type::TouchMove, shootAt + glm::vec2(-110, 0), 2)});
    ASSERT_FALSE(arbiter->directions().empty());
    EXPECT_NEAR(arbiter->directions().back().x, -1.0f, 1e-4f);
    Send({Pointer(InputEvent::Type::TouchUp, shootAt, 2)});
    // The earlier true was cleared from the record, so only the release is left.
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{false}));
}

// Holding the shoot stick through a stun: it lets go the moment capturing stops being allowed, and
// presses again once it is allowed again.
TEST_F(MatchControlsTest, TheHeldShootStickReleasesOnceWhenCapturingStopsAndPressesAgainAfter) {
    Make(InputType::VirtualJoystick);
    Send({Pointer(InputEvent::Type::TouchDown, Centre(shootStick()), 2)});
    // Thirty seconds outlasts the few frames run here; the later call with a duration of 0 ends
    // the stun.
    Effect("me", PlayerEffectId::Stun, 30.0f);
    // Several frames pass under the stun to show that the release is sent once and not again each
    // frame.
    for (int i = 0; i < 4; ++i) Send({});
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{true, false}));
    Effect("me", PlayerEffectId::Stun, 0.0f);
    Send({});
    // A second frame after the stun shows that the renewed press is also sent only once.
    Send({});
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{true, false, true}));
}

TEST_F(MatchControlsTest, TheSkillStickShowsTheGaugeAndWorksOnlyWhenItIsFull) {
    Make(InputType::VirtualJoystick);
    auto* skill = controls.inputManager->gameObject().GetComponent<Velkor::TouchInputSkill>();
    ASSERT_NE(skill, nullptr);
    struct Case {
        float gauge;
        bool interactable;
        float idleRatio;
        const char* text;
    };
    // Readiness goes by the raw gauge and the text by the rounded one: 99.6 reads 100% but stays
    // locked at the idle ratio of 0.5. A gauge of 150 counts as full, with its text and fill
    // capped.
    const Case cases[] = {
        {50.0f, false, 0.5f, "50%"},
        {100.0f, true, 1.0f, "100%"},
        {99.6f, false, 0.5f, "100%"},  // rounded for show, still not full
        {0.0f, false, 0.5f, "0%"},
        {150.0f, true, 1.0f, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gauge);
        me->dynamic->skillGauge = c.gauge;
        Send({});  // the view takes the record at the end of the frame
        // The controls can see the new gauge only in this second frame, after the view has taken
        // it.
        Send({});
        EXPECT_EQ(skillStick().IsInteractable(), c.interactable);
        EXPECT_FLOAT_EQ(skillStick().idleAlphaRatio, c.idleRatio);
        EXPECT_EQ(skill->gaugeRatioText->text(), c.text);
        EXPECT_FLOAT_EQ(skill->gaugeRatioText->fontSize, c.interactable ? skill->readyTextSize : skill->chargingTextSize);
        // A gauge of 50 fills half the ring, 99.6 fills 0.996 of it, and 150 would give 1.5 and is
        // held to 1.
        EXPECT_FLOAT_EQ(skill->gaugeImage->fillAmount, std::min(c.gauge / 100.0f, 1.0f));
        EXPECT_EQ(skill->activeEffectObject->active, c.interactable);
    }
}

// A press on the skill stick while it charges is answered: its ring flashes, and nothing is sent.
TEST_F(MatchControlsTest, APressOnTheChargingSkillStickFlashesItsRing) {
    Make(InputType::VirtualJoystick);
    auto* skill = controls.inputManager->gameObject().GetComponent<Velkor::TouchInputSkill>();
    me->dynamic->skillGauge = 40.0f;
    Send({});
    Send({});
    ASSERT_FALSE(skillStick().IsInteractable());
    // The effect that marks a full gauge is also the one used for the flash, so it must be off
    // before the press.
    EXPECT_FALSE(skill->activeEffectObject->active);
    Send({Pointer(InputEvent::Type::TouchDown, Centre(skillStick()), 3)});
    EXPECT_TRUE(skill->activeEffectObject->active);
    EXPECT_GT(skill->notReadyLeft(), 0.0f);
    Send({Pointer(InputEvent::Type::TouchUp, Centre(skillStick()), 3)});
    // Enough frames for the flash to run out on its own; the ring must not stay lit after a
    // refused press.
    for (int i = 0; i < 30; ++i) Send({});
    EXPECT_FALSE(skill->activeEffectObject->active);
    EXPECT_TRUE(arbiter->skills().empty());
}

TEST_F(MatchControlsTest, WithoutSticksTheHudShowsTheSkillsChargeAndItsKeyOnTheDeviceInUse) {
    Make(InputType::Mouse);
    // The hint is reached through a more general pointer; the cast gives null if something else
    // was put there.
    auto* hint = dynamic_cast<Velkor::SkillHint*>(controls.skillHint);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->active);
    using T = InputEvent::Type;
    struct Case {
        const char* what;
        float gauge;
        std::vector<InputEvent> events;
        float charge;
        bool ready;
        const char* key;
    };
    // The cases run in order and the device in use carries over: "full" sends no events, so it
    // still shows RB from the controller press before it, until the mouse moves and brings back E.
    const Case cases[] = {
        {"half charged, the keys in use", 50.0f, {KeyEvent(T::KeyDown, engine::Key::W), KeyEvent(T::KeyUp, engine::Key::W)}, 0.5f, false, "E"},
        {"a controller button: its binding", 50.0f, {Pad(engine::PadButton::West, true), Pad(engine::PadButton::West, false)}, 0.5f, false, "RB"},
        {"full", 100.0f, {}, 1.0f, true, "RB"},
        {"the mouse again: the key", 100.0f, {Mouse(T::MouseMove, {10, 10})}, 1.0f, true, "E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        me->dynamic->skillGauge = c.gauge;
        Send(c.events);
        Send({});
        EXPECT_FLOAT_EQ(hint->shown().charge, c.charge);
        EXPECT_EQ(hint->shown().ready, c.ready);
        EXPECT_EQ(hint->shown().key, c.key);
        EXPECT_FALSE(hint->shown().icon.empty());
    }
    // The last case left the mouse in use, so the hint shows the key binding, and one frame is
    // enough for the change to appear.
    ASSERT_TRUE(Velkor::ControlBindings::Current().BindKey(Velkor::ControlAction::Skill, engine::Key::F));
    Send({});
    EXPECT_EQ(hint->shown().key, "F") << "a rebound key shows at once";
}

TEST_F(MatchControlsTest, TheSkillHintIsNotShownBesideTheSticks) {
    Make(InputType::VirtualJoystick);
    ASSERT_NE(controls.skillHint, nullptr);
    EXPECT_FALSE(controls.skillHint->active);
}

TEST_F(MatchControlsTest, TheSkillStickLetsGoTheMomentTheGaugeIsNoLongerFull) {
    Make(InputType::VirtualJoystick);
    const glm::vec2 at = Centre(skillStick());
    Send({Pointer(InputEvent::Type::TouchDown, at, 3)});
    Send({Pointer(InputEvent::Type::TouchMove, at + glm::vec2(40, 0), 3)});
    ASSERT_TRUE(skillStick().IsDown());
    // The gauge drops while the finger is still down and dragged out, which on release would
    // otherwise fire a hand-aimed skill.
    me->dynamic->skillGauge = 20.0f;
    Send({});
    Send({});
    EXPECT_FALSE(skillStick().IsDown());
    // The handle has to return to the centre by itself, before the finger lifts.
    EXPECT_NEAR(skillStick().handle->rect.anchoredPosition.x, 0.0f, 1e-4f);
    Send({Pointer(InputEvent::Type::TouchUp, at, 3)});
    EXPECT_TRUE(arbiter->skills().empty());
}

TEST_F(MatchControlsTest, ATapOnTheSkillStickFiresAtTheNearestEnemy) {
    Make(InputType::VirtualJoystick);
    const glm::vec2 at = Centre(skillStick());
    Send({Pointer(InputEvent::Type::TouchDown, at, 3)});
    Send({Pointer(InputEvent::Type::TouchUp, at, 3)});
    Send({});
    ASSERT_EQ(arbiter->skills().size(), 1u);
    // The nearest enemy stands at x = 10, and an area skill sends an arena point, not a direction.
    EXPECT_NEAR(arbiter->skills()[0].x, 10.0f, 1e-3f);
}

TEST_F(MatchControlsTest, OnADesktopTheMouseWorksTheSticks) {
    Make(InputType::VirtualJoystick);
    const glm::vec2 at = Centre(moveStick());
    // Press and drag arrive in the same frame and must both count. Pixel y grows downwards, so
    // -110 is a full push up and gives y = +1.
    Send({Mouse(InputEvent::Type::MouseDown, at), Mouse(InputEvent::Type::MouseMove, at + glm::vec2(0, -110))});
    ASSERT_FALSE(Moving().empty());
    EXPECT_NEAR(Moving().back().y, 1.0f, 1e-4f);
}

TEST_F(MatchControlsTest, TheMouseFliesTowardsTheCursorAndStopsWithinAUnit) {
    Make(InputType::Mouse);
    struct Case {
        glm::vec3 cursor;
        glm::vec2 sent;
    };
    // The ship is at the origin, and the direction is the cursor's x and z scaled to length 1: (6,
    // 8) is 10 long and gives (0.6, 0.8). The last point is about 0.78 away, inside one unit, so
    // the ship is told to stop.
    const Case cases[] = {
        {{20, 0, 0}, {1, 0}},
        {{0, 0, -12}, {0, -1}},
        {{6, 0, 8}, {0.6f, 0.8f}},
        {{0.5f, 0, 0.6f}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cursor.x << "," << c.cursor.z);
        arbiter->Clear();
        Send({Mouse(InputEvent::Type::MouseMove, PixelOf(c.cursor))});
        ASSERT_EQ(arbiter->directions().size(), 1u);  // no aim: the ship holds no ball
        // The tolerance is wider than for keys because the point goes to a pixel and back to the
        // world.
        EXPECT_NEAR(arbiter->directions()[0].x, c.sent.x, 2e-3f);
        EXPECT_NEAR(arbiter->directions()[0].y, c.sent.y, 2e-3f);
    }
}

TEST_F(MatchControlsTest, HoldingTheBallTheCursorAimsAndTheButtonShoots) {
    Make(InputType::Mouse);
    Send({Mouse(InputEvent::Type::MouseMove, PixelOf({0, 0, 15})), Mouse(InputEvent::Type::MouseDown, PixelOf({0, 0, 15}))});
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{true}));
    SetState(me, PlayerState::Shooting);
    // Clears the capture as well as the directions, so the check after the button is let go sees
    // only the false.
    arbiter->Clear();
    Send({Mouse(InputEvent::Type::MouseMove, PixelOf({-15, 0, 0}))});
    ASSERT_EQ(arbiter->directions().size(), 1u);  // the aim; moving is off while shooting
    EXPECT_NEAR(arbiter->directions()[0].x, -1.0f, 2e-3f);
    Send({Mouse(InputEvent::Type::MouseUp, PixelOf({-15, 0, 0}))});
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{false}));
}

TEST_F(MatchControlsTest, KeysFlyAUnitDirectionAndStopWhenLetGo) {
    Make(InputType::Mouse);
    struct Case {
        std::vector<InputEvent> events;
        glm::vec2 sent;
    };
    using T = InputEvent::Type;
    using engine::Key;
    // The share of each axis on a diagonal: 0.5 + 0.5 = 1, so two keys fly no faster than one.
    const float d = std::sqrt(0.5f);
    // Each case builds on the keys still held from the ones before, so their order matters. After
    // W, adding D gives the diagonal; with D, Down and A held, left and right cancel and only down
    // is left.
    const Case cases[] = {
        {{KeyEvent(T::KeyDown, Key::W)}, {0, 1}},
        {{KeyEvent(T::KeyDown, Key::D)}, {d, d}},
        {{KeyEvent(T::KeyUp, Key::W), KeyEvent(T::KeyDown, Key::Down)}, {d, -d}},
        {{KeyEvent(T::KeyDown, Key::A)}, {0, -1}},  // left and right cancel
        {{KeyEvent(T::KeyUp, Key::D), KeyEvent(T::KeyUp, Key::Down)}, {-1, 0}},
        {{KeyEvent(T::KeyUp, Key::A)}, {0, 0}},  // let go: stop, once
        {{}, {-2, -2}},                          // and then silence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sent.x << "," << c.sent.y);
        arbiter->Clear();
        Send(c.events);
        // The -2 marks a case where nothing may be sent. No real direction reaches that far, so it
        // cannot be mistaken for one.
        if (c.sent.x == -2.0f) {
            EXPECT_TRUE(arbiter->directions().empty());
            continue;
        }
        ASSERT_EQ(arbiter->directions().size(), 1u);
        EXPECT_NEAR(arbiter->directions()[0].x, c.sent.x, 1e-5f);
        EXPECT_NEAR(arbiter->directions()[0].y, c.sent.y, 1e-5f);
    }
}

// The rule: the cursor steers only once it has moved since the last movement key went down or up.
TEST_F(MatchControlsTest, AfterTheKeysTheCursorSteersOnlyOnceItMovesAgain) {
    Make(InputType::Mouse);
    using T = InputEvent::Type;
    Send({Mouse(T::MouseMove, PixelOf({20, 0, 0}))});
    EXPECT_NEAR(Moving().back().x, 1.0f, 2e-3f);
    arbiter->Clear();
    // The cursor is put at a slightly different point each time, since a move to the same pixel
    // might not count as moving.
    Send({KeyEvent(T::KeyDown, engine::Key::W), Mouse(T::MouseMove, PixelOf({20, 0, 1}))});
    Send({Mouse(T::MouseMove, PixelOf({20, 0, 2}))});  // moved while a key is held: the keys fly
    for (glm::vec2 v : arbiter->directions()) EXPECT_EQ(v, glm::vec2(0, 1));
    arbiter->Clear();
    Send({KeyEvent(T::KeyUp, engine::Key::W)});
    // The cursor rests far from the ship, yet after the key is let go only the one stop may be
    // sent in these two frames.
    Send({});
    EXPECT_EQ(arbiter->directions(), (std::vector<glm::vec2>{{0, 0}}));
    Send({Mouse(T::MouseMove, PixelOf({20, 0, 0}))});
    EXPECT_NEAR(arbiter->directions().back().x, 1.0f, 2e-3f);
}

TEST_F(MatchControlsTest, SpaceCapturesWhileHeldAndShootsWhenLetGo) {
    Make(InputType::Mouse);
    using T = InputEvent::Type;
    Send({KeyEvent(T::KeyDown, engine::Key::Space)});
    // A repeated key-down from holding the key must not send a second capture.
    Send({[] {
        auto e = KeyEvent(T::KeyDown, engine::Key::Space);
        e.repeat = true;
        return e;
    }()});
    Send({KeyEvent(T::KeyUp, engine::Key::Space)});
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{true, false}));
}

TEST_F(MatchControlsTest, TheSkillKeyTapsOrAimsAtTheCursor) {
    Make(InputType::Mouse);
    using T = InputEvent::Type;
    struct Case {
        const char* what;
        std::vector<std::vector<InputEvent>> frames;
        glm::vec3 target;
    };
    // Each case begins by bringing the cursor back here, half the skill's reach of 40 from the
    // ship, so where an earlier case left it does not matter.
    const glm::vec2 start = PixelOf({0, 0, 20});
    // Whether the cursor moves while the button is held decides the outcome. Unmoved, it is a tap
    // at the nearest enemy, not at the cursor; moved, it aims at the cursor, cut to 40 units, so
    // -60 becomes -40. The half-way case moves only from 20 to 20.5, which is already enough to
    // count as aiming.
    const Case cases[] = {
        {"E pressed and let go: a tap at the nearest enemy",
         {{Mouse(T::MouseMove, start)}, {KeyEvent(T::KeyDown, engine::Key::E)}, {KeyEvent(T::KeyUp, engine::Key::E)}},
         {10, 0, 0}},
        {"the right button, cursor moved to the farthest point",
         {{Mouse(T::MouseMove, start)},
          {Mouse(T::MouseDown, start, engine::MouseButton::Right)},
          {Mouse(T::MouseMove, PixelOf({0, 0, -40}))},
          {Mouse(T::MouseUp, PixelOf({0, 0, -40}), engine::MouseButton::Right)}},
         {0, 0, -40}},
        {"E, cursor moved beyond the farthest point",
         {{Mouse(T::MouseMove, start)},
          {KeyEvent(T::KeyDown, engine::Key::E)},
          {Mouse(T::MouseMove, PixelOf({-30, 0, 0}))},
          {Mouse(T::MouseMove, PixelOf({-60, 0, 0}))},
          {KeyEvent(T::KeyUp, engine::Key::E)}},
         {-40, 0, 0}},
        {"E, cursor half way", {{Mouse(T::MouseMove, start)}, {KeyEvent(T::KeyDown, engine::Key::E)}, {Mouse(T::MouseMove, PixelOf({0, 0, 20.5f}))}, {KeyEvent(T::KeyUp, engine::Key::E)}}, {0, 0, 20.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        arbiter->Clear();
        // One frame for each inner list, so press, move and release are seen one after the other.
        for (const auto& f : c.frames) Send(f);
        ASSERT_EQ(arbiter->skills().size(), 1u);
        EXPECT_NEAR(arbiter->skills()[0].x, c.target.x, 0.05f);
        EXPECT_NEAR(arbiter->skills()[0].z, c.target.z, 0.05f);
    }
}

TEST_F(MatchControlsTest, TheControllerFliesCapturesAndAims) {
    Make(InputType::Mouse);
    using engine::PadAxis;
    Send({Axis(PadAxis::LeftX, 0.6f), Axis(PadAxis::LeftY, -0.8f)});
    ASSERT_FALSE(Moving().empty());
    EXPECT_NEAR(Moving().back().x, 0.6f, 1e-5f);
    EXPECT_NEAR(Moving().back().y, 0.8f, 1e-5f);  // pushed up
    arbiter->Clear();
    // A stick seldom rests at exactly zero, so 0.05 has to count as let go rather than as a slow
    // drift to the right.
    Send({Axis(PadAxis::LeftX, 0.05f), Axis(PadAxis::LeftY, 0.0f)});  // back to rest: stop once
    Send({});
    EXPECT_EQ(arbiter->directions(), (std::vector<glm::vec2>{{0, 0}}));
    Send({Pad(engine::PadButton::South, true)});
    SetState(me, PlayerState::Shooting);
    arbiter->Clear();
    // No later event recentres this stick, so its -1 still holds when the skill button is pressed
    // below and sends the skill 40 units to the left.
    Send({Axis(PadAxis::RightX, -1.0f)});
    ASSERT_FALSE(arbiter->directions().empty());
    EXPECT_NEAR(arbiter->directions()[0].x, -1.0f, 1e-5f);  // the right stick aims the ball
    Send({Pad(engine::PadButton::South, false)});
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{false}));
    SetState(me, PlayerState::Idle);
    arbiter->Clear();
    // The skill, the right stick pushed to its edge: the farthest point.
    Send({Pad(engine::PadButton::RightShoulder, true)});
    Send({Pad(engine::PadButton::RightShoulder, false)});
    ASSERT_EQ(arbiter->skills().size(), 1u);
    EXPECT_NEAR(arbiter->skills()[0].x, -40.0f, 1e-3f);
}

TEST_F(MatchControlsTest, TheControlsFollowTheBindingsOnceRebound) {
    Make(InputType::Mouse);
    using T = InputEvent::Type;
    // These are the same bindings the controls read, so changes made after Make take effect
    // without building the controls again.
    auto& bindings = Velkor::ControlBindings::Current();
    ASSERT_TRUE(bindings.BindKey(Velkor::ControlAction::Capture, engine::Key::Q));
    ASSERT_TRUE(bindings.BindKey(Velkor::ControlAction::MoveUp, engine::Key::R));
    ASSERT_TRUE(bindings.BindPad(Velkor::ControlAction::Skill, engine::PadButton::North));
    ASSERT_TRUE(bindings.BindPad(Velkor::ControlAction::MoveLeft, engine::PadButton::LeftShoulder));
    // Rebinding replaces the old key instead of adding a second one, so the old keys are tried as
    // well as the new.
    Send({KeyEvent(T::KeyDown, engine::Key::Space)});
    Send({KeyEvent(T::KeyUp, engine::Key::Space)});
    EXPECT_TRUE(arbiter->captures().empty()) << "Space no longer captures";
    Send({KeyEvent(T::KeyDown, engine::Key::Q)});
    Send({KeyEvent(T::KeyUp, engine::Key::Q)});
    EXPECT_EQ(arbiter->captures(), (std::vector<bool>{true, false}));
    Send({KeyEvent(T::KeyDown, engine::Key::W)});
    EXPECT_TRUE(Moving().empty()) << "W is no longer a move key";
    Send({KeyEvent(T::KeyUp, engine::Key::W), KeyEvent(T::KeyDown, engine::Key::R)});
    ASSERT_FALSE(Moving().empty());
    EXPECT_EQ(Moving().back(), glm::vec2(0, 1));
    Send({KeyEvent(T::KeyUp, engine::Key::R)});
    // Removes the directions flown by key, so the next check can only be met by the controller's
    // shoulder button.
    arbiter->Clear();
    Send({Pad(engine::PadButton::LeftShoulder, true)});
    ASSERT_FALSE(Moving().empty());
    EXPECT_EQ(Moving().back(), glm::vec2(-1, 0));
    Send({Pad(engine::PadButton::LeftShoulder, false)});
    Send({Pad(engine::PadButton::RightShoulder, true)});
    Send({Pad(engine::PadButton::RightShoulder, false)});
    EXPECT_TRUE(arbiter->skills().empty()) << "RB no longer holds the skill";
    Send({Pad(engine::PadButton::North, true)});
    Send({Pad(engine::PadButton::North, false)});
    EXPECT_EQ(arbiter->skills().size(), 1u);
}

TEST_F(MatchControlsTest, InATurnedPortraitViewTheKeysAndSticksPushTheShipTheWayTheScreenShows) {
    Make(InputType::Mouse);
    auto* follow = host->cameraObject->GetComponent<Velkor::CameraFollow>();
    ASSERT_NE(follow, nullptr);
    follow->viewTurn = 90.0f;
    using T = InputEvent::Type;
    Send({KeyEvent(T::KeyDown, engine::Key::W)});
    ASSERT_FALSE(Moving().empty());
    // A turn of 90 degrees lays screen up along the arena's x axis. The check on up.x below keeps
    // an unturned (0, 1) from passing as the expected value.
    const glm::vec2 up = Velkor::ScreenToArena({0, 1}, 90.0f);
    EXPECT_NEAR(Moving().back().x, up.x, 1e-5f);
    EXPECT_NEAR(Moving().back().y, up.y, 1e-5f);
    EXPECT_NEAR(std::abs(up.x), 1.0f, 1e-5f) << "up the screen is along the arena's length";
    // Lets go of W first, so the direction read next comes from the controller's stick alone.
    Send({KeyEvent(T::KeyUp, engine::Key::W)});
    arbiter->Clear();
    Send({Axis(engine::PadAxis::LeftX, 1.0f)});
    ASSERT_FALSE(Moving().empty());
    const glm::vec2 right = Velkor::ScreenToArena({1, 0}, 90.0f);
    EXPECT_NEAR(Moving().back().x, right.x, 1e-5f);
    EXPECT_NEAR(Moving().back().y, right.y, 1e-5f);
}

TEST_F(MatchControlsTest, TheStoredPreferencePicksTheDesktopsInputType) {
    // With nothing stored the answer is the mouse, so the test needs shared preferences that hold
    // no other choice when it starts.
    EXPECT_EQ(Velkor::InputManager::StoredInputType(), InputType::Mouse);
    engine::Preferences::Shared().SetInt(Velkor::InputManager::kInputTypeKey, 1);
    EXPECT_EQ(Velkor::InputManager::StoredInputType(), InputType::VirtualJoystick);
    engine::Preferences::Shared().SetInt(Velkor::InputManager::kInputTypeKey, 3);
    EXPECT_EQ(Velkor::InputManager::StoredInputType(), InputType::Controller);
    // A number that stands for no input type falls back to the mouse instead of being passed on as
    // an invalid value.
    engine::Preferences::Shared().SetInt(Velkor::InputManager::kInputTypeKey, 7);
    EXPECT_EQ(Velkor::InputManager::StoredInputType(), InputType::Mouse);
    // The stored choice counts only when the first argument is true; with false the sticks are
    // used whatever was asked for here.
    EXPECT_EQ(Velkor::InputManager::ChooseInputType(false, InputType::Mouse), InputType::VirtualJoystick);
    EXPECT_EQ(Velkor::InputManager::ChooseInputType(true, InputType::Mouse), InputType::Mouse);
}

}  // namespace
}  // namespace velkor::testing
