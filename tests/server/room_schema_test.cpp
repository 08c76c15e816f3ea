/*
 * Checks how a device treats the room version named in a matchmaking answer, with a full runtime
 * talking to a scripted server. The handler replaces only the answer to "findWaitingGameRoom" and
 * leaves other requests to Honest, so start-up runs as usual. Each case then reads the outcome in
 * three places: the tracked room, the loss reason and the error log.
 */
#include "arbiter/network/game_arbiter_network.h"
#include "engine/io/resources.h"
#include "scenes/runtime/game_runtime.h"
#include "store/link/protocol_version.h"
#include "tests/server/fake_server.h"
#include "tests/support/test_app.h"

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::FakeAnswer;
using velkor::testing::FakeServer;
using velkor::testing::TempDir;

// The matchmaking answer names the version of the room records it hands out; a device follows
// only its own (or an older server's, which names none).
TEST(RoomSchema, AMatchmakingAnswerOfAnotherRoomVersionIsRefusedWithUpdateTheGame) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    struct Case {
        const char* name;
        json schema;  // null: not in the answer
        bool taken;
    };
    const Case cases[] = {
        {"the same", GameArbiterNetwork::kRoomSchema, true},
        {"none (an older server)", nullptr, true},
        {"a newer one", GameArbiterNetwork::kRoomSchema + 1, false},
        {"not a number", "five", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = GameArbiterNetwork::RoomsPath(GameMode::TeamSoccer) + "/room-1";
        FakeServer server([&](FakeServer& s, const json& r) {
            if (r.value("op", "") != "call" || r.value("name", "") != "findWaitingGameRoom") return s.Honest(r);
            json data = {{"path", path}, {"room", json::object()}};
            // A null case leaves the key out altogether instead of sending a null, which is how an
            // older server answers.
            if (!c.schema.is_null()) data["schema"] = c.schema;
            return FakeAnswer::Ok(r, {{"data", data}});
        });
        TempDir dir;
        RuntimeOptions options;
        options.dataDir = dir.path();
        options.serverUrl = server.url();
        GameRuntime device(options);
        ASSERT_TRUE(device.RunStartUp()) << device.FailureReason();
        engine::Application::Scope scope(device.app());
        auto* arbiter = engine::GameObject::Create("Arbiter")->AddComponent<GameArbiterNetwork>();
        // Capturing starts after the start-up, so only messages from the matchmaking count.
        engine::LogCapture log;
        auto found = arbiter->FindWaitingGameRoom(GameMode::TeamSoccer);
        ASSERT_TRUE(device.RunUntil([&] { return found.IsCompleted(); }));
        // A refused answer leaves no room tracked, although it carried a valid path.
        EXPECT_EQ(arbiter->trackingGameRoomRef(), c.taken ? path : "");
        EXPECT_EQ(arbiter->RoomLostReason(), c.taken ? "" : kUpdateTheGameMessage);
        // This works both ways: a taken answer must not log the message either.
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, kUpdateTheGameMessage), !c.taken);
    }
}

}  // namespace
}  // namespace Velkor
