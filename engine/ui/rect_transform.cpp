/*
 * Resolves anchors, pivot and offsets into pixel rectangles, and scales a rectangle about a point
 * inside it.
 */
#include "engine/ui/rect_transform.h"

namespace engine::ui {

Rect ComputeRect(const Rect& parent, const RectTransform& t, glm::vec2 scale) {
    const glm::vec2 span = parent.size();
    const glm::vec2 a0 = parent.min + t.anchorMin * span;
    const glm::vec2 a1 = parent.min + t.anchorMax * span;
    const glm::vec2 size = glm::max(a1 - a0 + t.sizeDelta * scale, glm::vec2(0.0f));
    // Stretched over a 200-wide parent with insets 10 and 30, the size is 160 and the pivot lands
    // at 90, giving 10 to 170.
    const glm::vec2 pivotAt = a0 + (a1 - a0) * t.pivot + t.anchoredPosition * scale;
    const glm::vec2 min = pivotAt - size * t.pivot;
    return {min, min + size};
}

Rect ScaleAbout(const Rect& r, glm::vec2 pivot, glm::vec2 scale) {
    if (scale == glm::vec2(1.0f)) return r;
    const glm::vec2 at = r.min + r.size() * pivot;
    return {at + (r.min - at) * scale, at + (r.max - at) * scale};
}

}  // namespace engine::ui
