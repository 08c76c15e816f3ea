/*
 * Brings the managers up one by one behind a loading cover, forwards frame updates to them, and
 * takes them down in reverse when the start-up object is destroyed. Awake starts the work on the
 * surviving instance; the initialized flag then opens Update and tells subscribers whether they
 * are called at once or queued. Scene loads reuse the cover: it is shown first, the load runs from
 * its callback, and the scene-change event hides it again.
 */
#include "core/startup/bootstrap.h"

#include "core/analytics/analytics.h"
#include "core/startup/device_settings.h"
#include "engine/log/log.h"
#include "engine/loop/application.h"

#include <fmt/format.h>

#include <algorithm>

namespace Velkor {
namespace {

constexpr float kSceneFadeSeconds = 0.25f;
constexpr float kStartUpFadeOutSeconds = 0.5f;

// A function-local static is built on first use, so the table can be filled even from another
// file's static initialisers.
std::vector<ManagerEntry>& Table() {
    static std::vector<ManagerEntry> table;
    return table;
}

const Velkor::GameSettings& DefaultGameSettings() {
    static const Velkor::GameSettings defaults;
    return defaults;
}

}  // namespace

// Call this before Awake and not while initialisation is running: InitializeAsync walks the table
// by reference across its awaits.
void Bootstrap::SetManagerTable(std::vector<ManagerEntry> table) { Table() = std::move(table); }
const std::vector<ManagerEntry>& Bootstrap::ManagerTable() { return Table(); }

Bootstrap::Bootstrap(LoadingUI* ui, std::shared_ptr<const Velkor::GameSettings> settings)
    : loadingUI(ui), gameSettings(std::move(settings)) {}

bool Bootstrap::Initialized() { return InstanceExists() && Instance()->initialized; }

// Works before the start-up object exists or when it has no settings, by falling back to one
// shared default object.
const Velkor::GameSettings& Bootstrap::GameSettings() {
    if (auto* b = Instance(); b && b->gameSettings) return *b->gameSettings;
    return DefaultGameSettings();
}

// Once initialisation is done the handler runs before this returns, and the result is 0, which
// UnsubscribeOnInitialized ignores. Otherwise the handler waits for the single Invoke in
// InitializeAsync.
engine::Event<Bootstrap*, bool>::Token Bootstrap::SubscribeOnInitialized(InitializedHandler handler) {
    if (Initialized()) {
        handler(Instance(), true);
        return 0;
    }
    return onInitialized_.Find()->Subscribe(std::move(handler));
}

void Bootstrap::UnsubscribeOnInitialized(engine::Event<Bootstrap*, bool>::Token token) {
    if (auto* event = onInitialized_.Find(); token && event) event->Unsubscribe(token);
}

void Bootstrap::Awake() {
    PersistentSingleton<Bootstrap>::Awake();
    // A duplicate stops here, before it can touch the cover or start a second initialisation.
    if (!IsSurvivor()) return;
    if (loadingUI) loadingUI->ShowCover([](bool) {}, 0.0f);
    Analytics::LogFunnel("funnel_first_open");
    initialization_ = InitializeAsync();
}

engine::Task<bool> Bootstrap::InitializeAsync() {
    // Strictly in table order, each manager finishing before the next is created, so an entry may
    // depend on those above it. The first failure ends start-up with the cover still up and
    // initialized still false.
    for (const auto& entry : ManagerTable()) {
        const bool ok = co_await InitializeManagerAsync(entry);
        if (!ok) {
            if (loadingUI) loadingUI->SetStatusName("Initialization failed!!");
            co_return false;
        }
    }
    // Set before Invoke, so a handler that subscribes another one gets it called at once instead
    // of queued in a list that is about to be cleared.
    initialized = true;
    if (loadingUI) loadingUI->SetStatusName("Initialization done.");
    auto& onInitialized = *onInitialized_.Find();
    onInitialized.Invoke(this, initialized);
    onInitialized.Clear();
    if (loadingUI) loadingUI->HideCover(kStartUpFadeOutSeconds);
    // Subscribed only now, so scene changes during start-up don't lift the cover. The Ref lets the
    // handler skip a destroyed object.
    sceneChangedToken_ = engine::Application::Current().scenes().activeSceneChanged.Subscribe(
        [ref = engine::Ref<Bootstrap>(this)](engine::Scene, engine::Scene) {
            if (ref) ref->HideLoadingUI();
        });
    co_return true;
}

engine::Task<bool> Bootstrap::InitializeManagerAsync(const ManagerEntry& entry) {
    std::string failure;
    try {
        IBaseManager* manager = entry.create(gameObject());
        auto name = manager->GetInitializingDisplayName();
        // Without a display name the number of managers already up is shown, so the first one
        // reads "Initializing...(0)".
        if (loadingUI)
            loadingUI->SetStatusName(name ? *name : fmt::format("Initializing...({0})", managers.size()));
        const bool ok = co_await manager->InitializeAsync(this);
        // Only managers that succeeded are kept, so Update and Terminate see no half-started ones.
        if (ok) managers.push_back(manager);
        co_return ok;
    } catch (const std::exception& e) {
        // Only the message is built here; logging and analytics follow after the handler. A
        // manager that merely returns false skips both.
        failure = fmt::format("[Bootstrap:InitializeManagerAsync] {0} initialization failed. {1}", entry.typeName, e.what());
    }
    engine::Log::Error(failure);
    Analytics::LogEvent("event_game_error", "message", failure);
    co_return false;
}

void Bootstrap::Update() {
    // Runs once, on the first frame, whether or not the managers are ready.
    if (!deviceSettingsApplied_) {
        deviceSettingsApplied_ = true;
        ApplyStoredDeviceSettings();
    }
    if (!initialized) return;
    for (IBaseManager* manager : managers) manager->UpdateFromBootstrap();
}

void Bootstrap::ApplyStoredDeviceSettings() { DeviceSettings::InitSettings(); }

void Bootstrap::OnDestroy() {
    // Read before the base OnDestroy, so the answer can't depend on what that call changes.
    const bool survivor = IsSurvivor();
    PersistentSingleton<Bootstrap>::OnDestroy();
    if (!survivor) return;
    // The token is unset if start-up never finished, and the application may already be gone at
    // shutdown.
    if (sceneChangedToken_ && engine::Application::HasCurrent())
        engine::Application::Current().scenes().activeSceneChanged.Unsubscribe(sceneChangedToken_);
    auto termination = Terminate();
    // The callback holds its own copy of the task to read the error from. Nothing awaits this
    // task, so an exception would otherwise go unreported.
    termination.OnCompleted([termination] {
        if (auto error = termination.Error()) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                engine::Log::Error("[Bootstrap:OnDestroy] {0}", e.what());
            }
        }
    });
}

