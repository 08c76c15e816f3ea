#pragma once

#include "core/types/game_enums.h"

#include <functional>
#include <string_view>

namespace engine {
class GameObject;
}

namespace Velkor {

class LoadingUI;

// What a program that shows the game adds to the scenes the runtime builds: the screens that live
// with the start-up object, each menu scene's screen and a match's view. A headless program adds
// nothing, and its scenes are the game alone. Each application has its own.
struct SceneDressing {
    std::function<void(engine::GameObject& bootstrapObject, LoadingUI* loadingUI)> startUpScreens;
    std::function<void(std::string_view scene)> menuScreen;
    std::function<void(GameMode mode)> matchView;
};

// The current application's; empty when nothing is shown.
const SceneDressing& CurrentSceneDressing();
void SetSceneDressing(SceneDressing dressing);

}  // namespace Velkor
