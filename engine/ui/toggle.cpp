/*
 * Keeps an on/off state and slides a knob to match. SetIsOn changes on_ at once, while knob_
 * follows by tween, or jumps before the first layout. Draw reads knob_ for both place and colour,
 * so they move together.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/painter.h"
#include "engine/ui/ui_tween.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == on_) return;
    on_ = on;
    const float from = knob_, to = on ? 1.0f : 0.0f;
    if (TweenManager* t = tweens(); t && laidOut()) {
        t->Float(
            tweenTarget(1), from, to, 0.15f, [this](float v) { knob_ = v; }, UiTween(Ease::OutQuad));
    } else {
        knob_ = to;
    }
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::Draw(Painter& painter) const {
    const Rect r = computedRect();
    const float h = r.size().y;
    const glm::vec4 off = Shown(track), lit = Shown(trackOn);
    painter.RoundedRect(r, 0.5f * h, 0.0f, glm::mix(off, lit, knob_), {});
    const float inset = 0.12f * h;
    const float d = h - 2.0f * inset;
    // At 40 by 20 the inset is 2.4 and the knob 15.2 wide, leaving 40 - 4.8 - 15.2 = 20 to travel.
    const float x = r.min.x + inset + (r.size().x - 2.0f * inset - d) * knob_;
    const glm::vec4 knob = state() == State::Disabled ? style::kTextSecondary : knobColor;
    painter.RoundedRect({{x, r.min.y + inset}, {x + d, r.min.y + inset + d}}, 0.5f * d, 0.0f, knob, {});
}

}  // namespace engine::ui
