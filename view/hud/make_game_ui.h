#pragma once

#include "core/types/game_enums.h"
#include "core/types/input_type.h"

namespace engine::ui {
class UiLayer;
class Widget;
}  // namespace engine::ui

namespace Velkor {

class GameManagerView;
class GameUI;

// Builds the whole HUD of a match of `mode` into the layer's widget and hands it to the match view
// (its `gameUI`): the GameUI with the mode's panel enabled and the others off, the bolt spawner,
// the camera toggle bound to the view's camera. `controllers` are the on-screen sticks, shown only
// for the virtual joystick, and `skillHint` the skill's key and charge for every other input. With
// no interface (headless) the same objects keep their state alone.
GameUI* MakeGameUI(engine::ui::UiLayer& layer, GameManagerView& game, GameMode mode, InputType input = InputType::Mouse,
                   engine::ui::Widget* controllers = nullptr, engine::ui::Widget* skillHint = nullptr);

}  // namespace Velkor
