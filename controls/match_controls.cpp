#include "controls/match_controls.h"

#include "controls/input_manager.h"
#include "controls/input_manager_view.h"
#include "controls/joystick.h"
#include "controls/keyboard_input.h"
#include "controls/mouse_input.h"
#include "controls/pad_input.h"
#include "controls/skill_hint_feed.h"
#include "controls/touch_inputs.h"
#include "engine/scene/game_object.h"
#include "engine/ui/icons.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "view/hud/skill_hint.h"
#include "view/look/palette.h"
#include "view/match/game_manager_view.h"

#include <memory>

namespace Velkor {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::Widget;

// Reference pixels at 720 on the shorter side. The move stick's touch area and the right-hand
// column fill a portrait phone's width exactly; in landscape they leave the middle of the screen
// to the arena. The right-hand column is the shoot stick's area with the skill stick's stacked on
// top, so no touch is ever claimed by two sticks.
constexpr glm::vec2 kTouchArea{360.0f, 440.0f};
constexpr float kShootAreaHeight = 280.0f;
constexpr float kSkillAreaHeight = 200.0f;
constexpr float kMargin = 32.0f;
constexpr float kStick = 220.0f;
constexpr float kKnob = 96.0f;
constexpr float kSkillStick = 150.0f;
constexpr float kSkillKnob = 70.0f;
constexpr float kGaugeRing = 14.0f;

// A floating stick's touch area in a bottom corner (`side` -1 left, +1 right), its disc resting
// near that corner.
FloatingJoystick& AddFloatingStick(Widget& parent, const char* name, float side, glm::vec2 area) {
    auto& stick = parent.Add<FloatingJoystick>(name);
    const glm::vec2 corner(side < 0.0f ? 0.0f : 1.0f, 1.0f);
    stick.rect = RectTransform::At(corner, {0.0f, 0.0f}, area);
    stick.background->rect.sizeDelta = glm::vec2(kStick);
    stick.handle->rect.sizeDelta = glm::vec2(kKnob);
    const float rest = kMargin + kStick * 0.5f;
    stick.background->rect.anchoredPosition = {side * (area.x * 0.5f - rest), area.y * 0.5f - rest};
    return stick;
}

FixedJoystick& AddSkillStick(Widget& parent, TouchInputSkill& skill) {
    auto& stick = parent.Add<FixedJoystick>("SkillJoystick");
    // The band above the shoot stick's area, across the whole column: the disc in its middle sits
    // above and a little to the left of the shoot stick's resting place.
    const glm::vec2 area(kTouchArea.x, kSkillAreaHeight);
    stick.rect = RectTransform::At({1.0f, 1.0f}, {-area.x * 0.5f, -kShootAreaHeight - area.y * 0.5f}, area);
    stick.rect.pivot = {0.5f, 0.5f};
    stick.background->rect.sizeDelta = glm::vec2(kSkillStick);
    stick.handle->rect.sizeDelta = glm::vec2(kSkillKnob);
    // A dark knob, so the gauge's white text over it reads.
    stick.handle->color = Palette::Hex(0x2C3E55, 0.95f);

    // Behind the disc, so the charge shows as a ring around it.
    auto disc = stick.background->Detach();
    auto& glow = stick.Add<Image>("ActiveEffect");
    glow.rect = RectTransform::At({0.5f, 0.5f}, {0, 0}, glm::vec2(kSkillStick + 4.0f * kGaugeRing));
    glow.cornerRadius = 1000.0f;
    glow.color = Palette::Hex(0xFFD54A, 0.25f);
    glow.raycastTarget = false;
    glow.active = false;
    auto& gauge = stick.Add<Image>("Gauge");
    gauge.rect = RectTransform::At({0.5f, 0.5f}, {0, 0}, glm::vec2(kSkillStick + 2.0f * kGaugeRing));
    gauge.cornerRadius = 1000.0f;
    gauge.color = Palette::Hex(0x56CCF2, 0.9f);
    gauge.fill = Image::Fill::Radial;
    gauge.fillAmount = 0.0f;
    gauge.raycastTarget = false;
    // Hides the gauge's middle, so it reads as a ring through the see-through disc.
    auto& hole = stick.Add<Image>("GaugeHole");
    hole.rect = RectTransform::At({0.5f, 0.5f}, {0, 0}, glm::vec2(kSkillStick));
    hole.cornerRadius = 1000.0f;
    hole.color = Palette::Hex(0x14202E, 0.92f);
    hole.raycastTarget = false;
    stick.AddChild(std::move(disc));

    auto& icon = stick.Add<Text>("Icon", engine::ui::icons::kLock);
    icon.rect = RectTransform::At({0.5f, 0.5f}, {0.0f, -26.0f}, {80.0f, 36.0f});
    icon.fontSize = 28.0f;
    icon.style.hAlign = engine::ui::HAlign::Center;
    auto& ratio = stick.Add<Text>("Ratio", "0%");
    // Inside the disc: "100%" at the ready size still fits between the ring's edges.
    ratio.rect = RectTransform::At({0.5f, 0.5f}, {0.0f, 20.0f}, {kSkillStick - 24.0f, 52.0f});
    skill.readyTextSize = 36.0f;
    skill.chargingTextSize = 28.0f;
    ratio.fontSize = skill.chargingTextSize;
    ratio.bold = true;
    ratio.style.hAlign = engine::ui::HAlign::Center;
    for (Widget* w : {static_cast<Widget*>(&icon), static_cast<Widget*>(&ratio)}) w->blocksPointer = false;

    skill.gaugeImage = &gauge;
    skill.gaugeRatioText = &ratio;
    skill.activeSkillIcon = &icon;
    skill.activeEffectObject = &glow;
    return stick;
}

}  // namespace

