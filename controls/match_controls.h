#pragma once

#include "core/types/input_type.h"

namespace engine::ui {
class Widget;
}

namespace Velkor {

class GameManagerView;
class InputManager;

struct MatchControls {
    InputManager* inputManager = nullptr;
    // The on-screen sticks' widget, for the HUD to show or hide; none without an interface.
    engine::ui::Widget* controllers = nullptr;
    // The skill's icon, charge and key where no sticks are drawn; none without an interface.
    engine::ui::Widget* skillHint = nullptr;
};

// The person's controls in a match scene, under the match view's object: the input manager with
// its guides, every input source, and (given an interface widget) the three sticks laid out for
// phones. `inputType` is the type in force on this device.
MatchControls MakeMatchControls(GameManagerView& match, InputType inputType, engine::ui::Widget* uiParent);

}  // namespace Velkor
