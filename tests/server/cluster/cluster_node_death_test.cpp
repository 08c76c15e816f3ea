#include "arbiter/network/game_arbiter_network.h"
#include "engine/log/log.h"
#include "tests/server/cluster/cluster_nodes.h"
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
using velkor::testing::NodeId;
using velkor::testing::NodeStats;
using velkor::testing::OnlineDevice;
using velkor::testing::ServerProcess;
using velkor::testing::StartClusterNodes;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

// Two nodes of a cluster, two devices signed in to one of them: the first room goes to the node
// with the lower id, the second to the other. The node that hosts a room but signed in nobody is
// killed mid-match; its device gets the message, and its next match is on the node still alive.
TEST(ClusterNodeDeath, ItsDevicesReachTheMenuWithTheMessageTheOtherMatchPlaysOnAndNoAcknowledgedWriteIsLost) {
    TempDir dir;
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    try {
        nodes = StartClusterNodes(dir.path(), 2, {"--room-steps-per-tick", "10"});
    } catch (const std::exception& e) {
        FAIL() << "the cluster did not start: " << e.what();
    }
    const bool firstIsLower = NodeId(*nodes[0]) < NodeId(*nodes[1]);
    ServerProcess& doomed = firstIsLower ? *nodes[0] : *nodes[1];
    ServerProcess& survivor = firstIsLower ? *nodes[1] : *nodes[0];
    OnlineDevice elsewhere(dir.path() / "device-elsewhere", survivor.url()), atHome(dir.path() / "device-home", survivor.url());
    ASSERT_TRUE(elsewhere.started());
    ASSERT_TRUE(atHome.started());
    const auto playing = [](OnlineDevice& d) {
        auto scope = d.Scope();
        auto room = d.arbiter() ? d.arbiter()->LastUpdatedGameRoomData() : nullptr;
        return room && room->state == GameState::Playing;
    };
    const auto frameBoth = [&] {
        elsewhere.Frame();
        atHome.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    const auto playsElsewhere = [](OnlineDevice& d) {
        auto scope = d.Scope();
        return d.arbiter() && d.arbiter()->playsElsewhere();
    };
    // One after the other, so the first room is on the node of the lower id; under way, it is
    // offered to nobody, and the second device gets a room of its own on the other node.
    elsewhere.StartMatch(GameMode::TeamSoccer);
    for (int i = 0; i < 20000 && !playing(elsewhere); ++i) frameBoth();
    atHome.StartMatch(GameMode::TeamSoccer);
    for (int i = 0; i < 20000 && !(playing(elsewhere) && playing(atHome)); ++i) frameBoth();
    ASSERT_TRUE(playing(elsewhere)) << doomed.Log();
    ASSERT_TRUE(playing(atHome)) << survivor.Log();
    ASSERT_TRUE(playsElsewhere(elsewhere));
    ASSERT_FALSE(playsElsewhere(atHome));

    // The cluster's stats name each node's room, as the nodes' next beats announce them.
    const auto roomsListed = [&] {
        const json stats = NodeStats(survivor);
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
        auto scope = elsewhere.Scope();
        doomedRoom = elsewhere.arbiter()->trackingGameRoomRef();
    }
    const auto rebuilds = [](OnlineDevice& d) {
        auto scope = d.Scope();
        return d.arbiter()->rebuilds();
    };
    const int atHomeRebuildsBefore = rebuilds(atHome);
    engine::LogCapture log;
    doomed.Kill();
    // The device whose room was on the dead node gives it up and goes to the menu with the
    // message, while the other node's records keep coming.
    const std::string menuWithMessage = std::string("trying to load NewMainMenu, ") + GameArbiterNetwork::kRoomLostMessage;
    for (int i = 0; i < 30000 && !log.Contains(menuWithMessage); ++i) frameBoth();
    EXPECT_TRUE(log.Contains("the room " + doomedRoom + " is given up"));
    EXPECT_TRUE(log.Contains(menuWithMessage));
    EXPECT_EQ(log.Count("trying to load NewMainMenu"), 1u) << "only the dead node's room leaves its match";
    {
        auto scope = atHome.Scope();
        EXPECT_EQ(atHome.arbiter()->RoomLostReason(), "");
    }
    // The dead node's device waits six seconds before it gives up: the other gets a record most frames.
    EXPECT_GT(rebuilds(atHome), atHomeRebuildsBefore + 100) << survivor.Log();

    TestClient reader(survivor.url());
    ASSERT_TRUE(reader.SignIn(account["token"]).value("ok", false));
    const json stored = (*reader.Request("get", {{"path", path}}))["result"]["value"];
    for (int i = 0; i < 10; ++i) EXPECT_EQ(stored.value("w" + std::to_string(i), -1), i);

    // Once the dead node's heartbeat has expired, the device plays again, on the live node.
    const auto listed = [&] {
        const json stats = NodeStats(survivor);
        return stats.is_object() && stats.contains("cluster") ? stats["cluster"]["nodes"].size() : 0u;
    };
    const auto inMenu = [&] { return elsewhere.app().scenes().GetActiveScene().name == "NewMainMenu"; };
    for (int i = 0; i < 20000 && (listed() != 1 || !inMenu()); ++i) frameBoth();
    ASSERT_TRUE(inMenu());
    elsewhere.StartMatch(GameMode::TeamSoccer);
    for (int i = 0; i < 20000 && !playing(elsewhere); ++i) frameBoth();
    EXPECT_TRUE(playing(elsewhere)) << survivor.Log();
    EXPECT_FALSE(playsElsewhere(elsewhere));
}

}  // namespace
}  // namespace Velkor
