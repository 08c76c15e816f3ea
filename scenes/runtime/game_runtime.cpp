#include "scenes/runtime/game_runtime.h"

#include "ai/ai_factory.h"
#include "core/analytics/analytics.h"
#include "core/startup/bootstrap.h"
#include "engine/io/preferences.h"
#include "scenes/arena/arena_builder.h"
#include "scenes/runtime/next_match_context.h"
#include "scenes/startup/bootstrap_object.h"
#include "scenes/startup/manager_table.h"
#include "services/analytics/jsonl_analytics.h"
#include "services/local_cloud/local_cloud_backend.h"
#include "services/notifications/notifications_manager.h"

#include <stdexcept>

namespace Velkor {
namespace fs = std::filesystem;

namespace {

void EnsureDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) throw std::runtime_error("can't use the data directory " + dir.string() + ": " + (ec ? ec.message() : "not a directory"));
}

}  // namespace

void RegisterScenes(engine::SceneManager& scenes) {
    // The first scene: the title screen (its start-up object runs the managers).
    scenes.RegisterScene("Title", [] { CreateBootstrapObject(); });
    RegisterMatchTemplates();
    InstallComputerPlayers();
    for (GameMode mode : {GameMode::LastManStanding, GameMode::TeamSoccer, GameMode::Tutorial, GameMode::DodgeBall,
                          GameMode::TestLab})
        scenes.RegisterScene(engine::EnumToString(mode), [mode] { BuildMatchScene(mode, TakeNextMatchContext()); });
}

GameRuntime::GameRuntime(const RuntimeOptions& options) : paths_(engine::UserPaths::Resolve(options.dataDir)) {
    engine::Application::Scope scope(app_);
    EnsureDirectory(paths_.dataDir);
    EnsureDirectory(paths_.configDir);
    engine::Preferences::Shared().Open(paths_.configDir / "preferences.json");
    analyticsLog_ = JsonlAnalyticsLog::Install(paths_.dataDir / "analytics.jsonl");
    cloud_ = std::make_shared<LocalCloudBackend>(CloudStoreFile());
    if (!options.newAccountId.empty()) cloud_->SetNewAccountId(options.newAccountId);
    ICloudBackend::SetDefault(cloud_);
    NotificationsManager::SetDataDirectory(paths_.dataDir);
    InstallManagerTable();
    RegisterScenes(app_.scenes());
}

GameRuntime::~GameRuntime() {
    engine::Application::Scope scope(app_);
    // Managers go first (they still report), then the outlets and the store they used.
    app_.world().DestroyAll();
    Analytics::SetOutlets(nullptr, nullptr);
    ICloudBackend::SetDefault(nullptr);
}

bool GameRuntime::RunStartUp(float frameTime, int maxFrames) {
    engine::Application::Scope scope(app_);
    app_.scenes().LoadSceneNow(0);
    auto* bootstrap = Bootstrap::Instance();
    if (!bootstrap) return false;
    app_.RunUntil([bootstrap] { return bootstrap->initialization().IsCompleted(); }, frameTime, maxFrames);
    return Bootstrap::Initialized();
}

std::vector<std::string> GameRuntime::InitializedManagers() const {
    std::vector<std::string> names;
    if (auto* b = Bootstrap::Instance())
        for (auto* m : b->managers) names.push_back(m->TypeName());
    return names;
}

std::string GameRuntime::FailureReason() const {
    if (!cloud_->openError().empty()) return cloud_->openError();
    const auto managers = InitializedManagers();
    const auto& table = Bootstrap::ManagerTable();
    const std::string failed = managers.size() < table.size() ? table[managers.size()].typeName : "start-up";
    return failed + " could not initialise (" + StatusText() + ")";
}

std::string GameRuntime::StatusText() const {
    auto* b = Bootstrap::Instance();
    return b && b->loadingUI ? b->loadingUI->statusText() : std::string();
}

}  // namespace Velkor
