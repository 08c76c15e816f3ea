/*
 * Builds the title and menu scenes, each starting with the bootstrap object and then adding one
 * screen. The main menu and upgrade screens get a character stage behind them, while the title and
 * trophy road stand alone. Registration only stores builders under scene names, so objects are
 * created when a builder runs.
 */
#include "scenes/menus/menu_scenes.h"

#include "scenes/startup/bootstrap_object.h"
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
    // The object stays inactive until its layer order and stage pointer are set, so the screen
    // never becomes active without its stage.
    object->SetActive(false);
    object->AddComponent<engine::ui::UiLayer>()->order = kScreenLayer;
    object->AddComponent<Screen>()->stage = stage;
    object->SetActive(true);
}
}  // namespace

void BuildTitleScene() {
    CreateBootstrapObject();
    AddLayeredObject<IntroUI>(nullptr, "TitleUI", kScreenLayer, true);
}

void BuildMainMenuScene() {
    CreateBootstrapObject();
    AddStagedScreen<NewMainMenuUI>("NewMainMenuUI");
}

void BuildTrophyRoadScene() {
    CreateBootstrapObject();
    AddLayeredObject<TrophyRoadUI>(nullptr, "TrophyRoadUI", kScreenLayer, true);
}

void BuildUpgradeScene() {
    CreateBootstrapObject();
    AddStagedScreen<UpgradeUI>("UpgradeUI");
}

void RegisterMenuScenes(engine::SceneManager& scenes) {
    scenes.RegisterScene("NewMainMenu", [] { BuildMainMenuScene(); });
    scenes.RegisterScene("TrophyRoad", [] { BuildTrophyRoadScene(); });
    scenes.RegisterScene("New_Upgrade", [] { BuildUpgradeScene(); });
}

}  // namespace Velkor
