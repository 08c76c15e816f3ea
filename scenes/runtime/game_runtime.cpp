/*
 * Brings the game up to its first scene and takes it down again. The constructor locks the data
 * directory, opens the stores and preferences, picks the cloud backend and registers the scenes.
 * Start-up then either runs in one go through RunStartUp, or in steps: BeginStartUp once, then
 * StartUpResult after each frame. If it fails, FailureReason puts together the cause from the
 * stores, the server link, the logged errors and the managers that got through.
 */
#include "scenes/runtime/game_runtime.h"

#include "ai/ai_factory.h"
#include "core/analytics/analytics.h"
#include "core/startup/bootstrap.h"
#include "engine/io/directory_lock.h"
#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "scenes/arena/arena_builder.h"
#include "scenes/runtime/next_match_context.h"
#include "scenes/runtime/shipped_assets.h"
#include "scenes/startup/bootstrap_object.h"
#include "scenes/startup/manager_table.h"
#include "scenes/startup/scene_dressing.h"
#include "services/analytics/jsonl_analytics.h"
#include "services/local_cloud/local_cloud_backend.h"
#include "services/notifications/notifications_manager.h"
#include "services/remote_cloud/cloud_choice.h"
#include "services/remote_cloud/remote_cloud_backend.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace Velkor {
namespace fs = std::filesystem;

namespace {

// Failures come back through `ec`, so that they can be reported with the directory's name. A
// directory that already exists is no error.
void EnsureDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) throw std::runtime_error("can't use the data directory " + dir.string() + ": " + (ec ? ec.message() : "not a directory"));
}

// One program at a time per data directory: two would each write their whole profile over the other's.
std::unique_ptr<engine::DirectoryLock> LockDataDirectory(const fs::path& dir) {
    EnsureDirectory(dir);
    return std::make_unique<engine::DirectoryLock>(dir);
}

}  // namespace

// Title has to be registered first, because BeginStartUp loads scene 0.
void RegisterScenes(engine::SceneManager& scenes) {
    // The first scene: the title screen (its start-up object runs the managers). The indices and
    // names are the same whether the game is shown or not; only the dressing differs.
    const auto dressedMenu = [](const char* name) {
        // Only the pointer is captured, so `name` must be a string that lives as long as the scene
        // table; the literals passed here do. The dressing is looked up at each load, not at
        // registration.
        return [name] {
            CreateBootstrapObject();
            if (const auto& dress = CurrentSceneDressing().menuScreen) dress(name);
        };
    };
    scenes.RegisterScene("Title", dressedMenu("Title"));
    RegisterMatchTemplates();
    InstallComputerPlayers();
    for (GameMode mode : {GameMode::LastManStanding, GameMode::TeamSoccer, GameMode::Tutorial, GameMode::DodgeBall,
                          GameMode::TestLab})
        scenes.RegisterScene(engine::EnumToString(mode), [mode] {
            // The context is taken when the scene loads, so one set for a single match is used up
            // here. The dressing comes after the scene it adds to has been built.
            BuildMatchScene(mode, TakeNextMatchContext(mode));
            if (const auto& dress = CurrentSceneDressing().matchView) dress(mode);
        });
    for (const char* menu : {"NewMainMenu", "TrophyRoad", "New_Upgrade", "Replays"}) scenes.RegisterScene(menu, dressedMenu(menu));
}

// The lock is taken in the initialiser list, before the body opens any file. Its member stands
// ahead of app_ and the stores, so it is also released after they are destroyed.
GameRuntime::GameRuntime(const RuntimeOptions& options)
    : paths_(engine::UserPaths::Resolve(options.dataDir)), lock_(LockDataDirectory(paths_.dataDir)) {
    engine::Application::Scope scope(app_);
    // The store is checked before anything else is written, so a refused directory stays as it was.
    cloud_ = std::make_shared<LocalCloudBackend>(CloudStoreFile());
    if (!cloud_->openError().empty()) throw std::runtime_error(cloud_->openError());
    EnsureDirectory(paths_.configDir);
    engine::Preferences::Shared().Open(paths_.configDir / "preferences.json");
    preferencesNotice_ = engine::Preferences::Shared().openNotice();
    analyticsLog_ = JsonlAnalyticsLog::Install(paths_.dataDir / "analytics.jsonl");
    if (!options.newAccountId.empty()) cloud_->SetNewAccountId(options.newAccountId);
    // With no address remoteCloud_ stays null, and that null is what later selects the embedded
    // store and lets RunUntil run without waiting.
    serverUrl_ = options.offline ? std::string() : ChosenCloudServer(options.serverUrl);
    if (!serverUrl_.empty()) {
        auto remote = std::make_shared<RemoteCloudBackend>(app_, serverUrl_, paths_.dataDir / "server_accounts.json");
        if (!remote->openError().empty()) throw std::runtime_error(remote->openError());
        remoteCloud_ = std::move(remote);
    }
    // Set only after both backends have passed their checks: a constructor that throws never runs
    // the destructor, which is what clears this default.
    ICloudBackend::SetDefault(remoteCloud_ ? remoteCloud_ : std::shared_ptr<ICloudBackend>(cloud_));
    NotificationsManager::SetDataDirectory(paths_.dataDir);
    NotificationsManager::SetDesktopNotifierMaker(options.desktopNotifier);
    SetSceneDressing(options.dressing);
    InstallManagerTable();
    RegisterScenes(app_.scenes());
}

