/*
 * Runs the game's start-up inside a test. StartUp sets the analytics log, cloud store and data
 * directory before loading scene 0, and ShutDown clears the first two. Restart chains both over
 * one directory.
 */
#include "tests/support/startup_fixture.h"

#include "core/analytics/analytics.h"
#include "core/startup/bootstrap.h"
#include "engine/io/preferences.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/startup/bootstrap_object.h"
#include "scenes/startup/manager_table.h"
#include "services/analytics/jsonl_analytics.h"
#include "services/local_cloud/local_cloud_backend.h"
#include "services/notifications/notifications_manager.h"

namespace velkor::testing {

struct StartUpTest::State {
    std::shared_ptr<Velkor::JsonlAnalyticsLog> analytics;
};

StartUpTest::StartUpTest(Velkor::SceneDressing dressing) : state_(std::make_unique<State>()) {
    Velkor::SetSceneDressing(std::move(dressing));
    Velkor::InstallManagerTable();
    Velkor::RegisterScenes(app.scenes());
}

// Runs before AppTest's members are destroyed, so app is still alive here.
StartUpTest::~StartUpTest() { ShutDown(); }

bool StartUpTest::StartUp() {
    state_->analytics = Velkor::JsonlAnalyticsLog::Install(analyticsFile());
    Velkor::ICloudBackend::SetDefault(std::make_shared<Velkor::LocalCloudBackend>(cloudFile()));
    Velkor::NotificationsManager::SetDataDirectory(dataDir.path());
    app.scenes().LoadSceneNow(0);
    auto* bootstrap = Velkor::Bootstrap::Instance();
    if (!bootstrap) return false;
    // At most 10000 frames of 0.02 s, 200 simulated seconds; completing is not yet succeeding, so
    // Initialized decides the result.
    app.RunUntil([bootstrap] { return bootstrap->initialization().IsCompleted(); }, 0.02f, 10000);
    return Velkor::Bootstrap::Initialized();
}

void StartUpTest::ShutDown() {
    // Objects go first, while the outlets and backend they may use are still set.
    app.world().DestroyAll();
    Velkor::Analytics::SetOutlets(nullptr, nullptr);
    state_->analytics.reset();
    Velkor::ICloudBackend::SetDefault(nullptr);
}

bool StartUpTest::Restart() {
    ShutDown();
    // The same path AppTest opened, so preferences saved earlier carry over.
    engine::Preferences::Shared().Open(dataDir.path() / "preferences.json");
    return StartUp();
}

}  // namespace velkor::testing