MatchControls MakeMatchControls(GameManagerView& match, InputType inputType, engine::ui::Widget* uiParent) {
    MatchControls out;
    auto* object = engine::GameObject::Create("InputManager", &match.gameObject());
    object->SetActive(false);
    auto* manager = object->AddComponent<InputManager>();
    manager->preferedInputType = inputType;
    manager->isDesktop = true;
    manager->gameManager = &match;
    manager->inputManagerView = InputManagerView::Create(object);

    auto* move = object->AddComponent<TouchInputMove>();
    auto* capture = object->AddComponent<TouchInputCapture>();
    auto* skill = object->AddComponent<TouchInputSkill>();
    move->inputManager = capture->inputManager = skill->inputManager = manager;
    move->gameManager = capture->gameManager = skill->gameManager = &match;
    auto* mouse = object->AddComponent<MouseInput>();
    mouse->inputManager = manager;
    mouse->gameManager = &match;
    auto* keys = object->AddComponent<KeyboardInput>();
    keys->inputManager = manager;
    keys->gameManager = &match;
    object->AddComponent<PadInput>()->inputManager = manager;

    if (uiParent) {
        auto& controllers = uiParent->Add<Widget>("Controllers");
        controllers.rect = RectTransform::Stretch();
        // Shown for the sticks only; the HUD switches it with the match's phases.
        controllers.active = inputType == InputType::VirtualJoystick;
        auto& moveStick = AddFloatingStick(controllers, "MoveJoystick", -1.0f, kTouchArea);
        auto& shootStick = AddFloatingStick(controllers, "ShootJoystick", 1.0f, {kTouchArea.x, kShootAreaHeight});
        auto& skillStick = AddSkillStick(controllers, *skill);
        for (Joystick* j : {static_cast<Joystick*>(&moveStick), static_cast<Joystick*>(&shootStick), static_cast<Joystick*>(&skillStick)})
            j->Start();
        // Off until the gauge first says the skill is ready, so its look and its state start as one.
        skillStick.SetInteractable(false);
        manager->moveJoystickUI = move->joystick = &moveStick;
        manager->shootJoystickUI = capture->joystick = &shootStick;
        manager->skillJoystickUI = skill->joystick = &skillStick;
        out.controllers = &controllers;
        auto& hint = SkillHint::Create(*uiParent);
        hint.active = inputType != InputType::VirtualJoystick;
        auto* feed = object->AddComponent<SkillHintFeed>();
        feed->inputManager = manager;
        feed->hint = &hint;
        out.skillHint = &hint;
    }
    object->SetActive(true);
    out.inputManager = manager;
    return out;
}

}  // namespace Velkor
