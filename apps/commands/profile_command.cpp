/*
 * Prints the signed-in account's profile as JSON, or only where it is kept. RunProfile starts a
 * GameRuntime on the chosen data directory and server, and asks UserManager for the account once
 * start-up has succeeded. It reads the stored profile, saves the one in memory if nothing is
 * stored, then prints the one in memory. The database calls return tasks, so each is waited for
 * through RunUntil and checked before its result is used. Results go to stdout; failures go to
 * stderr with exit code 1.
 */
#include "apps/commands/commands.h"
#include "core/json/json_form.h"
#include "engine/log/log.h"
#include "profile/user/user_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "services/firebase/firebase_manager.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace Velkor {
namespace {

// For a task that is unfinished or faulted: rethrow_exception needs a real exception to throw.
// Rethrowing is how the message is reached, as an exception_ptr can't be read directly.
template <typename T>
std::string ErrorText(const engine::Task<T>& task) {
    if (!task.IsCompleted()) return "no answer in time";
    try {
        std::rethrow_exception(task.Error());
    } catch (const std::exception& e) {
        return e.what();
    }
    return "unknown error";
}

}  // namespace

int RunProfile(const ProfileOptions& options) {
    engine::Log::SetMinimumLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Off);
    try {
        std::optional<std::filesystem::path> dir;
        if (!options.dataDir.empty()) dir = options.dataDir;
        RuntimeOptions runtimeOptions;
        runtimeOptions.dataDir = dir;
        runtimeOptions.serverUrl = options.serverUrl;
        GameRuntime runtime(runtimeOptions);
        if (!runtime.preferencesNotice().empty()) std::fprintf(stderr, "velkor profile: %s\n", runtime.preferencesNotice().c_str());
        if (!runtime.RunStartUp()) {
            std::fprintf(stderr, "velkor profile: %s\n", runtime.FailureReason().c_str());
            return 1;
        }
        auto* users = UserManager::Instance();
        if (!users || !users->CurrentUser()) {
            std::fprintf(stderr, "velkor profile: no account is signed in on this device\n");
            return 1;
        }
        // Answered before the read below, so asking for the paths doesn't go on to the save.
        if (options.action == ProfileOptions::Action::Path) {
            std::printf("database: %s\nprofile: %s\n", runtime.CloudStoreFile().c_str(), users->ProfilePath().c_str());
            return 0;
        }
        // On first use the profile exists only in memory: store it, so it is the same next time.
        auto& db = *FirebaseManager::Instance()->database;
        auto stored = db.GetValueAsync(users->ProfilePath());
        runtime.RunUntil([&] { return stored.IsCompleted(); });
        // The wait can end with the task unfinished, so completion is tested again here.
        if (!stored.IsCompleted() || stored.IsFaulted()) {
            std::fprintf(stderr, "velkor profile: the profile could not be read: %s\n", ErrorText(stored).c_str());
            return 1;
        }
        if (stored.Result().is_null()) {
            auto save = users->SaveUserDataAsync();
            runtime.RunUntil([&] { return save.IsCompleted(); });
            // Completion is tested first, so Result is asked only of a finished save.
            if (!save.IsCompleted() || !save.Result()) {
                std::fprintf(stderr, "velkor profile: the new profile could not be saved: %s\n",
                             users->saveFailure().value_or("no answer from the store").c_str());
                return 1;
            }
        }
        std::printf("%s\n", ToJsonText(*users->userData).c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkor profile: %s\n", e.what());
        return 1;
    }
}

}  // namespace Velkor
