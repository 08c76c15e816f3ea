/*
 * Tracks hover and press from pointer events and derives the control's state from them. Update
 * notices a change of state and restarts the colour blend that Shown reads, so colours ease only
 * while Update runs. The press animation is separate: tweens on localScale, started by pointer
 * down and up.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/ui_tween.h"

#include <algorithm>

namespace engine::ui {
namespace {
constexpr float kColourSeconds = 0.1f;

glm::vec4 Colour(const Look& look, Selectable::State s) {
    switch (s) {
        case Selectable::State::Hover: return look.hover;
        case Selectable::State::Pressed: return look.pressed;
        case Selectable::State::Disabled: return look.disabled;
        default: return look.normal;
    }
}
}  // namespace

Selectable::State Selectable::state() const {
    if (!InteractableInHierarchy()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Hover;
    return State::Normal;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    pressed_ = true;
    if (TweenManager* t = tweens(); t && pressFeedback_) {
        t->Kill(tweenTarget());
        t->Kill(tweenTarget(2));
        // Starting from the scale shown now avoids a jump when a press interrupts the spring back
        // from the last one.
        const glm::vec2 from = localScale;
        t->Float(
            tweenTarget(), 0.0f, 1.0f, 0.08f, [this, from](float k) { localScale = glm::mix(from, glm::vec2(0.95f), k); },
            UiTween(Ease::OutQuad));
    }
}

void Selectable::OnPointerUp(const PointerEvent&, bool inside) {
    pressed_ = false;
    if (TweenManager* t = tweens(); t && pressFeedback_) {
        t->Kill(tweenTarget());
        const glm::vec2 from = localScale;
        t->Float(
            tweenTarget(), 0.0f, 1.0f, 0.2f, [this, from](float k) { localScale = glm::mix(from, glm::vec2(1.0f), k); },
            UiTween(Ease::OutBack));
    }
    // Checked again because the control may have been disabled while held; a release outside does
    // nothing more.
    if (inside && InteractableInHierarchy()) Activate();
}

// Ends the press without activating, and restores the scale at once instead of easing it.
void Selectable::OnPointerCancel() {
    pressed_ = false;
    if (TweenManager* t = tweens()) t->Kill(tweenTarget());
    localScale = glm::vec2(1.0f);
}

void Selectable::OnSubmit() {
    if (!InteractableInHierarchy()) return;
    Punch(-0.08f, 0.25f, 4);
    Activate();
}

void Selectable::Update(float dt) {
    const State now = state();
    if (now != shownState_) {
        // A change midway starts from the nearer colour: at blend 0.7 that is the state being
        // shown, at 0.3 still the one before it.
        fromState_ = blend_ >= 0.5f ? shownState_ : fromState_;
        shownState_ = now;
        blend_ = 0.0f;
    }
    blend_ = std::min(1.0f, blend_ + dt / kColourSeconds);
}

glm::vec4 Selectable::Shown(const Look& look) const {
    // Disabled shows at once: a control must not look usable for a moment after it stopped being.
    if (shownState_ == State::Disabled || state() == State::Disabled) return look.disabled;
    return glm::mix(Colour(look, fromState_), Colour(look, shownState_), blend_);
}

}  // namespace engine::ui
