#include "match/game_manager.h"
#include "services/remote_cloud/remote_cloud_backend.h"
#include "tests/server/online_device.h"
#include "tests/server/server_process.h"
#include "tests/support/test_app.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <chrono>
#include <thread>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::OnlineDevice;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;

bool IsResult(GameState s) { return s == GameState::Win || s == GameState::Defeat; }

std::int64_t PlayCount(const json& profile) {
    // A new account has no stored profile until its first save.
    if (!profile.is_object() || !profile.contains("stats")) return 0;
    return profile["stats"]["teamSoccerStats"].value("playCount", std::int64_t{0});
}

// Two people and a server: they are seated in one room the server runs, one follows it in its
// compact form and one as JSON deltas (a device that knows no other form), both see the same
// events and final score, each judges the result for their own team, and the rewards land in
// both profiles on the server.
TEST(OnlineMatch, TwoDevicesPlayAWholeTeamSoccerMatchTheServerRuns) {
    TempDir dir;
    ServerProcess server(dir.path() / "server", {"--room-steps-per-tick", "50"});
    OnlineDevice a(dir.path() / "a", server.url());
    OnlineDevice b(dir.path() / "b", server.url());
    ASSERT_TRUE(a.started());
    ASSERT_TRUE(b.started());
    std::int64_t playedBefore[2];
    {
        auto scope = a.Scope();
        playedBefore[0] = PlayCount(a.StoredProfile());
    }
    {
        auto scope = b.Scope();
        playedBefore[1] = PlayCount(b.StoredProfile());
        std::dynamic_pointer_cast<RemoteCloudBackend>(ICloudBackend::Default())->SetCompactRooms(false);
    }
    a.StartMatch(GameMode::TeamSoccer);
    b.StartMatch(GameMode::TeamSoccer);

    const auto over = [&](OnlineDevice& d) {
        auto scope = d.Scope();
        // The result shown, and the room's last record in: the server let the room go.
        return d.view() && IsResult(d.view()->gameState()) && d.view()->gameResult() && d.arbiter() &&
               d.arbiter()->roomClosed();
    };
    int frames = 0;
    for (; frames < 60000 && !(over(a) && over(b)); ++frames) {
        a.Frame();
        b.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(over(a)) << server.Log();
    ASSERT_TRUE(over(b)) << server.Log();

    std::shared_ptr<GameRoomData> rooms[2];
    GameState results[2];
    Team teams[2];
    int scores[2][2];
    OnlineDevice* devices[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        auto scope = devices[i]->Scope();
        auto* arbiter = devices[i]->arbiter();
        ASSERT_NE(arbiter, nullptr);
        rooms[i] = arbiter->LastUpdatedGameRoomData();
        ASSERT_NE(rooms[i], nullptr);
        EXPECT_EQ(arbiter->followsCompactForm(), i == 0) << "device " << i;
        EXPECT_GT(arbiter->rebuilds(), 10);
        EXPECT_LE(arbiter->rebuilds(), frames + 1) << "the record is rebuilt at most once a frame";
        auto* view = devices[i]->view();
        ASSERT_NE(view->userPlayerView, nullptr);
        results[i] = view->gameState();
        teams[i] = view->userPlayerView->teamId;
        scores[i][0] = view->teamBlueScore;
        scores[i][1] = view->teamRedScore;
        EXPECT_TRUE(GameManager::Instance()->players.empty()) << "a device runs no pilots";
    }
    EXPECT_EQ(rooms[0]->id, rooms[1]->id) << "both were seated in one room";
    ASSERT_EQ(rooms[0]->gameEvents.size(), rooms[1]->gameEvents.size());
    for (std::size_t i = 0; i < rooms[0]->gameEvents.size(); ++i) {
        EXPECT_EQ(rooms[0]->gameEvents[i]->type, rooms[1]->gameEvents[i]->type) << i;
        EXPECT_EQ(rooms[0]->gameEvents[i]->json, rooms[1]->gameEvents[i]->json) << i;
    }
    EXPECT_EQ(scores[0][0], scores[1][0]);
    EXPECT_EQ(scores[0][1], scores[1][1]);
    EXPECT_NE(scores[0][0], scores[0][1]) << "a soccer match ends when one team reaches the winning score";
    for (int i = 0; i < 2; ++i) {
        const Team winner = scores[i][0] > scores[i][1] ? Team::Blue : Team::Red;
        EXPECT_EQ(results[i], teams[i] == winner ? GameState::Win : GameState::Defeat) << "device " << i;
    }

    // Each device's rewards were saved into its profile on the server.
    for (int i = 0; i < 2; ++i) {
        auto scope = devices[i]->Scope();
        const json stored = devices[i]->StoredProfile();
        EXPECT_EQ(PlayCount(stored), playedBefore[i] + 1) << "device " << i;
    }
}

// In an online free-for-all, the person whose ship goes down sees their Defeat at once and goes on
// watching the others play the room to its end.
TEST(OnlineMatch, ADeadPersonInLastManStandingSeesDefeatAndWatchesTheRest) {
    TempDir dir;
    ServerProcess server(dir.path() / "server", {"--room-steps-per-tick", "5"});
    OnlineDevice d(dir.path() / "d", server.url());
    ASSERT_TRUE(d.started());
    d.StartMatch(GameMode::LastManStanding);
    const auto state = [&] {
        auto scope = d.Scope();
        return d.view() ? d.view()->gameState() : GameState::None;
    };
    const auto room = [&] {
        auto scope = d.Scope();
        return d.arbiter() ? d.arbiter()->LastUpdatedGameRoomData() : nullptr;
    };
    for (int i = 0; i < 60000 && !IsResult(state()); ++i, std::this_thread::sleep_for(std::chrono::milliseconds(2)))
        d.Frame();
    ASSERT_EQ(state(), GameState::Defeat) << "an idle ship is shot down before the last rival";
    const auto atDefeat = room();
    ASSERT_NE(atDefeat, nullptr);
    EXPECT_EQ(atDefeat->state, GameState::Playing) << "the others still play";

    for (int i = 0; i < 60000 && room()->state == GameState::Playing; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(2)))
        d.Frame();
    const auto atEnd = room();
    EXPECT_EQ(atEnd->state, GameState::Win) << "the room played on to its last pilot";
    EXPECT_GT(atEnd->gameEvents.size(), atDefeat->gameEvents.size()) << "the watcher kept receiving the match";
    EXPECT_EQ(state(), GameState::Defeat);
}

}  // namespace
}  // namespace Velkor
