/*
 * Turns pointer positions and left or right steps into a value and draws it as a partly filled
 * bar. Both inputs end in SetValue, which limits, rounds and stores the value before listeners
 * hear of it. Pointer mapping and drawing share Track(), so they agree on where a value lies.
 */
#include "engine/ui/slider.h"

#include "engine/ui/painter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::SetValue(float v, bool notify) {
    // std::clamp needs its lower bound first, so a range given backwards is sorted here.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    // Drag events that land on the same value raise nothing.
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(v);
}

Rect Slider::Track() const {
    const Rect r = computedRect();
    // The handle's centre travels between half a handle in from each end.
    const float inset = showHandle ? 0.5f * r.size().y : 0.0f;
    return {{r.min.x + inset, r.min.y}, {r.max.x - inset, r.max.y}};
}

void Slider::SetFromPointer(glm::vec2 p) {
    const Rect t = Track();
    // A 200 by 20 slider at x 0 has a track from 10 to 190, so p.x 55 gives 45 / 180 = 0.25. A
    // track without width gives 0, avoiding a division by zero.
    const float share = t.size().x > 0.0f ? std::clamp((p.x - t.min.x) / t.size().x, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + share * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (InteractableInHierarchy()) SetFromPointer(e.position);
}

void Slider::OnPointerDrag(const PointerEvent& e) {
    if (InteractableInHierarchy()) SetFromPointer(e.position);
}

bool Slider::OnNavigate(NavDirection d) {
    if (d != NavDirection::Left && d != NavDirection::Right) return false;
    const float by = step > 0.0f ? step : wholeNumbers ? 1.0f
                                                       : 0.1f * (maxValue - minValue);
    SetValue(value_ + (d == NavDirection::Right ? by : -by));
    // Handled even at the limit, where the value cannot change.
    return true;
}

void Slider::Draw(Painter& painter) const {
    const Rect r = computedRect();
    const float h = r.size().y;
    const float barH = showHandle ? 0.4f * h : h;
    const Rect bar{{r.min.x, r.center().y - 0.5f * barH}, {r.max.x, r.center().y + 0.5f * barH}};
    painter.RoundedRect(bar, 0.5f * barH, 0.0f, Shown(trackLook), {});
    const Rect t = Track();
    const float x = t.min.x + t.size().x * normalizedValue();
    const Rect saved = painter.clip;
    // The full bar is drawn again but cut at the value, so its left end stays round; Intersect
    // also keeps the clip already in force.
    painter.clip = painter.clip.Intersect({bar.min, {showHandle ? x : bar.min.x + bar.size().x * normalizedValue(), bar.max.y}});
    painter.RoundedRect(bar, 0.5f * barH, 0.0f, Shown(fillLook), {});
    painter.clip = saved;
    if (showHandle) {
        const float d = h;
        painter.RoundedRect({{x - 0.5f * d, r.min.y}, {x + 0.5f * d, r.max.y}}, 0.5f * d, 0.0f,
                            state() == State::Disabled ? style::kTextSecondary : handleColor, {});
    }
}

}  // namespace engine::ui
