/*
 * Plays a matchmaking handoff between two fake servers and one device runtime. The home server
 * answers the search for a room with another server's address and a ticket; the arbiter then takes
 * the ticket to that host, which seats it, refuses it or can't be reached. Each case checks the
 * arbiter's room, where it plays and the reason it gives, and a seated one also checks which
 * server received which requests.
 */
#include "arbiter/network/game_arbiter_network.h"
#include "engine/io/resources.h"
#include "scenes/runtime/game_runtime.h"
#include "tests/server/fake_server.h"
#include "tests/server/server_process.h"
#include "tests/support/test_app.h"

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::FakeAnswer;
using velkor::testing::FakeServer;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;

// Matchmaking may hand the seat to another server with a ticket: the device shows the ticket
// there on a link of its own and plays the room on it, or, refused, tells the person so.
TEST(SeatHandoff, TheDevicePlaysTheRoomOnTheServerThatHostsItOrSaysTheSeatWasRefused) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    const std::string path = GameArbiterNetwork::RoomsPath(GameMode::TeamSoccer) + "/room-1";
    enum class Host {
        Seats,
        Refuses,
        Unreachable
    };
    // `urlValid` says whether the home server hands out a WebSocket address at all; `lost` is the
    // reason the device must give afterwards, empty when it gives none.
    struct Case {
        const char* name;
        Host host;
        bool urlValid;
        bool seated;
        const char* lost;
    };
    const Case cases[] = {
        {"seated", Host::Seats, true, true, ""},
        {"refused", Host::Refuses, true, false, GameArbiterNetwork::kSeatRefusedMessage},
        {"out of reach", Host::Unreachable, true, false, GameArbiterNetwork::kSeatRefusedMessage},
        {"not a server's address", Host::Seats, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the ticket request is scripted; the rest gets the fake's usual answer, so the
        // device can connect and sign in as it would elsewhere.
        FakeServer host([&](FakeServer& s, const json& r) {
            if (r.value("op", "") != "joinWithTicket") return s.Honest(r);
            if (c.host == Host::Refuses)
                return FakeAnswer::Text(json{{"id", r["id"]}, {"ok", false}, {"error", {{"code", "denied"}, {"message", "used"}}}}.dump());
            return FakeAnswer::Ok(r, {{"path", path}, {"room", json::object()}, {"schema", GameArbiterNetwork::kRoomSchema}});
        });
        // Out of reach is a port that was free a moment ago, so nothing should answer there. The
        // bad address has the http scheme where the device needs ws.
        const std::string hostUrl = c.host == Host::Unreachable ? "ws://127.0.0.1:" + std::to_string(ServerProcess::FreePort())
                                    : c.urlValid                ? host.url()
                                                                : "http://127.0.0.1:1/";
        // The answer names a node and a ticket in place of a room, which is what sends the device
        // elsewhere. `hostUrl` is captured by reference and so has to be declared before this
        // server.
        FakeServer home([&](FakeServer& s, const json& r) {
            if (r.value("op", "") != "call" || r.value("name", "") != "findWaitingGameRoom") return s.Honest(r);
            return FakeAnswer::Ok(r, {{"data", {{"node", hostUrl}, {"ticket", "ticket1"}, {"schema", GameArbiterNetwork::kRoomSchema}}}});
        });
        TempDir dir;
        RuntimeOptions options;
        options.dataDir = dir.path();
        options.serverUrl = home.url();
        GameRuntime device(options);
        ASSERT_TRUE(device.RunStartUp()) << device.FailureReason();
        engine::Application::Scope scope(device.app());
        auto* arbiter = engine::GameObject::Create("Arbiter")->AddComponent<GameArbiterNetwork>();
        auto found = arbiter->FindWaitingGameRoom(GameMode::TeamSoccer);
        ASSERT_TRUE(device.RunUntil([&] { return found.IsCompleted(); }));
        // A bad address leaves the device without a room but also without a reason, unlike a
        // refused ticket or a host that can't be reached.
        EXPECT_EQ(arbiter->trackingGameRoomRef(), c.seated ? path : "");
        EXPECT_EQ(arbiter->playsElsewhere(), c.seated);
        EXPECT_EQ(arbiter->RoomLostReason(), c.lost);
        if (!c.seated) continue;
        // The ticket went to the hosting server with the seat, and the room is followed there only.
        ASSERT_TRUE(device.RunUntil([&] { return host.Count("subscribe") > 0; }));
        for (const auto& r : host.Requests()) {
            if (r.value("op", "") == "joinWithTicket") {
                EXPECT_EQ(r.value("ticket", ""), "ticket1");
            }
        }
        // Requests without a path read as empty and pass; one that names the room would mean the
        // device still follows it at home.
        for (const auto& r : home.Requests()) EXPECT_NE(r.value("path", ""), path) << r.dump();
    }
}

}  // namespace
}  // namespace Velkor
