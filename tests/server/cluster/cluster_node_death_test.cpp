#include "arbiter/network/game_arbiter_network.h"
#include "engine/log/log.h"
#include "tests/server/cluster/cluster_stores.h"
#include "tests/server/online_device.h"
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"
#include "view/match/game_manager_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::ClusterStores;
using velkor::testing::OnlineDevice;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

// Two nodes of a cluster, a device playing on each; one node is killed mid-match.
TEST(ClusterNodeDeath, ItsDevicesReachTheMenuWithTheMessageTheOtherMatchPlaysOnAndNoAcknowledgedWriteIsLost) {
    TempDir dir;
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    try {
        const std::string database = ClusterStores::Shared().NewDatabase();
        for (const char* name : {"a", "c"}) {
            const auto port = ServerProcess::FreePort();
            nodes.push_back(std::make_unique<ServerProcess>(
                dir.path() / name / "data",
                std::vector<std::string>{"--store", database, "--cluster", ClusterStores::Shared().redisUrl(),
                                         "--public-url", "ws://127.0.0.1:" + std::to_string(port), "--heartbeat-ms",
                                         "500", "--room-steps-per-tick", "10"},
                port));
        }
    } catch (const std::exception& e) {
        FAIL() << "the cluster did not start: " << e.what();
    }
    ServerProcess& survivor = *nodes[0];
    ServerProcess& doomed = *nodes[1];
    OnlineDevice onSurvivor(dir.path() / "device-a", survivor.url()), onDoomed(dir.path() / "device-c", doomed.url());
    ASSERT_TRUE(onSurvivor.started());
    ASSERT_TRUE(onDoomed.started());
    onSurvivor.StartMatch(GameMode::TeamSoccer);
    onDoomed.StartMatch(GameMode::TeamSoccer);
    const auto playing = [](OnlineDevice& d) {
        auto scope = d.Scope();
        auto room = d.arbiter() ? d.arbiter()->LastUpdatedGameRoomData() : nullptr;
        return room && room->state == GameState::Playing;
    };
    const auto frameBoth = [&] {
        onSurvivor.Frame();
        onDoomed.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    for (int i = 0; i < 20000 && !(playing(onSurvivor) && playing(onDoomed)); ++i) frameBoth();
    ASSERT_TRUE(playing(onSurvivor)) << survivor.Log();
    ASSERT_TRUE(playing(onDoomed)) << doomed.Log();

    // The cluster's stats name each node's room, as the nodes' next beats announce them.
    const auto roomsListed = [&] {
        const auto reply = velkor::testing::HttpGet(survivor.port(), "/api/v1/stats");
        const json stats = json::parse(reply.body, nullptr, false);
        return stats.is_object() && stats.contains("cluster") ? stats["cluster"].value("rooms", -1) : -1;
    };
    for (int i = 0; i < 20000 && roomsListed() != 2; ++i) frameBoth();
    EXPECT_EQ(roomsListed(), 2);

    // Profile writes acknowledged by the node about to die.
    TestClient writer(doomed.url());
    const json account = writer.SignIn()["result"];
    const std::string path = "user_data/v1/" + account["userId"].get<std::string>() + "/basic";
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(writer.Request("set", {{"path", path + "/w" + std::to_string(i)}, {"value", i}})->value("ok", false));

    std::string doomedRoom;
    {
        auto scope = onDoomed.Scope();
        doomedRoom = onDoomed.arbiter()->trackingGameRoomRef();
    }
    const auto rebuilds = [](OnlineDevice& d) {
        auto scope = d.Scope();
        return d.arbiter()->rebuilds();
    };
    const int survivorRebuildsBefore = rebuilds(onSurvivor);
    engine::LogCapture log;
    doomed.Kill();
    // The device of the dead node gives its room up and goes to the menu with the message, while
    // the other node's records keep coming.
    const std::string menuWithMessage = std::string("trying to load NewMainMenu, ") + GameArbiterNetwork::kRoomLostMessage;
    for (int i = 0; i < 30000 && !log.Contains(menuWithMessage); ++i) frameBoth();
    EXPECT_TRUE(log.Contains("the room " + doomedRoom + " is given up"));
    EXPECT_TRUE(log.Contains(menuWithMessage));
    EXPECT_EQ(log.Count("trying to load NewMainMenu"), 1u) << "only the dead node's device leaves its match";
    {
        auto scope = onSurvivor.Scope();
        EXPECT_EQ(onSurvivor.arbiter()->RoomLostReason(), "");
    }
    // The dead node's device waits six seconds before it gives up: the other gets a record most frames.
    EXPECT_GT(rebuilds(onSurvivor), survivorRebuildsBefore + 100) << survivor.Log();

    TestClient reader(survivor.url());
    ASSERT_TRUE(reader.SignIn(account["token"]).value("ok", false));
    const json stored = (*reader.Request("get", {{"path", path}}))["result"]["value"];
    for (int i = 0; i < 10; ++i) EXPECT_EQ(stored.value("w" + std::to_string(i), -1), i);
}

}  // namespace
}  // namespace Velkor
