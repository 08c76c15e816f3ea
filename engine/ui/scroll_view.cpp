/*
 * Scrolls content by keeping a pixel offset and placing the content that far back from the view's
 * corner. Drags, wheel steps and reveals change the offset, then clamp it and arrange the children
 * again. The limits come from contentSize_, which ArrangeChildren measures, so they are as fresh
 * as the last arrangement.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ScrollView::ScrollView(std::string name) : Widget(std::move(name)) {
    raycastTarget = true;
    content_ = &Add<Widget>("content");
}

glm::vec2 ScrollView::MaxOffset() const { return glm::max(contentSize_ - computedRect().size(), glm::vec2(0.0f)); }

void ScrollView::Clamp() {
    offset_ = glm::clamp(offset_, glm::vec2(0.0f), MaxOffset());
    if (!horizontal) offset_.x = 0.0f;
    if (!vertical) offset_.y = 0.0f;
}

glm::vec2 ScrollView::normalizedPosition() const {
    const glm::vec2 m = MaxOffset();
    return {m.x > 0.0f ? offset_.x / m.x : 0.0f, m.y > 0.0f ? offset_.y / m.y : 0.0f};
}

void ScrollView::SetNormalizedPosition(glm::vec2 p) {
    offset_ = glm::clamp(p, glm::vec2(0.0f), glm::vec2(1.0f)) * MaxOffset();
    Clamp();
    ArrangeChildren();
}

void ScrollView::ArrangeChildren() {
    const Rect view = computedRect();
    // Placed at the view's size first, so content that fits itself to a width knows it.
    content_->Layout(view, pixelScale() * content_->localScale);
    // Read only after the layout above, since the preferred size may depend on the width just
    // given.
    const glm::vec2 preferred = content_->PreferredSize() * pixelScale();
    contentSize_ = view.size();
    if (horizontal) contentSize_.x = std::max(contentSize_.x, preferred.x);
    if (vertical) contentSize_.y = std::max(contentSize_.y, preferred.y);
    // The content may have shrunk or the view grown since the last pass, so the old offset can lie
    // past the new end.
    Clamp();
    const glm::vec2 at = view.min - offset_;
    PlaceChild(*content_, {at, at + contentSize_});
    // Other children are placed against the view without the offset, so they stay put while the
    // content moves.
    for (auto& c : children())
        if (c.get() != content_ && c->active) PlaceChild(*c, ComputeRect(view, c->rect, pixelScale()));
}

bool ScrollView::TakesDragFrom(const Widget&, glm::vec2 moved) const {
    const glm::vec2 m = MaxOffset();
    return (horizontal && m.x > 0.0f && std::abs(moved.x) >= std::abs(moved.y)) ||
           (vertical && m.y > 0.0f && std::abs(moved.y) >= std::abs(moved.x));
}

void ScrollView::OnPointerDown(const PointerEvent&) {}

void ScrollView::OnPointerDrag(const PointerEvent& e) {
    offset_ -= e.delta;
    Clamp();
    ArrangeChildren();
}

bool ScrollView::OnScroll(glm::vec2 steps) {
    const glm::vec2 before = offset_;
    // A plain wheel turns along whichever axis the view scrolls.
    glm::vec2 d = steps;
    // With -1 on y, x becomes 1 and the offset grows by one wheel step, as it would vertically.
    if (!vertical && horizontal && d.x == 0.0f) d.x = -d.y;
    offset_ -= glm::vec2(-d.x, d.y) * wheelStep * pixelScale();
    Clamp();
    ArrangeChildren();
    return offset_ != before || MaxOffset() != glm::vec2(0.0f);
}

void ScrollView::RevealRect(const Rect& r) {
    const Rect view = computedRect();
    glm::vec2 move(0.0f);
    for (int a = 0; a < 2; ++a) {
        if (r.min[a] < view.min[a]) move[a] = r.min[a] - view.min[a];
        else if (r.max[a] > view.max[a]) move[a] = std::min(r.max[a] - view.max[a], r.min[a] - view.min[a]);
    }
    if (move == glm::vec2(0.0f)) return;
    offset_ += move;
    Clamp();
    ArrangeChildren();
}

}  // namespace engine::ui
