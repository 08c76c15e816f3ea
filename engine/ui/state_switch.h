#pragma once

#include "engine/ui/selectable.h"
#include "engine/util/event.h"

#include <string>
#include <vector>

namespace engine::ui {

// One of a few states side by side (low, medium, high): a segment is picked by the pointer, by
// left and right while in focus, or the next one by a submit.
class StateSwitch : public Selectable {
public:
    explicit StateSwitch(std::string name = {}, std::vector<std::string> labels = {"1", "2", "3"})
        : Selectable(std::move(name)), labels_(std::move(labels)) {}

    int index() const { return index_; }
    int count() const { return static_cast<int>(labels_.size()); }
    void SetIndex(int i, bool notify = true);
    Event<int> onValueChanged;

    float fontSize = style::kLabel;
    Look track{style::kTrack, style::kTrack, style::kTrack, style::kDisabled};
    Look selected{style::kPrimary, glm::vec4(glm::mix(glm::vec3(style::kPrimary), glm::vec3(1.0f), 0.15f), 1.0f),
                  style::kPrimary, style::kTextSecondary};

    bool OnNavigate(NavDirection d) override;
    void OnPointerDown(const PointerEvent& e) override;
    void Draw(Painter& painter) const override;

protected:
    void Activate() override {}
    void OnSubmit() override;

private:
    std::vector<std::string> labels_;
    int index_ = 0;
    float shown_ = 0.0f;  // the highlight's place, eased
};

}  // namespace engine::ui
