#pragma once

#include <string_view>

namespace Velkor {

// Puts the screen of a menu scene ("Title", "NewMainMenu", "TrophyRoad", "New_Upgrade") into the
// scene the runtime has just built with its start-up object.
void DressMenuScene(std::string_view scene);

}  // namespace Velkor
