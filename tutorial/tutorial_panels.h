#pragma once

#include "core/types/input_type.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/tutorial_step.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <string>

namespace engine::ui {
class Button;
class Text;
class Widget;
}  // namespace engine::ui

namespace Velkor {

// A step's instruction panel. Its fade and flags are kept here too, so the steps run the same with
// no interface at all.
struct StepPanel {
    engine::ui::Widget* widget = nullptr;
    engine::ui::Button* button = nullptr;  // the step's own button, where it has one
    engine::ui::Text* titleText = nullptr;
    std::string title;  // kept without an interface too
    float alpha = 0.0f;
    bool interactable = false;
    bool blocksPointer = false;

    void SetUsable(bool on);
    void SetTitle(const std::string& text);
    // Fades to `to` over `seconds` of real time (at once for 0).
    void FadeTo(float to, float seconds);
};

using StepMap = std::map<TutorialStep, StepPanel>;

// What a step's panel says, naming the controls of the input type in use.
struct StepText {
    std::string title;
    std::string body;
    std::string button;  // empty: the step moves on by itself
};
StepText TutorialStepText(TutorialStep step, InputType inputType);

// Every step's panel, hidden, under `parent` (none: entries without widgets, for a headless run).
// A panel's button calls `onButton` with its step.
StepMap MakeTutorialPanels(engine::ui::Widget* parent, InputType inputType, const std::function<void(TutorialStep)>& onButton);

// The top of a screen `size` reference pixels big in the tutorial: the skip button in the top bar
// beside the bolt counter where the bar has room for it, else under the counter with the step
// panels moved down below it. Either way it is far from the sticks and the panels' buttons, so a
// thumb on a stick never lands on it.
struct TutorialTop {
    engine::ui::RectTransform skip;
    float panelTop = 0.0f;  // the step panels' distance from the top
};
TutorialTop TutorialTopFor(glm::vec2 size);
void PlaceTutorialPanels(StepMap& map, float top);

}  // namespace Velkor
