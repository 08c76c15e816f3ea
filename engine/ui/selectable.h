#pragma once

#include "engine/ui/style.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// The colours of a control in each of its states.
struct Look {
    glm::vec4 normal{1.0f};
    glm::vec4 hover{1.0f};
    glm::vec4 pressed{1.0f};
    glm::vec4 disabled{1.0f};
};

// A control that the pointer presses and the focus can rest on: buttons, toggles, sliders and
// switches. It tracks its state, eases its colour between looks and gives a little press.
class Selectable : public Widget {
public:
    enum class State : std::uint8_t {
        Normal,
        Hover,
        Pressed,
        Disabled
    };

    explicit Selectable(std::string name = {}) : Widget(std::move(name)) { raycastTarget = true; }

    State state() const;
    bool IsSelectable() const override { return interactable; }
    bool HandlesPointer() const override { return true; }
    bool KeepsDrag() const override { return false; }
    void OnPointerEnter() override { hovered_ = true; }
    void OnPointerExit() override { hovered_ = false; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&, bool inside) override;
    void OnPointerCancel() override;
    void OnSubmit() override;
    void Update(float dt) override;

    float cornerRadius = style::kButtonRadius;
    float FocusRadius() const override { return cornerRadius; }

protected:
    // What a click or a submit does.
    virtual void Activate() {}
    // The colour shown now, eased towards `look`'s colour for the state.
    glm::vec4 Shown(const Look& look) const;
    bool pressFeedback_ = true;  // shrink a little while held

private:
    bool hovered_ = false;
    bool pressed_ = false;
    State shownState_ = State::Normal;
    State fromState_ = State::Normal;
    float blend_ = 1.0f;  // from fromState_ to shownState_
};

}  // namespace engine::ui
