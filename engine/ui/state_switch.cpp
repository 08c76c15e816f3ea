/*
 * Keeps one chosen segment and slides a highlight to it. Pointer, navigation and submit each work
 * out an index and hand it to SetIndex. There index_ changes at once while shown_ follows through
 * a tween, so listeners and label colours are ahead of the moving highlight.
 */
#include "engine/ui/state_switch.h"

#include "engine/ui/painter.h"
#include "engine/ui/ui_tween.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void StateSwitch::SetIndex(int i, bool notify) {
    // Without labels the upper bound below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (labels_.empty()) return;
    i = std::clamp(i, 0, count() - 1);
    if (i == index_) return;
    index_ = i;
    if (TweenManager* t = tweens(); t && laidOut()) {
        // A slide still running would go on writing shown_ against the new one.
        t->Kill(tweenTarget(1));
        t->Float(
            tweenTarget(1), shown_, static_cast<float>(i), 0.15f, [this](float v) { shown_ = v; },
            UiTween(Ease::OutQuad));
    } else {
        // Before the first layout there is nothing to slide from on screen, so the highlight
        // jumps.
        shown_ = static_cast<float>(i);
    }
    if (notify) onValueChanged.Invoke(i);
}

bool StateSwitch::OnNavigate(NavDirection d) {
    if (d != NavDirection::Left && d != NavDirection::Right) return false;
    const int next = index_ + (d == NavDirection::Right ? 1 : -1);
    // At an end the direction is free to move the focus on.
    if (next < 0 || next >= count()) return false;
    SetIndex(next);
    return true;
}

void StateSwitch::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!InteractableInHierarchy() || labels_.empty()) return;
    const Rect r = computedRect();
    const float share = r.size().x > 0.0f ? (e.position.x - r.min.x) / r.size().x : 0.0f;
    // With three segments over 300 pixels, 150 pixels in gives 0.5 * 3 = 1.5, so index 1. The
    // right edge gives 3, which SetIndex limits to 2.
    SetIndex(static_cast<int>(std::floor(share * static_cast<float>(count()))));
}

void StateSwitch::OnSubmit() {
    if (!InteractableInHierarchy() || labels_.empty()) return;
    Punch(-0.08f, 0.25f, 4);
    // Wraps round, unlike OnNavigate: with three labels, 2 goes to 0.
    SetIndex((index_ + 1) % count());
}

void StateSwitch::Draw(Painter& painter) const {
    if (labels_.empty()) return;
    const Rect r = computedRect();
    const float s = pixelScale().x;
    const float radius = cornerRadius * s;
    painter.RoundedRect(r, radius, 0.0f, Shown(track), {});
    const float w = r.size().x / static_cast<float>(count());
    const float inset = 3.0f * s;
    // shown_ is fractional during a slide: 0.5 lies halfway between the first two segments.
    const float x = r.min.x + w * shown_;
    painter.RoundedRect({{x + inset, r.min.y + inset}, {x + w - inset, r.max.y - inset}}, radius - inset, 0.0f, Shown(selected), {});
    TextStyle ts{style::kText, HAlign::Center, VAlign::Middle};
    for (int i = 0; i < count(); ++i) {
        ts.color = i == index_ ? style::kText : style::kTextSecondary;
        const Rect cell{{r.min.x + w * static_cast<float>(i) + inset, r.min.y}, {r.min.x + w * static_cast<float>(i + 1) - inset, r.max.y}};
        painter.Label(cell, labels_[static_cast<std::size_t>(i)], fontSize * s, i == index_, ts);
    }
}

}  // namespace engine::ui