engine::Task<bool> Bootstrap::Terminate() {
    // The list moves into a local, and past the next two lines the loop uses only locals, so it
    // doesn't rely on members while it waits.
    auto toTerminate = std::move(managers);
    managers.clear();
    initialized = false;
    // Last up, first down: managers started as A, B, C end as C, B, A, so each can still use those
    // it was built on.
    std::reverse(toTerminate.begin(), toTerminate.end());
    bool succeeded = true;
    for (IBaseManager* manager : toTerminate) {
        // Starts as false so that an exception counts as failure. The loop goes on regardless,
        // giving every manager its turn.
        bool ok = false;
        try {
            ok = co_await manager->Terminate();
        } catch (const std::exception& e) {
            engine::Log::Error("[Bootstrap:Terminate] {0}", e.what());
        }
        succeeded = succeeded && ok;
    }
    co_return succeeded;
}

void Bootstrap::ShowLoadingUI(const std::string& message, std::function<void(bool)> callback) {
    // With no cover to wait for, the callback runs at once, so LoadScene still works without a
    // loading UI.
    if (!loadingUI) {
        if (callback) callback(true);
        return;
    }
    loadingUI->SetStatusName(message);
    loadingUI->ShowCover(std::move(callback), kSceneFadeSeconds);
}

void Bootstrap::HideLoadingUI() {
    if (loadingUI) loadingUI->HideCover(kSceneFadeSeconds);
}

namespace {
// Covers the screen, then loads the scene (by index or by name) with its extra information.
template <typename Scene>
void LoadSceneBehindCover(Bootstrap& bootstrap, const Scene& scene, const std::string& extraInfo) {
    engine::Log::Info("[Bootstrap:LoadScene] trying to load {0}, {1}.", scene, extraInfo);
    // The callback may run after this function has returned, so it holds copies of the scene and
    // the extra information, and a Ref in place of the reference.
    bootstrap.ShowLoadingUI("Loading...", [ref = engine::Ref<Bootstrap>(&bootstrap), scene, extraInfo](bool) {
        if (!ref) return;
        // Stored before the load starts, so the new scene can find it.
        ref->SetLoadSceneExtraInfo(extraInfo);
        engine::Application::Current().scenes().LoadScene(scene);
    });
}
}  // namespace

void Bootstrap::LoadScene(int sceneIndex, const std::string& extraInfo) {
    LoadSceneBehindCover(*this, sceneIndex, extraInfo);
}

void Bootstrap::LoadScene(const std::string& sceneName, const std::string& extraInfo) {
    LoadSceneBehindCover(*this, sceneName, extraInfo);
}

}  // namespace Velkor
