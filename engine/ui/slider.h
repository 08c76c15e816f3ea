#pragma once

#include "engine/ui/selectable.h"
#include "engine/util/event.h"

namespace engine::ui {

// A value between min and max on a horizontal track, dragged by its handle or stepped with
// left and right while in focus. Not interactable and without a handle it is a progress bar.
class Slider : public Selectable {
public:
    explicit Slider(std::string name = {}) : Selectable(std::move(name)) { pressFeedback_ = false; }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool showHandle = true;
    float step = 0.0f;  // per left/right; 0: a tenth of the range (1 for whole numbers)

    float value() const { return value_; }
    float normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f; }
    void SetValue(float v, bool notify = true);
    Event<float> onValueChanged;

    Look trackLook{style::kTrack, style::kTrack, style::kTrack, style::kDisabled};
    Look fillLook{style::kPrimary, style::kPrimaryLight, style::kPrimary, style::kTextSecondary};
    glm::vec4 handleColor = style::kText;

    bool IsSelectable() const override { return interactable; }
    bool KeepsDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    bool OnNavigate(NavDirection d) override;
    float FocusRadius() const override { return 0.5f * rect.sizeDelta.y; }
    void Draw(Painter& painter) const override;

private:
    void SetFromPointer(glm::vec2 p);
    Rect Track() const;
    float value_ = 0.0f;
};

}  // namespace engine::ui
