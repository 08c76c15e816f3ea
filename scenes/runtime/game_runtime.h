#pragma once

#include "engine/io/files.h"
#include "engine/loop/application.h"
#include "scenes/startup/scene_dressing.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class LogCapture;
}  // namespace engine

namespace engine {
class DirectoryLock;
}

namespace Velkor {

class ICloudBackend;
class IDesktopNotifier;
class JsonlAnalyticsLog;
class LocalCloudBackend;

struct RuntimeOptions {
    std::optional<std::filesystem::path> dataDir;  // none: the player's own data directory
    // For throwaway directories only: a new account gets this id, so runs repeat exactly.
    std::string newAccountId;
    // A server's address ("ws://HOST:PORT") to keep the account and profile on; empty: the stored
    // choice, else the embedded store.
    std::string serverUrl;
    // The embedded store even when a server is named or is the stored choice (playing offline).
    bool offline = false;
    // What a program that shows the game adds to its scenes; empty: headless.
    SceneDressing dressing;
    // Makes the notifier that puts due notifications on the desktop; empty: they are only kept.
    std::function<std::unique_ptr<IDesktopNotifier>(const std::string& applicationName)> desktopNotifier;
};

// Everything a program needs before the first scene: the application, the player's paths and
// preferences, the manager table and the registered scenes.
class GameRuntime {
public:
    // Throws std::runtime_error with a one-line reason when the data directory can't be used: it
    // can't be made, another program holds it, or its store is corrupt or not ours. Nothing is
    // written into a directory that is refused.
    explicit GameRuntime(const RuntimeOptions& options);
    ~GameRuntime();

    engine::Application& app() { return app_; }
    const engine::UserPaths& paths() const { return paths_; }

    // Loads the first scene and runs headless frames until the start-up finished or failed.
    // Returns whether it succeeded; `frameTime` is the length of one simulated frame.
    bool RunStartUp(float frameTime = 1.0f / 60.0f, int maxFrames = 60 * 120);
    // The same in steps, for a program whose frames are run by someone else (a browser): loads
    // the first scene (false when the installation is broken), then says after each frame
    // whether the start-up succeeded, or nothing while it is under way.
    bool BeginStartUp();
    std::optional<bool> StartUpResult();
    // Runs frames until `done` holds or maxFrames passed. With a server, answers come in real time,
    // so each frame then lasts its real length.
    bool RunUntil(const std::function<bool()>& done, float frameTime = 1.0f / 60.0f, int maxFrames = 60 * 30);
    // The server in use; empty for the embedded store.
    const std::string& serverUrl() const { return serverUrl_; }
    // Whether the start-up failed because the server does not answer (playing offline may help).
    bool ServerDoesNotAnswer() const;

    // The names of the managers that initialised, in order.
    std::vector<std::string> InitializedManagers() const;
    std::string StatusText() const;
    // Why the start-up failed, in one line for a person.
    std::string FailureReason() const;

    // What opening the preferences had to do to a damaged file, for a person; empty if nothing.
    const std::string& preferencesNotice() const { return preferencesNotice_; }

    // The cloud store's file in the data directory.
    std::filesystem::path CloudStoreFile() const { return paths_.dataDir / "cloud.sqlite3"; }

private:
    engine::UserPaths paths_;
    std::unique_ptr<engine::DirectoryLock> lock_;  // held until everything else has gone
    engine::Application app_;
    std::shared_ptr<JsonlAnalyticsLog> analyticsLog_;
    std::shared_ptr<LocalCloudBackend> cloud_;
    std::shared_ptr<ICloudBackend> remoteCloud_;
    std::string serverUrl_;
    std::string firstStartUpError_;
    std::unique_ptr<engine::LogCapture> startUpLog_;  // while the start-up runs
    std::string preferencesNotice_;
};

// Registers every scene of the game, in build order, dressed by the current application's dressing.
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace Velkor
