/*
 * Gives each menu scene its screen, chosen by the scene's name; a name that matches none adds
 * nothing. Screens that show the ship get a CharacterStage made first and handed to them, the
 * others are a single layered object.
 */
#include "presentation/menus/menu_scenes.h"

#include "presentation/replay/replays_ui.h"
#include "screens/kit/layered_object.h"
#include "screens/menu/character_stage.h"
#include "screens/menu/main_menu_ui.h"
#include "screens/title/intro_ui.h"
#include "screens/trophy/trophy_road_ui.h"
#include "screens/upgrade/upgrade_ui.h"

namespace Velkor {

namespace {
constexpr int kScreenLayer = 10;

// A screen with the ship's stage drawn behind it.
template <typename Screen>
void AddStagedScreen(const char* name) {
    auto* stage = engine::GameObject::Create("CharacterStage")->AddComponent<CharacterStage>();
    auto* object = engine::GameObject::Create(name);
    // Kept inactive until the layer and `stage` are set, so the screen does not wake without them.
    // The stage object is made before this and is already active.
    object->SetActive(false);
    object->AddComponent<engine::ui::UiLayer>()->order = kScreenLayer;
    object->AddComponent<Screen>()->stage = stage;
    object->SetActive(true);
}
}  // namespace

void DressMenuScene(std::string_view scene) {
    if (scene == "Title")
        AddLayeredObject<IntroUI>(nullptr, "TitleUI", kScreenLayer, true);
    else if (scene == "NewMainMenu")
        AddStagedScreen<NewMainMenuUI>("NewMainMenuUI");
    else if (scene == "TrophyRoad")
        AddLayeredObject<TrophyRoadUI>(nullptr, "TrophyRoadUI", kScreenLayer, true);
    else if (scene == "New_Upgrade")
        AddStagedScreen<UpgradeUI>("UpgradeUI");
    else if (scene == ReplaysUI::kSceneName)
        AddLayeredObject<ReplaysUI>(nullptr, "ReplaysUI", kScreenLayer, true);
}

}  // namespace Velkor