GameRuntime::~GameRuntime() {
    engine::Application::Scope scope(app_);
    // Managers go first (they still report; the world's end first fails what waits on the
    // server), then the outlets and the store they used.
    app_.world().DestroyAll();
    if (remoteCloud_) remoteCloud_->Dispose();  // its I/O thread posts to app_
    Analytics::SetOutlets(nullptr, nullptr);
    ICloudBackend::SetDefault(nullptr);
}

// Checks the shipped assets before any scene is loaded. On false, firstStartUpError_ holds the
// reason and there is no start-up to wait for.
bool GameRuntime::BeginStartUp() {
    engine::Application::Scope scope(app_);
    // The settings ship with the program: one that does not read is a broken installation.
    if (auto broken = engine::Resources::FindUnreadable()) {
        firstStartUpError_ = "a shipped settings asset is broken: " + *broken;
        return false;
    }
    if (auto incomplete = FindIncompleteShippedAsset()) {
        firstStartUpError_ = *incomplete;
        return false;
    }
    // Capture begins before the load, so errors logged while the scene is being set up are caught
    // too.
    startUpLog_ = std::make_unique<engine::LogCapture>();
    app_.scenes().LoadSceneNow(0);
    return true;
}

std::optional<bool> GameRuntime::StartUpResult() {
    engine::Application::Scope scope(app_);
    // Only an existing Bootstrap that is still initialising gives no answer yet. With none there,
    // the code goes on to Bootstrap::Initialized().
    if (auto* bootstrap = Bootstrap::Instance(); bootstrap && !bootstrap->initialization().IsCompleted()) return std::nullopt;
    // The first error the start-up logged is why it failed (a damaged profile, a broken asset).
    if (startUpLog_) {
        for (const auto& line : startUpLog_->Lines())
            if (line.level == engine::LogLevel::Error) {
                firstStartUpError_ = line.text;
                break;
            }
        // The log is searched once, on the first call after the end; later calls just repeat the
        // result.
        startUpLog_.reset();
    }
    return Bootstrap::Initialized();
}

bool GameRuntime::RunStartUp(float frameTime, int maxFrames) {
    if (!BeginStartUp()) return false;
    RunUntil([this] { return StartUpResult().has_value(); }, frameTime, maxFrames);
    // Asked again because the frames may have run out first. The answer is then still empty and
    // counts as a failure.
    const auto result = StartUpResult();
    // Still set only when the frames ran out, as StartUpResult drops the log once start-up has
    // ended.
    startUpLog_.reset();
    return result.value_or(false);
}

bool GameRuntime::RunUntil(const std::function<bool()>& done, float frameTime, int maxFrames) {
    if (!remoteCloud_) return app_.RunUntil(done, frameTime, maxFrames);
    const auto frame = std::chrono::duration<float>(frameTime);
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        app_.Tick(frameTime);
        // The sleep comes on top of the tick's own work, so 1800 frames of 1/60 s take at least 30
        // s.
        std::this_thread::sleep_for(frame);
    }
    // The last frame may have been the one that met the condition.
    return done();
}

bool GameRuntime::ServerDoesNotAnswer() const {
    auto remote = std::dynamic_pointer_cast<RemoteCloudBackend>(remoteCloud_);
    // The cast gives null for the embedded store, so the answer is then false.
    return remote && remote->notAnswering();
}

std::vector<std::string> GameRuntime::InitializedManagers() const {
    std::vector<std::string> names;
    if (auto* b = Bootstrap::Instance())
        for (auto* m : b->managers) names.push_back(m->TypeName());
    return names;
}

std::string GameRuntime::FailureReason() const {
    // Goes from the deepest cause outwards: a store that did not open or a broken server link
    // explains the errors that follow from it.
    if (!cloud_->openError().empty()) return cloud_->openError();
    if (auto remote = std::dynamic_pointer_cast<RemoteCloudBackend>(remoteCloud_))
        if (auto problem = remote->linkProblem()) return *problem;
    if (!firstStartUpError_.empty()) return firstStartUpError_;
    const auto managers = InitializedManagers();
    const auto& table = Bootstrap::ManagerTable();
    // Managers start in table order, so the count of those that got through is the index of the
    // one that failed: with 3 done it is table[3]. If all are done, no single manager is named.
    const std::string failed = managers.size() < table.size() ? table[managers.size()].typeName : "start-up";
    return failed + " could not initialise (" + StatusText() + ")";
}

std::string GameRuntime::StatusText() const {
    auto* b = Bootstrap::Instance();
    return b && b->loadingUI ? b->loadingUI->statusText() : std::string();
}

}  // namespace Velkor
