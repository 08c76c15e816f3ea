#pragma once

#include "scenes/startup/scene_dressing.h"

namespace Velkor {

// The dressing of a program that shows the game: the start-up screens, the menus' screens, and a
// match's view, HUD and controls wherever the application has a presentation to draw on.
SceneDressing ShownGameDressing();

}  // namespace Velkor
