#pragma once

#include "scenes/startup/scene_dressing.h"
#include "tests/support/test_app.h"

#include <memory>
#include <vector>

namespace velkor::testing {

// The game's real start-up over a fresh data directory: the local cloud store, the analytics log
// and the twelve managers, as `velkor` runs them (headless unless given a dressing). Restart() starts again on the same directory.
class StartUpTest : public AppTest {
protected:
    // With a dressing, the scenes are those of a program that shows the game.
    explicit StartUpTest(Velkor::SceneDressing dressing = {});
    ~StartUpTest() override;

    // Loads the first scene and runs frames until the start-up finished; true when it succeeded.
    bool StartUp();
    // Tears the running start-up down (as quitting the game does) and starts again.
    bool Restart();
    void ShutDown();

    std::filesystem::path cloudFile() const { return dataDir.path() / "cloud.sqlite3"; }
    std::filesystem::path analyticsFile() const { return dataDir.path() / "analytics.jsonl"; }

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velkor::testing
