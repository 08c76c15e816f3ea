// Anyone may watch a room under way, a few seconds behind its players, and nothing a watcher
// writes into it is taken: a watcher holds no seat.
#include "tests/server/room_stream_pages.h"
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::RoomStreamTicks;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

constexpr int kTeamSoccer = 1;
constexpr std::size_t kBehindTicks = 250;  // five seconds of 20 ms steps

std::string ErrorCode(const std::optional<json>& answer) {
    if (!answer) return "no answer";
    if (answer->value("ok", false)) return "none";
    return (*answer)["error"].value("code", "no code");
}

TEST(Watcher, WatchesAnOpenRoomAFewSecondsBehindAndIsDeniedEveryWrite) {
    TempDir dir;
    ServerProcess server(dir.path() / "data", {"--room-steps-per-tick", "10"});
    TestClient player(server.url()), watcher(server.url());
    ASSERT_TRUE(player.SignIn().value("ok", false));
    ASSERT_TRUE(watcher.SignIn().value("ok", false));
    const auto found =
        player.Request("call", {{"name", "findWaitingGameRoom"}, {"param", {{"mode", kTeamSoccer}, {"seat", json::object()}}}});
    ASSERT_EQ(ErrorCode(found), "none");
    const std::string room = (*found)["result"]["data"]["path"];
    // The room is listed to watch.
    const auto listed = watcher.Request("call", {{"name", "listOpenRooms"}});
    ASSERT_EQ(ErrorCode(listed), "none");
    bool inList = false;
    for (const auto& r : (*listed)["result"]["data"]["rooms"]) inList = inList || r["path"] == room;
    EXPECT_TRUE(inList) << listed->dump();
    // Once the room has run past the delay, the watcher sees it that far behind the player.
    std::size_t seen = 0;
    for (int i = 0; i < 600 && seen == 0; ++i) {
        seen = RoomStreamTicks(watcher, room);
        if (seen == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(seen, 0u) << "the room never got far enough ahead to watch";
    EXPECT_GE(RoomStreamTicks(player, room), seen + kBehindTicks);
    // Every way into a seat's input is refused to one who holds no seat.
    const json seat = player.Request("get", {{"path", room + "/players/0"}}).value_or(json())["result"]["value"];
    for (const std::string& path : {room + "/players/0/inputStream", room + "/players/0/inputEvents/0", room + "/players/0"}) {
        EXPECT_EQ(ErrorCode(watcher.Request("set", {{"path", path}, {"value", {{"direction", {{"x", 1}, {"y", 0}}}}}})), "denied")
            << path;
        EXPECT_EQ(ErrorCode(watcher.Request("push", {{"path", room + "/players/0/inputEvents"}, {"value", {{"type", 0}, {"json", "{}"}}}})),
                  "denied");
    }
    const json after = player.Request("get", {{"path", room + "/players/0"}}).value_or(json())["result"]["value"];
    EXPECT_EQ(after["inputEvents"], seat["inputEvents"]);
    // And the watcher took no seat by watching.
    const auto left = watcher.Request("call", {{"name", "leaveGameRoom"}, {"param", {{"path", room}}}});
    ASSERT_EQ(ErrorCode(left), "none");
    EXPECT_FALSE((*left)["result"]["data"]["left"].get<bool>());
}

}  // namespace
}  // namespace Velkor
