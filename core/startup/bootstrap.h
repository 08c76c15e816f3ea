#pragma once

#include "core/settings/game_settings.h"
#include "core/startup/base_manager.h"
#include "core/startup/loading_ui.h"
#include "core/startup/singleton.h"
#include "engine/scene/scene_manager.h"
#include "engine/task/task.h"
#include "engine/util/event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velkor {

// One entry of the start-up table: a manager type and how to add it to the start-up object.
struct ManagerEntry {
    std::string typeName;
    std::function<IBaseManager*(engine::GameObject&)> create;

    template <typename T>
    static ManagerEntry Of() {
        return {T::kTypeName, [](engine::GameObject& go) -> IBaseManager* { return go.AddComponent<T>(); }};
    }
};

// The start-up object every scene holds. The first one survives all scene changes; it shows the
// loading cover, creates the managers one after another (each fully initialised before the next),
// announces the end of start-up, drives the managers' per-frame hook, loads scenes behind the cover
// and tears the managers down in reverse order when it is destroyed.
class Bootstrap : public PersistentSingleton<Bootstrap> {
public:
    using InitializedHandler = std::function<void(Bootstrap* sender, bool initialized)>;

    // The managers every start-up creates, in order. The game installs its table before the first
    // scene is built; tests install their own.
    static void SetManagerTable(std::vector<ManagerEntry> table);
    static const std::vector<ManagerEntry>& ManagerTable();

    // Set by the scene before the object comes to life (AddComponent runs Awake at once, so scene
    // builders pass them to the constructor).
    Bootstrap(LoadingUI* loadingUI, std::shared_ptr<const Velkor::GameSettings> gameSettings);

    LoadingUI* loadingUI = nullptr;
    std::shared_ptr<const Velkor::GameSettings> gameSettings;
    bool initialized = false;
    std::vector<IBaseManager*> managers;

    static bool Initialized();
    static const Velkor::GameSettings& GameSettings();
    const std::string& LoadSceneExtraInfo() const { return loadSceneExtraInfo_; }
    void SetLoadSceneExtraInfo(std::string info) { loadSceneExtraInfo_ = std::move(info); }

    // Subscribing after start-up succeeded calls the handler at once with (instance, true) and does
    // not keep it (the returned token is 0); before, it is called once when the last manager is ready.
    static engine::Event<Bootstrap*, bool>::Token SubscribeOnInitialized(InitializedHandler handler);
    static void UnsubscribeOnInitialized(engine::Event<Bootstrap*, bool>::Token token);

    void LoadScene(int sceneIndex, const std::string& extraInfo = "");
    void LoadScene(const std::string& sceneName, const std::string& extraInfo = "");
    void ShowLoadingUI(const std::string& message, std::function<void(bool)> callback);
    void HideLoadingUI();

    engine::Task<bool> InitializeAsync();
    engine::Task<bool> Terminate();

    // The running start-up sequence (valid once the object came to life as the survivor).
    const engine::Task<bool>& initialization() const { return initialization_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Task<bool> InitializeManagerAsync(const ManagerEntry& entry);
    void ApplyStoredDeviceSettings();

    std::string loadSceneExtraInfo_;
    bool deviceSettingsApplied_ = false;
    engine::Task<bool> initialization_;
    engine::Event<engine::Scene, engine::Scene>::Token sceneChangedToken_ = 0;
    // Per application, like the instance it announces.
    static inline engine::AppLocal<engine::Event<Bootstrap*, bool>> onInitialized_;
};

}  // namespace Velkor
