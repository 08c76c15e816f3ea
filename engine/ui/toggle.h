#pragma once

#include "engine/ui/selectable.h"
#include "engine/util/event.h"

namespace engine::ui {

// An on/off switch: a pill whose knob slides across.
class Toggle : public Selectable {
public:
    explicit Toggle(std::string name = {}, bool on = false) : Selectable(std::move(name)), on_(on), knob_(on ? 1.0f : 0.0f) {}

    bool isOn() const { return on_; }
    // `notify`: raise onValueChanged when the value changes.
    void SetIsOn(bool on, bool notify = true);
    Event<bool> onValueChanged;

    Look track{style::kTrack, glm::vec4(glm::vec3(style::kTrack) * 1.25f, 1.0f), style::kTrack, style::kDisabled};
    Look trackOn{style::kPrimary, glm::vec4(glm::mix(glm::vec3(style::kPrimary), glm::vec3(1.0f), 0.15f), 1.0f), style::kPrimary,
                 style::kDisabled};
    glm::vec4 knobColor = style::kText;

    float FocusRadius() const override { return 0.5f * rect.sizeDelta.y; }
    void Draw(Painter& painter) const override;

protected:
    void Activate() override { SetIsOn(!on_); }

private:
    bool on_;
    float knob_;  // 0 off to 1 on, eased
};

}  // namespace engine::ui
