// A whole match as a person's device plays it: the match view judges the result for the person's
// seat and applies it to the saved profile, once.
#include "engine/io/files.h"
#include "profile/user/user_manager.h"
#include "tests/support/play_fixture.h"
#include "tests/support/test_app.h"
#include "view/camera/intro_camera_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace Velkor;

bool IsResult(GameState s) { return s == GameState::Win || s == GameState::Defeat || s == GameState::Draw; }

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PlaySession, TheViewAppliesTheFinishedMatchToTheProfileOnceWithItsReport) {
    velkor::testing::TempDir dir;
    int bolts = 0, trophies = 0;
    {
        velkor::testing::PlayFixture play(GameMode::TeamSoccer, 7, true, dir.path());
        ASSERT_TRUE(play.started());
        ASSERT_TRUE(play.RunUntil([&] { return GameManagerView::Instance() && IsResult(GameManagerView::Instance()->gameState()); }, 60 * 50 * 10));
        play.RunUntil([] { return false; }, 100);  // the result shows for a while: nothing is applied twice
        auto scope = play.Scope();
        auto* view = GameManagerView::Instance();
        ASSERT_NE(view->gameResult(), nullptr);
        EXPECT_EQ(view->gameResult()->win(), view->gameState() == GameState::Win);
        EXPECT_EQ(view->gameResult()->rank, view->gameResult()->win() ? 0 : 1);
        auto* users = UserManager::Instance();
        EXPECT_EQ(users->Stats()->totalGameStats->playCount, 1);
        bolts = view->reward().killBolt + view->reward().rankUpBolt;
        trophies = view->reward().trophy;
        EXPECT_EQ(users->BoltCount(), bolts);
    }
    const std::string log = ReadAll(dir.path() / "analytics.jsonl");
    EXPECT_NE(log.find("event_play_tavri_ball_start"), std::string::npos);
    EXPECT_NE(log.find("event_play_tavri_ball_end"), std::string::npos);

    // What was applied is what a restart reads back.
    RuntimeOptions again;
    again.dataDir = dir.path();
    GameRuntime runtime(again);
    ASSERT_TRUE(runtime.RunStartUp());
    engine::Application::Scope scope(runtime.app());
    auto* users = UserManager::Instance();
    EXPECT_EQ(users->Stats()->totalGameStats->playCount, 1);
    EXPECT_EQ(users->BoltCount(), bolts);
    EXPECT_EQ(users->CurrentCharacter()->trophy, std::max(0, trophies));
}

// Flown by the autopilot, the person's seat is still readied by the view once its intro has played:
// the count-down never runs over the intro.
TEST(PlaySession, UnderTheAutopilotTheCountDownWaitsForTheIntro) {
    velkor::testing::TempDir dir;
    velkor::testing::PlayFixture play(GameMode::LastManStanding, 3, true, dir.path());
    ASSERT_TRUE(play.started());
    bool introSeen = false;
    ASSERT_TRUE(play.RunUntil(
        [&] {
            auto* view = GameManagerView::Instance();
            if (view && view->introCameraController && view->introCameraController->playing()) introSeen = true;
            return view && view->gameState() == GameState::CountDown;
        },
        60 * 50));
    auto scope = play.Scope();
    EXPECT_TRUE(introSeen);
    EXPECT_FALSE(GameManagerView::Instance()->introCameraController->playing());
}

}  // namespace

namespace {

void ExpectNear(glm::vec2 a, glm::vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

// A phone's notch and home bar keep the interface's safe part clear of them, whatever the turn.
TEST(GameScreenTest, TheDevicesSafeAreaBecomesTheInterfacesSafeArea) {
    engine::Application app;
    engine::Application::Scope scope(app);
    engine::NullRenderDevice device;
    Velkor::GameScreen screen(app, device, {720, 1280});
    EXPECT_EQ(screen.ui().safeRect().min, glm::vec2(0.0f));
    EXPECT_EQ(screen.ui().safeRect().max, glm::vec2(720.0f, 1280.0f));
    screen.SetSafeArea(Velkor::Vroz::Rect{0.0f, 34.0f, 720.0f, 1280.0f - 34.0f - 88.0f});  // from the bottom-left
    ExpectNear(screen.ui().safeRect().min, glm::vec2(0.0f, 88.0f));
    ExpectNear(screen.ui().safeRect().max, glm::vec2(720.0f, 1280.0f - 34.0f));
    screen.Resize({1280, 720});  // turned: the area is the device's to report again
    screen.SetSafeArea(std::nullopt);
    EXPECT_EQ(screen.ui().safeRect().max, glm::vec2(1280.0f, 720.0f));
}

}  // namespace
