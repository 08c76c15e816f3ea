// A whole match as a person's device plays it: the match view judges the result for the person's
// seat and applies it to the saved profile, once.
#include "engine/io/files.h"
#include "profile/user/user_manager.h"
#include "tests/support/play_fixture.h"
#include "tests/support/test_app.h"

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

}  // namespace
