#include "scenes/menus/menu_scenes.h"

#include "scenes/startup/bootstrap_object.h"
#include "ui/kit/layered_object.h"
#include "ui/menu/character_stage.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/title/intro_ui.h"
#include "ui/trophy/trophy_road_ui.h"
#include "ui/upgrade/upgrade_ui.h"

namespace Velkor {

namespace {
constexpr int kScreenLayer = 10;

CharacterStage* MakeStage() {
    auto* object = engine::GameObject::Create("CharacterStage");
    return object->AddComponent<CharacterStage>();
}
}  // namespace

void BuildTitleScene() {
    CreateBootstrapObject();
    AddLayeredObject<IntroUI>(nullptr, "TitleUI", kScreenLayer, true);
}

void BuildMainMenuScene() {
    CreateBootstrapObject();
    auto* stage = MakeStage();
    auto* object = engine::GameObject::Create("NewMainMenuUI");
    object->SetActive(false);
    object->AddComponent<engine::ui::UiLayer>()->order = kScreenLayer;
    object->AddComponent<NewMainMenuUI>()->stage = stage;
    object->SetActive(true);
}

void BuildTrophyRoadScene() {
    CreateBootstrapObject();
    AddLayeredObject<TrophyRoadUI>(nullptr, "TrophyRoadUI", kScreenLayer, true);
}

void BuildUpgradeScene() {
    CreateBootstrapObject();
    auto* stage = MakeStage();
    auto* object = engine::GameObject::Create("UpgradeUI");
    object->SetActive(false);
    object->AddComponent<engine::ui::UiLayer>()->order = kScreenLayer;
    object->AddComponent<UpgradeUI>()->stage = stage;
    object->SetActive(true);
}

void RegisterMenuScenes(engine::SceneManager& scenes) {
    scenes.RegisterScene("NewMainMenu", [] { BuildMainMenuScene(); });
    scenes.RegisterScene("TrophyRoad", [] { BuildTrophyRoadScene(); });
    scenes.RegisterScene("New_Upgrade", [] { BuildUpgradeScene(); });
}

}  // namespace Velkor
