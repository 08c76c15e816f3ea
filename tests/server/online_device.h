/*
 * Runs a whole game client inside the test process and advances it by hand, so the test decides
 * when a frame happens. Construction runs the start-up and keeps its outcome; StartMatch then
 * loads the online match scene, and view() and arbiter() give access to what it set up. Those
 * accessors go through Instance() singletons, so with several devices in one process the caller
 * holds the Scope() of the device it means while using them.
 */
#pragma once

#include "arbiter/network/game_arbiter_network.h"
#include "engine/io/resources.h"
#include "match/context/online_match_context.h"
#include "match/game_manager.h"
#include "presentation/match/presentation.h"
#include "presentation/shown_game.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"
#include "services/firebase/firebase_manager.h"
#include "tests/support/test_app.h"
#include "view/match/game_manager_view.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace velkor::testing {

// One person's device: the game's start-up with its account and profile on the server, and the
// match scene of an online room.
class OnlineDevice {
public:
    OnlineDevice(const std::filesystem::path& dir, const std::string& url) : runtime_(Options(dir, url)) {
        started_ = runtime_.RunStartUp(0.02f);
    }
    bool started() const { return started_; }
    engine::Application::Scope Scope() { return engine::Application::Scope(runtime_.app()); }

    void StartMatch(Velkor::GameMode mode) {
        auto scope = Scope();
        Velkor::GameModeManager::Instance()->SetCurrentMode(mode);
        // Shown on no screen, but with the match view, its HUD and the controls of a real device.
        presentation_.playIntro = false;
        Velkor::SetCurrentPresentation(&presentation_);
        Velkor::SetNextMatchContext(Velkor::OnlineMatchContext());
        // A failing ASSERT leaves only this function: the failure is recorded, but the calling
        // test runs on to its own checks.
        ASSERT_TRUE(runtime_.app().scenes().LoadSceneNow(engine::EnumToString(mode)));
        ASSERT_FALSE(Velkor::GameManager::Instance()->IsAuthority());
    }
    void Frame() { runtime_.app().Tick(0.02f); }
    engine::Application& app() { return runtime_.app(); }

    Velkor::GameManagerView* view() { return Velkor::GameManagerView::Instance(); }
    // Null when there is no arbiter or it is of another kind, so polling code tests the pointer
    // first.
    Velkor::GameArbiterNetwork* arbiter() { return dynamic_cast<Velkor::GameArbiterNetwork*>(Velkor::GameArbiter::Instance()); }
    std::string userId() { return Velkor::UserManager::Instance()->CurrentUser()->userId; }
    // The profile as the server holds it, read back through the device's own connection.
    nlohmann::json StoredProfile() {
        std::optional<nlohmann::json> value;
        // The coroutine reaches `value` through the lambda's captures, so the lambda is a named
        // local that outlives the wait; a temporary would be gone at the first resume.
        auto read = [&]() -> engine::Task<void> {
            value = co_await Velkor::FirebaseManager::Instance()->database->GetValueAsync(Velkor::UserManager::Instance()->ProfilePath());
        };
        auto task = read();
        // Frames keep running so the device can take in the answer; 500 rounds of 5 ms give it at
        // least 2.5 seconds.
        for (int i = 0; i < 500 && !value; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return value.value_or(nlohmann::json());
    }

private:
    static Velkor::RuntimeOptions Options(const std::filesystem::path& dir, const std::string& url) {
        // Called from the constructor's initializer list, so the settings root is set before
        // runtime_ is built.
        engine::Resources::SetRoot(velkor::testing::ShippedSettings());
        Velkor::RuntimeOptions o;
        o.dataDir = dir;
        o.serverUrl = url;
        o.dressing = Velkor::ShownGameDressing();
        return o;
    }
    Velkor::GameRuntime runtime_;
    Velkor::Presentation presentation_;
    bool started_ = false;
};

}  // namespace velkor::testing
