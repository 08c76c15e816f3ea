/*
 * Builds the start-up object with its loading cover as a child, then lets the application's
 * dressing add its screens.
 */
#include "scenes/startup/bootstrap_object.h"

#include "core/settings/settings_loader.h"
#include "core/startup/bootstrap.h"
#include "engine/scene/game_object.h"
#include "scenes/startup/scene_dressing.h"

namespace Velkor {

engine::GameObject* CreateBootstrapObject() {
    auto* object = engine::GameObject::Create("Bootstrap");
    auto* cover = engine::GameObject::Create("LoadingUI", object);
    auto* loadingUI = cover->AddComponent<LoadingUI>();
    // Each scene's copy reads the asset; only the first copy survives and uses it.
    std::shared_ptr<const GameSettings> settings;
    // Asked before the component is added, while only an earlier scene's copy can exist; a later
    // copy gets null settings.
    if (!Bootstrap::InstanceExists()) settings = ResourceSettingsLoader<GameSettings>().LoadOrDefault();
    auto* bootstrap = object->AddComponent<Bootstrap>(loadingUI, settings);
    const auto& dress = CurrentSceneDressing().startUpScreens;
    // A copy that is not the instance gets no screens.
    if (Bootstrap::Instance() == bootstrap && dress) dress(*object, loadingUI);
    return object;
}

}  // namespace Velkor
