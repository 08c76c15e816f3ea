#pragma once

#include "engine/ui/widget.h"

namespace engine::ui {

// A window onto content larger than itself: dragged, wheeled, or moved to keep the focus in
// view. What lies outside it is clipped and cannot be hit. The content's length along the
// scrolling axis is its preferred size (a layout group's sums its children).
class ScrollView : public Widget {
public:
    explicit ScrollView(std::string name = {});

    Widget& content() { return *content_; }
    // Puts a content of its own kind (a layout group) in place of the plain one.
    template <typename T, typename... Args>
    T& MakeContent(Args&&... args) {
        content_->Detach();
        T& made = Add<T>(std::forward<Args>(args)...);
        content_ = &made;
        return made;
    }
    bool horizontal = false;
    bool vertical = true;
    float wheelStep = 60.0f;  // reference pixels per wheel step

    // 0 at the start (top or left), 1 at the end, per axis.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    glm::vec2 offset() const { return offset_; }
    glm::vec2 MaxOffset() const;

    bool ClipsChildren() const override { return true; }
    bool HandlesPointer() const override { return true; }
    bool TakesDragFrom(const Widget& inner, glm::vec2 moved) const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    bool OnScroll(glm::vec2 steps) override;
    void RevealRect(const Rect& r) override;

protected:
    void ArrangeChildren() override;

private:
    void Clamp();
    Widget* content_;
    glm::vec2 offset_{0.0f};  // pixels the content is moved back by
    glm::vec2 contentSize_{0.0f};
};

}  // namespace engine::ui
