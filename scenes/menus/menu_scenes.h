#pragma once

#include "engine/scene/scene_manager.h"

namespace Velkor {

// The scenes between matches: the main menu ("NewMainMenu"), the trophy road ("TrophyRoad") and
// the character screen ("New_Upgrade"). The title ("Title") is registered first, on its own.
void RegisterMenuScenes(engine::SceneManager& scenes);

void BuildTitleScene();
void BuildMainMenuScene();
void BuildTrophyRoadScene();
void BuildUpgradeScene();

}  // namespace Velkor
