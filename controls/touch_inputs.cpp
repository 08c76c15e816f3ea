/*
 * Three components read the on-screen sticks each frame and report to the input manager. Move and
 * capture work only while the sticks are the input type; the skill component has no such check and
 * also draws its gauge. Capture and skill each remember whether they were down, so a release is
 * sent once.
 */
#include "controls/touch_inputs.h"

#include "controls/input_manager.h"
#include "controls/joystick.h"
#include "controls/pilot_traits.h"
#include "engine/time/time.h"
#include "engine/ui/icons.h"
#include "engine/ui/image.h"
#include "engine/ui/style.h"
#include "engine/ui/text.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

bool Sticks(const InputManager* m) { return m && m->CurrentInputType() == InputType::VirtualJoystick; }

}  // namespace

void TouchInputMove::Start() {
    if (!gameManager) gameManager = GameManagerView::Instance();
}

void TouchInputMove::Update() {
    if (Sticks(inputManager) && joystick) inputManager->OnMoveDirection(inputManager->FromScreen(joystick->Direction()));
}

void TouchInputCapture::Start() {
    if (!gameManager) gameManager = GameManagerView::Instance();
}

void TouchInputCapture::Update() {
    if (!Sticks(inputManager)) return;
    const PlayerView* pilot = inputManager->userPilot();
    const bool ok = pilot && pilot->CanCapture();
    // Being allowed to capture is part of the condition, so a pilot that loses that right while
    // the stick is held gets the same release as a lifted finger.
    if (joystick && joystick->IsDown() && ok) {
        if (!wasDown) {
            inputManager->OnCapture(true);
            wasDown = true;
        }
        inputManager->OnShootDirection(inputManager->FromScreen(joystick->Direction()));
    } else if (wasDown) {
        inputManager->OnCapture(false);
        wasDown = false;
    }
}

void TouchInputSkill::Start() {
    if (!gameManager) gameManager = GameManagerView::Instance();
}

void TouchInputSkill::Update() {
    if (!inputManager) return;
    if (joystick && joystick->IsDown()) {
        inputManager->OnSkill(true, inputManager->FromScreen(joystick->originalInput));
        wasDown = true;
    } else if (wasDown) {
        inputManager->OnSkill(false, joystick ? inputManager->FromScreen(joystick->originalInput) : glm::vec2(0.0f));
        wasDown = false;
    }
    // The gauge goes first because it updates the ready flag and the glow, which the flash then
    // overrides for as long as it lasts.
    ShowGauge();
    AnswerRefusedPress();
}

void TouchInputSkill::AnswerRefusedPress() {
    auto* glow = dynamic_cast<engine::ui::Image*>(activeEffectObject);
    if (!joystick || !glow) return;
    // The resting colour is taken only while no flash runs; otherwise the warning tint would be
    // saved as the colour to go back to.
    if (notReadyLeft_ <= 0.0f) glowColor_ = glow->color;
    // The stick counts refused presses, and a count different from the last one seen starts the
    // flash, or restarts it at full length.
    if (joystick->refusedPresses != refusedSeen_) {
        refusedSeen_ = joystick->refusedPresses;
        notReadyLeft_ = kNotReadySeconds;
    }
    if (notReadyLeft_ <= 0.0f) return;
    notReadyLeft_ = std::max(0.0f, notReadyLeft_ - engine::time().unscaledDeltaTime);
    const bool flashing = notReadyLeft_ > 0.0f;
    glow->active = flashing || ready;
    // The opacity fades with the time left: 0.175 of the 0.35 seconds gives 0.1 + 0.55 * 0.5 =
    // 0.375. The frame that reaches zero puts the saved colour back.
    glow->color = flashing ? glm::vec4(glm::vec3(engine::ui::style::kWarning), 0.1f + 0.55f * notReadyLeft_ / kNotReadySeconds) : glowColor_;
}

void TouchInputSkill::ShowGauge() {
    const PlayerView* pilot = inputManager->userPilot();
    if (!pilot) return;
    // Clamped so the ring and the text stay between 0 and 100%: 45 of 60 gives 0.75 and "75%".
    fill = pilot->maxSkillGauge > 0.0f ? std::clamp(pilot->skillGauge / pilot->maxSkillGauge, 0.0f, 1.0f) : 1.0f;
    ratioText = fmt::format("{0}%", static_cast<int>(std::lround(fill * 100.0f)));
    if (gaugeImage) gaugeImage->fillAmount = fill;
    if (gaugeRatioText) gaugeRatioText->SetText(ratioText);
    const bool on = pilot->CanUseSkill();
    // The stick's own state is what gets compared, so the icon, opacity, text size and glow below
    // are touched only when readiness changes.
    const bool shown = joystick ? joystick->IsInteractable() : ready;
    if (on == shown) return;
    ready = on;
    if (joystick) joystick->SetInteractable(on);
    const auto settings = PilotSkillSettings(*pilot);
    if (activeSkillIcon) {
        const std::string& named = settings ? (on ? settings->activeIcon : settings->deactiveIcon) : std::string();
        activeSkillIcon->SetText(named.empty() ? std::string(on ? engine::ui::icons::kBolt : engine::ui::icons::kLock) : named);
    }
    if (joystick) joystick->SetIdleAlphaRatio(on ? 1.0f : 0.5f);
    if (gaugeRatioText) gaugeRatioText->fontSize = on ? readyTextSize : chargingTextSize;
    if (activeEffectObject) activeEffectObject->active = on;
}

}  // namespace Velkor
