#include "arbiter/network/game_arbiter_network.h"
#include "server/cluster/matchmaker.h"
#include "server/cluster/redis_link.h"
#include "services/remote_cloud/remote_cloud_backend.h"
#include "tests/server/cluster/cluster_nodes.h"
#include "tests/server/cluster/cluster_stores.h"
#include "tests/server/online_device.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"
#include "view/match/game_manager_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

namespace Velkor {
namespace {

using nlohmann::json;
using server::Matchmaker;
using server::RedisAddress;
using server::RedisLink;
using velkor::testing::ClusterStores;
using velkor::testing::NodeId;
using velkor::testing::OnlineDevice;
using velkor::testing::ServerProcess;
using velkor::testing::StartClusterNodes;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

bool IsResult(GameState s) { return s == GameState::Win || s == GameState::Defeat || s == GameState::Draw; }

std::int64_t PlayCount(const json& profile) {
    if (!profile.is_object() || !profile.contains("stats")) return 0;  // no save yet
    return profile["stats"]["totalGameStats"].value("playCount", std::int64_t{0});
}

std::string ErrorCode(const std::optional<json>& answer) {
    if (!answer) return "closed";
    if (answer->value("ok", false)) return "none";
    return (*answer)["error"].value("code", "?");
}

// Three devices signed in to one node of three ask for rooms of three modes: each new room goes to
// the least-loaded node, so two are played on the other nodes, through the tickets matchmaking gave.
TEST(ClusterHandoff, DevicesSignedInToOneNodePlayWholeMatchesOnTheNodesThatHostTheirRooms) {
    TempDir dir;
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    try {
        nodes = StartClusterNodes(dir.path(), 3, {"--room-steps-per-tick", "50"});
    } catch (const std::exception& e) {
        FAIL() << "the cluster did not start: " << e.what();
    }
    const GameMode modes[] = {GameMode::TeamSoccer, GameMode::LastManStanding, GameMode::DodgeBall};
    std::vector<std::unique_ptr<OnlineDevice>> devices;
    std::vector<std::int64_t> playedBefore;
    for (int i = 0; i < 3; ++i) {
        devices.push_back(std::make_unique<OnlineDevice>(dir.path() / ("device" + std::to_string(i)), nodes[0]->url()));
        ASSERT_TRUE(devices.back()->started());
        auto scope = devices.back()->Scope();
        playedBefore.push_back(PlayCount(devices.back()->StoredProfile()));
        // One follows its room as JSON deltas, as a device that knows no other form does.
        if (i == 1) std::dynamic_pointer_cast<RemoteCloudBackend>(ICloudBackend::Default())->SetCompactRooms(false);
    }
    for (int i = 0; i < 3; ++i) devices[i]->StartMatch(modes[i]);

    const auto over = [](OnlineDevice& d) {
        auto scope = d.Scope();
        return d.view() && IsResult(d.view()->gameState()) && d.view()->gameResult() && d.arbiter() && d.arbiter()->roomClosed();
    };
    const auto allOver = [&] {
        for (auto& d : devices)
            if (!over(*d)) return false;
        return true;
    };
    for (int frame = 0; frame < 100000 && !allOver(); ++frame) {
        for (auto& d : devices) d->Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string logs;
    for (auto& node : nodes) logs += node->Log();
    ASSERT_TRUE(allOver()) << logs;

    std::set<std::string> rooms;
    int elsewhere = 0;
    RedisLink redis(RedisAddress::Parse(ClusterStores::Shared().redisUrl()));
    for (int i = 0; i < 3; ++i) {
        auto scope = devices[i]->Scope();
        auto* arbiter = devices[i]->arbiter();
        EXPECT_EQ(arbiter->RoomLostReason(), "") << "device " << i;
        const auto room = arbiter->LastUpdatedGameRoomData();
        ASSERT_NE(room, nullptr);
        rooms.insert(room->id);
        elsewhere += arbiter->playsElsewhere();
        EXPECT_EQ(arbiter->followsCompactForm(), i != 1) << "device " << i;
        // Its match over, the room left the cluster's directory with its seats.
        EXPECT_EQ(redis.Command({"EXISTS", "velkor:room:" + room->id, "velkor:seat:" + devices[i]->userId()}).integer, 0);
        // The result is in the profile, read through the node the device signed in to.
        EXPECT_EQ(PlayCount(devices[i]->StoredProfile()), playedBefore[i] + 1) << "device " << i;
    }
    EXPECT_EQ(rooms.size(), 3u);
    EXPECT_EQ(elsewhere, 2) << "one room on each node: " << logs;
}

// 60 devices signed in over three nodes ask for TeamSoccer rooms at once, through the nodes as a
// device asks: each is seated where matchmaking says, on its own node or through its ticket on
// another (asking again, as a device does, when computer players filled the room meanwhile). No
// room holds more than its six seats, every person the cluster seated is in their room's record
// once, and the rooms are spread over the nodes.
TEST(ClusterHandoff, SixtyDevicesOverThreeNodesAskingAtOnceAreSeatedInRoomsSpreadOverTheNodes) {
    constexpr int kDevices = 60, kSeats = 6, kTries = 5;
    TempDir dir;
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    try {
        nodes = StartClusterNodes(dir.path(), 3, {"--max-connections-per-address", "1000"});
    } catch (const std::exception& e) {
        FAIL() << "the cluster did not start: " << e.what();
    }
    std::vector<std::unique_ptr<TestClient>> home, seated(kDevices);
    std::vector<std::string> accounts;
    for (int d = 0; d < kDevices; ++d) {
        home.push_back(std::make_unique<TestClient>(nodes[d % 3]->url()));
        accounts.push_back(home.back()->SignIn()["result"]["userId"].get<std::string>());
    }
    const json ask = {{"name", "findWaitingGameRoom"}, {"param", {{"mode", static_cast<int>(GameMode::TeamSoccer)}, {"seat", json::object()}}}};
    std::vector<std::int64_t> asked;
    for (auto& device : home) asked.push_back(device->Send("call", ask));

    std::map<std::string, std::set<std::string>> byRoom;  // the people each room's node seated
    std::map<std::string, std::set<std::string>> roomsByNode;
    std::map<std::string, TestClient*> reader;  // a connection seated in each room
    for (int d = 0; d < kDevices; ++d) {
        std::optional<json> answer = home[d]->Answer(asked[d]);
        for (int attempt = 1;; ++attempt) {
            ASSERT_EQ(ErrorCode(answer), "none") << answer->dump();
            json seat = (*answer)["result"]["data"];
            TestClient* in = home[d].get();
            std::string node = nodes[d % 3]->url();
            if (seat.contains("ticket")) {
                node = seat["node"].get<std::string>();
                seated[d] = std::make_unique<TestClient>(node);
                const auto joined = seated[d]->Request("joinWithTicket", {{"ticket", seat["ticket"]}});
                if (ErrorCode(joined) == "room_full" && attempt < kTries) {
                    answer = home[d]->Request("call", ask);
                    continue;
                }
                ASSERT_EQ(ErrorCode(joined), "none") << joined->dump();
                seat = (*joined)["result"];
                in = seated[d].get();
            }
            const std::string room = seat["path"].get<std::string>();
            byRoom[room].insert(accounts[d]);
            roomsByNode[node].insert(room);
            reader[room] = in;
            break;
        }
    }
    std::size_t people = 0;
    for (const auto& [room, seatedThere] : byRoom) {
        people += seatedThere.size();
        // The room as its node holds it now: its people each once, computer players in seats left.
        const auto value = reader[room]->Request("get", {{"path", room}});
        ASSERT_EQ(ErrorCode(value), "none");
        std::multiset<std::string> uids;
        for (const auto& player : (*value)["result"]["value"]["players"])
            if (!player.value("uid", "").starts_with("_ai_")) uids.insert(player.value("uid", ""));
        EXPECT_EQ(uids, std::multiset<std::string>(seatedThere.begin(), seatedThere.end())) << room;
        EXPECT_LE((*value)["result"]["value"]["players"].size(), static_cast<std::size_t>(kSeats)) << room;
    }
    EXPECT_EQ(people, static_cast<std::size_t>(kDevices));
    ASSERT_EQ(roomsByNode.size(), 3u);
    for (const auto& [node, rooms] : roomsByNode) EXPECT_GE(rooms.size(), 2u) << node;
}

// A ticket seats its account once, only at the node that hosts its room, and only while it lives;
// the connection it seats reaches that room and nothing of the profile.
TEST(ClusterHandoff, ATicketSeatsItsAccountOnceAndOnlyAtTheNodeHostingItsRoom) {
    TempDir dir;
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    try {
        nodes = StartClusterNodes(dir.path(), 2);
    } catch (const std::exception& e) {
        FAIL() << "the cluster did not start: " << e.what();
    }
    TestClient home(nodes[0]->url());
    const std::string userId = home.SignIn()["result"]["userId"].get<std::string>();
    const auto address = RedisAddress::Parse(ClusterStores::Shared().redisUrl());
    Matchmaker matchmaker(address);
    const std::string mode = std::to_string(static_cast<int>(GameMode::TeamSoccer));
    const auto seat = matchmaker.TakeSeat(userId, mode, 6);
    ServerProcess& host = NodeId(*nodes[0]) == seat.node ? *nodes[0] : *nodes[1];
    ServerProcess& other = &host == nodes[0].get() ? *nodes[1] : *nodes[0];
    // Asked again, the same seat comes with a new ticket each time.
    const auto ticketFor = [&] { return matchmaker.TakeSeat(userId, mode, 6).ticket; };
    const std::string expired = ticketFor();
    RedisLink(address).Command({"PEXPIRE", "velkor:ticket:" + expired, "1"});
    while (RedisLink(address).Command({"EXISTS", "velkor:ticket:" + expired}).integer != 0) std::this_thread::yield();

    struct Case {
        const char* what;
        ServerProcess* node;
        json ticket;
        const char* code;
    };
    const Case refused[] = {
        {"made up", &host, "madeUpButWellFormed", "denied"},
        {"expired", &host, expired, "denied"},
        {"for a room of another node", &other, ticketFor(), "denied"},
        {"not a name", &host, "a b", "bad_request"},
        {"too long", &host, std::string(65, 'x'), "bad_request"},
        {"not a text", &host, 42, "bad_request"},
    };
    for (const auto& c : refused) {
        TestClient device(c.node->url());
        EXPECT_EQ(ErrorCode(device.Request("joinWithTicket", {{"ticket", c.ticket}})), c.code) << c.what;
        // Refused, it is signed in to nothing.
        EXPECT_EQ(ErrorCode(device.Request("get", {{"path", "user_data/v1/" + userId}})), "unauthorized") << c.what;
    }

    const std::string ticket = ticketFor();
    TestClient seated(host.url());
    const auto joined = seated.Request("joinWithTicket", {{"ticket", ticket}, {"seat", {{"displayName", "Ann"}}}});
    ASSERT_EQ(ErrorCode(joined), "none") << joined->dump();
    const std::string path = (*joined)["result"]["path"].get<std::string>();
    EXPECT_TRUE(path.ends_with("/" + seat.room)) << path;
    EXPECT_EQ((*joined)["result"]["room"]["players"][0]["uid"], userId);
    EXPECT_EQ(ErrorCode(seated.Request("subscribe", {{"sub", 1}, {"path", path}, {"form", "compact"}})), "none");
    for (const auto& [op, body] : std::vector<std::pair<std::string, json>>{
             {"get", {{"path", "user_data/v1/" + userId}}},
             {"set", {{"path", "user_data/v1/" + userId + "/coins"}, {"value", 1}}},
             {"signIn", json::object()},
             {"setDisplayName", {{"displayName", "Bob"}}},
             {"call", {{"name", "findWaitingGameRoom"}, {"param", {{"mode", 1}}}}}})
        EXPECT_EQ(ErrorCode(seated.Request(op, body)), "denied") << op;

    TestClient again(host.url());
    EXPECT_EQ(ErrorCode(again.Request("joinWithTicket", {{"ticket", ticket}})), "denied") << "a ticket is good once";
    EXPECT_EQ(host.Log().find(ticket), std::string::npos) << "tickets are never logged";
}

}  // namespace
}  // namespace Velkor
