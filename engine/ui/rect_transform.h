#pragma once

#include <glm/glm.hpp>

namespace engine::ui {

// A rectangle in pixels from the top-left corner of the window, y down.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return 0.5f * (min + max); }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    bool Overlaps(const Rect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
    Rect Intersect(const Rect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    Rect Expanded(float by) const { return {min - by, max + by}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Distances in from each side.
struct Insets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    friend bool operator==(const Insets&, const Insets&) = default;
};

// Where a widget sits in its parent. The anchors are shares of the parent (0,0 its top-left, 1,1
// its bottom-right); when they differ the widget stretches between them. The pivot is the
// widget's own share that `anchoredPosition` places, measured from the pivot's point between the
// anchors. Positions and sizes are reference pixels: the screen's scale turns them into pixels.
struct RectTransform {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};  // the size past the anchors' span

    // A fixed size at one anchor point, placed by the same share of itself (a top-right anchor
    // with a position of (-32, 32) sits 32 in from that corner).
    static RectTransform At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, anchor, anchor, position, size}; }
    // Filling the parent less `insets`.
    static RectTransform Stretch(Insets insets = {}) {
        RectTransform t{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        t.sizeDelta = {-(insets.left + insets.right), -(insets.top + insets.bottom)};
        t.anchoredPosition = {0.5f * (insets.left - insets.right), 0.5f * (insets.top - insets.bottom)};
        return t;
    }
};

// The widget's rectangle in pixels inside `parent`, with `scale` pixels per reference pixel.
Rect ComputeRect(const Rect& parent, const RectTransform& t, glm::vec2 scale);
// `r` scaled about its pivot point.
Rect ScaleAbout(const Rect& r, glm::vec2 pivot, glm::vec2 scale);

// The screen's pixels per reference pixel: the window's shorter side over the reference
// resolution's, so one layout serves portrait and landscape windows of any size alike.
inline float ScreenScale(glm::vec2 window, glm::vec2 reference) {
    const float ref = glm::min(reference.x, reference.y);
    return ref > 0.0f ? glm::min(window.x, window.y) / ref : 1.0f;
}

}  // namespace engine::ui
