// A device watches a room under way: the room so far, then more of it as the match goes on, a few
// seconds behind its players.
#include "engine/loop/application.h"
#include "scenes/replay/live_room_feed.h"
#include "scenes/replay/replay_player.h"
#include "scenes/runtime/game_runtime.h"
#include "services/cloud/cloud_backend.h"
#include "tests/server/room_stream_pages.h"
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/started_runtime.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

constexpr int kTeamSoccer = 1;

TEST(LiveWatch, ADeviceFollowsARoomUnderWayAsItGoesOn) {
    TempDir dir;
    ServerProcess server(dir.path() / "data", {"--room-steps-per-tick", "10"});
    TestClient player(server.url());
    ASSERT_TRUE(player.SignIn().value("ok", false));
    const auto found = player.Request("call", {{"name", "findWaitingGameRoom"}, {"param", {{"mode", kTeamSoccer}, {"seat", json::object()}}}});
    ASSERT_TRUE(found && found->value("ok", false));
    const std::string room = (*found)["result"]["data"]["path"];
    const std::string id = (*found)["result"]["data"]["room"]["id"];

    GameRuntime device(velkor::testing::DeviceOn(dir.path() / "watcher", server.url()));
    ASSERT_TRUE(device.RunStartUp()) << device.FailureReason();
    engine::Application::Scope scope(device.app());
    const auto frame = [&] {
        device.app().Tick(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    std::shared_ptr<ReplayPlayer> watching;
    // The room must have run past the watchers' delay before there is anything to see.
    for (int attempt = 0; attempt < 40 && !watching; ++attempt) {
        auto start = LiveRoomFeed::Start(ICloudBackend::Default()->functions(), room);
        for (int i = 0; i < 500 && !start.IsCompleted(); ++i) frame();
        ASSERT_TRUE(start.IsCompleted());
        watching = start.Result();
        if (!watching) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(watching, nullptr);
    EXPECT_TRUE(watching->live());
    EXPECT_EQ(watching->shown()->id, id);
    EXPECT_EQ(watching->summary().mode, "TeamSoccer");
    const double first = watching->lengthSeconds();
    EXPECT_GE(watching->seconds(), first) << "it opens at the newest moment it may show";
    for (int i = 0; i < 400 && watching->lengthSeconds() <= first; ++i) {
        watching->Advance(0.02f);
        frame();
    }
    EXPECT_GT(watching->lengthSeconds(), first) << "more of the room came in as it went on";
    // Still behind the players: the room's own stream is longer than what the watcher holds.
    const std::size_t ticks = velkor::testing::RoomStreamTicks(player, room);
    EXPECT_GE(double(ticks) * 0.02, watching->lengthSeconds() + 4.0);
}

}  // namespace
}  // namespace Velkor
