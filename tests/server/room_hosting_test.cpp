#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

constexpr int kTeamSoccer = 1;
constexpr int kTeamSoccerSeats = 6;

// A server that hosts the online rooms, and devices that speak its protocol by hand.
class RoomHostingTest : public ::testing::Test {
protected:
    // Ten steps a tick: matches play ten times faster than real time.
    explicit RoomHostingTest(const std::string& roomThreads = "1")
        : server(dir.path() / "data", {"--room-steps-per-tick", "10", "--room-threads", roomThreads}) {}

    std::unique_ptr<TestClient> Device() {
        auto device = std::make_unique<TestClient>(server.url());
        EXPECT_TRUE(device->SignIn().value("ok", false));
        return device;
    }
    static json Find(TestClient& device, int mode = kTeamSoccer) {
        auto answer = device.Request("call", {{"name", "findWaitingGameRoom"},
                                              {"param", {{"mode", mode}, {"seat", {{"displayName", "me"}}}}}});
        EXPECT_TRUE(answer && answer->value("ok", false)) << (answer ? answer->dump() : "no answer");
        return answer ? (*answer)["result"]["data"] : json();
    }
    static std::string ErrorCode(const std::optional<json>& answer) {
        if (!answer || answer->value("ok", true)) return "none";
        return (*answer)["error"].value("code", "no code");
    }
    static json Get(TestClient& device, const std::string& path) {
        auto answer = device.Request("get", {{"path", path}});
        return answer && answer->value("ok", false) ? (*answer)["result"]["value"] : json();
    }
    static int SeatOf(const json& room, const std::string& uid) {
        for (std::size_t i = 0; i < room["players"].size(); ++i)
            if (room["players"][i].value("uid", "") == uid) return static_cast<int>(i);
        return -1;
    }

    TempDir dir;
    ServerProcess server;
};

// The same server with its rooms on this many threads.
class OnRoomThreads : public RoomHostingTest, public ::testing::WithParamInterface<const char*> {
protected:
    OnRoomThreads() : RoomHostingTest(GetParam()) {}
};

// Many devices asking at once: every one gets a seat, none twice, and no room holds more people
// than it has seats, while the rooms already open step on one thread or several.
TEST_P(OnRoomThreads, ConcurrentJoinsNeverOverFillARoomOrLoseASeat) {
    constexpr int kDevices = 26;
    std::vector<std::unique_ptr<TestClient>> devices;
    std::vector<std::string> uids;
    for (int i = 0; i < kDevices; ++i) {
        devices.push_back(std::make_unique<TestClient>(server.url()));
        const json signedIn = devices.back()->SignIn();
        ASSERT_TRUE(signedIn.value("ok", false));
        uids.push_back(signedIn["result"]["userId"].get<std::string>());
    }
    // All the requests are on the wire before the first answer is read.
    std::vector<std::int64_t> ids;
    for (auto& d : devices)
        ids.push_back(d->Send("call", {{"name", "findWaitingGameRoom"}, {"param", {{"mode", kTeamSoccer}}}}));
    std::map<std::string, std::vector<std::string>> seatedIn;
    for (int i = 0; i < kDevices; ++i) {
        auto answer = devices[i]->Answer(ids[i]);
        ASSERT_TRUE(answer && answer->value("ok", false)) << (answer ? answer->dump() : "no answer");
        const json& data = (*answer)["result"]["data"];
        EXPECT_GE(SeatOf(data["room"], uids[i]), 0) << "the answer's room holds the device's seat";
        seatedIn[data["path"].get<std::string>()].push_back(uids[i]);
    }
    std::set<std::string> seen;
    for (const auto& [path, people] : seatedIn) {
        EXPECT_EQ(path.rfind("game_rooms/v5/teamsoccer/", 0), 0u) << path;
        // A device reads only a room it sits in.
        const auto reader = std::find(uids.begin(), uids.end(), people.front()) - uids.begin();
        const json room = Get(*devices[static_cast<std::size_t>(reader)], path);
        ASSERT_TRUE(room.is_object()) << path;
        EXPECT_LE(room["players"].size(), static_cast<std::size_t>(kTeamSoccerSeats)) << path;
        for (const auto& uid : people) {
            EXPECT_GE(SeatOf(room, uid), 0) << uid << " lost its seat in " << path;
            EXPECT_TRUE(seen.insert(uid).second) << uid << " seated twice";
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kDevices));
    EXPECT_GE(seatedIn.size(), 5u);  // 26 people need five rooms of six
}
INSTANTIATE_TEST_SUITE_P(Threads, OnRoomThreads, ::testing::Values("1", "3"));

// A device chooses only its seat's name and ship, within bounds; the seat's uid is its account's.
TEST_F(RoomHostingTest, ASeatTakesOnlyTheNameAndShipTheDeviceAsksForWithinBounds) {
    TestClient device(server.url());
    const json signedIn = device.SignIn();
    ASSERT_TRUE(signedIn.value("ok", false));
    std::string name;
    for (int i = 0; i < 40; ++i) name += "\xC3\xA9";  // 80 bytes of two-byte letters
    const json asked = {{"uid", "someone-else"}, {"displayName", name}, {"characterId", 99}, {"characterRank", 1000}, {"ready", true}, {"team", 1}};
    auto answer = device.Request("call", {{"name", "findWaitingGameRoom"}, {"param", {{"mode", kTeamSoccer}, {"seat", asked}}}});
    ASSERT_TRUE(answer && answer->value("ok", false));
    const json seat = (*answer)["result"]["data"]["room"]["players"][0];
    EXPECT_EQ(seat["uid"], signedIn["result"]["userId"]);
    EXPECT_EQ(seat["displayName"], name.substr(0, 64));  // cut between letters
    EXPECT_EQ(seat["characterId"], 0);
    EXPECT_EQ(seat["characterRank"], 100);
    EXPECT_EQ(seat["ready"], false);
    EXPECT_EQ(seat["team"], -1);

    auto refused = device.Request("call", {{"name", "findWaitingGameRoom"}, {"param", {{"mode", 2}}}});
    EXPECT_EQ(ErrorCode(refused), "failed") << "no online rooms of the tutorial";
}

// A device writes nothing into a room but its own seat's input: every other write is refused and
// the room does not take it.
TEST_F(RoomHostingTest, EveryWriteButTheOwnSeatsInputIsDeniedAndChangesNothing) {
    auto mine = Device();
    auto other = Device();
    const json found = Find(*mine);
    const json joined = Find(*other);
    const std::string room = found["path"].get<std::string>();
    ASSERT_EQ(joined["path"], found["path"]);
    const std::string myUid = found["room"]["players"][0]["uid"].get<std::string>();
    const int otherSeat = SeatOf(Get(*mine, room), joined["room"]["players"].back()["uid"].get<std::string>());
    ASSERT_GE(otherSeat, 0);
    const json marker = {{"direction", {{"x", 0.25}, {"y", 0.5}}}};
    const std::string otherSeatPath = room + "/players/" + std::to_string(otherSeat);
    const struct {
        const char* what;
        std::string path;
        json value;
    } cases[] = {
        {"the whole room", room, {{"id", "x"}}},
        {"the seats", room + "/players", json::array()},
        {"the owner", room + "/ownerId", "someone"},
        {"the ball", room + "/ball", {{"position", {{"x", 9}, {"y", 0}, {"z", 9}}}}},
        {"an event", room + "/gameEvents/0", {{"type", 0}, {"json", "{}"}}},
        {"the own seat's pose", room + "/players/0/dynamic", {{"playerState", 6}}},
        {"the own seat's name", room + "/players/0/displayName", "renamed"},
        {"another seat's input", otherSeatPath + "/inputStream", marker},
        {"another seat's events", otherSeatPath + "/inputEvents/0", {{"type", 2}, {"json", "{\"type\":2}"}}},
        {"a new room", "game_rooms/v5/teamsoccer/mine", {{"id", "mine"}}},
    };
    for (const auto& c : cases) {
        const json before = Get(*mine, c.path);
        EXPECT_EQ(ErrorCode(mine->Request("set", {{"path", c.path}, {"value", c.value}})), "denied") << c.what;
        if (c.path.rfind(room + "/", 0) == 0) {
            const json children = {{c.path.substr(room.size() + 1), c.value}};
            EXPECT_EQ(ErrorCode(mine->Request("update", {{"path", room}, {"value", children}})), "denied") << c.what;
        }
        const json after = Get(*mine, c.path);
        EXPECT_NE(after, c.value) << c.what;
        // The ball and the poses are the match's to change, and computer players may take free
        // seats meanwhile; everything else stays as it was.
        if (c.path == room + "/players") {
            ASSERT_TRUE(after.is_array()) << c.what;
            ASSERT_GE(after.size(), before.size()) << c.what;
            for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << c.what;
        } else if (c.path.find("/ball") == std::string::npos && c.path.find("/dynamic") == std::string::npos && c.path != room) {
            EXPECT_EQ(after, before) << c.what;
        }
    }
    EXPECT_EQ(Get(*mine, room + "/ownerId"), myUid);

    // The own seat's input is taken, and the room publishes it. (The seats may have been put in
    // their teams' order meanwhile: the own seat is looked up again.)
    // A write that meets the seats moving is tried again at the seat's new place.
    std::string mySeat, streamError, eventError;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int seat = SeatOf(Get(*mine, room), myUid);
        mySeat = room + "/players/" + std::to_string(seat);
        streamError = ErrorCode(mine->Request("set", {{"path", mySeat + "/inputStream"}, {"value", marker}}));
        eventError =
            ErrorCode(mine->Request("set", {{"path", mySeat + "/inputEvents/0"}, {"value", {{"type", 2}, {"json", "{\"type\":2}"}}}}));
        if ((streamError == "none" && eventError == "none") || SeatOf(Get(*mine, room), myUid) == seat) break;
    }
    ASSERT_EQ(streamError, "none");
    EXPECT_EQ(eventError, "none");
    for (int i = 0; i < 100 && Get(*mine, mySeat + "/inputStream") != marker; ++i) mine->Request("get", {{"path", room}});
    EXPECT_EQ(Get(*mine, mySeat + "/inputStream"), marker);
}

// What one device sends can't stop its room: garbage in its own seat's input is refused, a flood
// gets it disconnected, and the match plays on for the others.
TEST_F(RoomHostingTest, TheRoomPlaysOnAfterGarbageOrAFloodFromOneDevice) {
    auto rogue = Device();
    auto watcher = Device();
    const std::string room = Find(*rogue)["path"].get<std::string>();
    ASSERT_EQ(Find(*watcher)["path"], room);
    const std::string seat = room + "/players/0";
    const struct {
        const char* what;
        std::string path;
        json value;
    } garbage[] = {
        {"a text for a stream", seat + "/inputStream", "left"},
        {"a stream of texts", seat + "/inputStream", {{"direction", {{"x", "far"}, {"y", 1}}}}},
        {"an event out of order", seat + "/inputEvents/5", {{"type", 2}, {"json", "{\"type\":2}"}}},
        {"an event that is a number", seat + "/inputEvents/0", 7},
        {"a seat past the end", room + "/players/99/inputStream", {{"direction", {{"x", 0}, {"y", 0}}}}},
    };
    for (const auto& g : garbage)
        EXPECT_EQ(ErrorCode(rogue->Request("set", {{"path", g.path}, {"value", g.value}})), "denied") << g.what;
    rogue->SendRaw("{not json");
    EXPECT_TRUE(Get(*rogue, seat + "/inputEvents").empty());

    // Far past the rate limit: the server closes the connection.
    for (int i = 0; i < 2000; ++i)
        rogue->SendRaw(json{{"op", "set"}, {"path", seat + "/inputStream"}, {"value", {{"direction", {{"x", 1}, {"y", 0}}}}}}.dump());
    EXPECT_TRUE(rogue->WaitClosed().has_value());

    // The computer seats still join and the match goes on: once the watcher is ready, it counts
    // down and plays.
    const auto subscribed = watcher->Request("subscribe", {{"sub", 1}, {"path", room}, {"deltas", true}});
    ASSERT_EQ(ErrorCode(subscribed), "none") << subscribed->dump();
    std::size_t events = 0;
    bool ready = false;
    for (int i = 0; i < 5000 && events < 3; ++i) {
        auto e = watcher->NextEvent();
        ASSERT_TRUE(e.has_value()) << server.Log();
        if ((*e)["event"] == "value" && (*e)["value"].contains("gameEvents")) events = (*e)["value"]["gameEvents"].size();
        if ((*e)["event"] == "delta")
            for (const auto& c : (*e)["changes"])
                if (c["path"].get<std::string>().rfind("gameEvents/", 0) == 0) ++events;
        if (events > 0 && !ready) {
            // The seats are set at Ready: only now is the watcher's seat number its own for good.
            const json now = Get(*watcher, room);
            ASSERT_EQ(now["players"].size(), static_cast<std::size_t>(kTeamSoccerSeats));
            int watcherSeat = -1;
            for (std::size_t s = 0; s < now["players"].size(); ++s)
                if (now["players"][s].value("uid", "").rfind("_ai_", 0) != 0) watcherSeat = static_cast<int>(s);
            ASSERT_GE(watcherSeat, 0);  // the rogue dropped out while waiting: its seat went
            ASSERT_EQ(ErrorCode(watcher->Request("set", {{"path", room + "/players/" + std::to_string(watcherSeat) + "/inputEvents/0"},
                                                         {"value", {{"type", 2}, {"json", "{\"type\":2}"}}}})),
                      "none");
            ready = true;
        }
    }
    EXPECT_GE(events, 3u);  // Ready, CountDown, Playing
}

// A room nobody follows as JSON keeps no tree step by step: what a device reads of it, whole or
// one node, and the first value of a subscription taken late are still the room as it stands.
TEST_F(RoomHostingTest, ARoomFollowedOnlyCompactlyReadsAsItStands) {
    std::vector<std::unique_ptr<TestClient>> devices;
    std::vector<std::string> uids;
    const auto join = [&] {
        devices.push_back(std::make_unique<TestClient>(server.url()));
        uids.push_back(devices.back()->SignIn()["result"].value("userId", ""));
        return Find(*devices.back())["path"].get<std::string>();
    };
    const std::string room = join();
    ASSERT_EQ(ErrorCode(devices[0]->Request("subscribe", {{"sub", 1}, {"path", room}, {"form", "compact"}})), "none");
    for (std::size_t people = 1; people <= 3; ++people) {
        if (people > 1) {
            ASSERT_EQ(join(), room);
        }
        // The room steps between the two reads (its seats may move): each is checked on its own.
        const json whole = Get(*devices[0], room);
        const json below = {{"players", Get(*devices[0], room + "/players")}};
        for (std::size_t i = 0; i < people; ++i) {
            EXPECT_GE(SeatOf(whole, uids[i]), 0) << "person " << i << " of " << people << " in " << whole.dump();
            EXPECT_GE(SeatOf(below, uids[i]), 0) << "person " << i << " of " << people << " in " << below.dump();
        }
    }
    ASSERT_EQ(ErrorCode(devices[1]->Request("subscribe", {{"sub", 2}, {"path", room}})), "none");
    const auto first = devices[1]->NextEvent();
    ASSERT_TRUE(first.has_value());
    for (const auto& uid : uids) EXPECT_GE(SeatOf((*first)["value"], uid), 0) << uid;
}

// A device that drops out of a match under way, or leaves it from the match menu, has its seat
// flown by a computer player until it signs in again, when the seat is the person's once more.
class SeatGivenUp : public RoomHostingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SeatGivenUp, IsFlownByAComputerUntilItsPersonReturns) {
    const bool leaves = GetParam();
    auto dropping = std::make_unique<TestClient>(server.url());
    const json account = dropping->SignIn();
    ASSERT_TRUE(account.value("ok", false));
    const std::string uid = account["result"]["userId"].get<std::string>();
    const std::string token = account["result"]["token"].get<std::string>();
    auto staying = Device();
    const std::string room = Find(*dropping)["path"].get<std::string>();
    ASSERT_EQ(Find(*staying)["path"], room);

    const auto waitFor = [&](const std::function<bool(const json&)>& holds) {
        // Under the rate limit, which would close the polling connection.
        for (int i = 0; i < 4000; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(5)))
            if (const json now = Get(*staying, room); now.is_object() && holds(now)) return now;
        return json();
    };
    const auto hasState = [](const json& room, int state) {
        for (const auto& e : room.value("gameEvents", json::array()))
            if (json::parse(e.value("json", "{}")).value("state", -1) == state) return true;
        return false;
    };
    // Both people get ready once the seats are set.
    const json ready = waitFor([&](const json& r) { return hasState(r, 3); });
    ASSERT_TRUE(ready.is_object());
    const json readyEvent = {{"type", 2}, {"json", "{\"type\":2}"}};
    for (std::size_t s = 0; s < ready["players"].size(); ++s) {
        const std::string seatUid = ready["players"][s].value("uid", "");
        if (seatUid.rfind("_ai_", 0) == 0) continue;
        TestClient& d = seatUid == uid ? *dropping : *staying;
        ASSERT_EQ(ErrorCode(d.Request("set", {{"path", room + "/players/" + std::to_string(s) + "/inputEvents/0"},
                                              {"value", readyEvent}})),
                  "none");
    }
    ASSERT_TRUE(waitFor([&](const json& r) { return hasState(r, 5); }).is_object()) << "the match plays";
    const int seat = SeatOf(ready, uid);
    const std::string stream = room + "/players/" + std::to_string(seat) + "/inputStream/direction";
    const auto steered = [&](const json& r) {
        const json& d = r["players"][seat]["inputStream"]["direction"];
        return d.value("x", 0.0) != 0.0 || d.value("y", 0.0) != 0.0;
    };
    EXPECT_FALSE(steered(Get(*staying, room))) << "the person has not steered";

    if (leaves)
        ASSERT_EQ(ErrorCode(dropping->Request("call", {{"name", "leaveGameRoom"}, {"param", {{"path", room}}}})), "none");
    else
        dropping.reset();
    EXPECT_TRUE(waitFor(steered).is_object()) << "a computer player flies the seat given up";
    dropping.reset();

    TestClient back(server.url());
    ASSERT_TRUE(back.SignIn(token).value("ok", false));
    EXPECT_TRUE(waitFor([&](const json& r) { return !steered(r); }).is_object());
    for (int i = 0; i < 50; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(5)))
        EXPECT_EQ(Get(*staying, stream), json::parse(R"({"x":0.0,"y":0.0})")) << i;
    EXPECT_EQ(ErrorCode(back.Request("set", {{"path", room + "/players/" + std::to_string(seat) + "/inputStream"},
                                             {"value", {{"direction", {{"x", 1}, {"y", 0}}}}}})),
              "none");
}

INSTANTIATE_TEST_SUITE_P(Ways, SeatGivenUp, ::testing::Bool(), [](const auto& info) { return info.param ? "Left" : "Dropped"; });

// The server reports how late the room steps start, in all and by room thread: over HTTP while it
// runs, and in its log at the end.
TEST_P(OnRoomThreads, StepLatenessIsServedAsJsonAndLoggedAtStop) {
    const auto stats = [&] {
        const auto reply = velkor::testing::HttpGet(server.port(), "/api/v1/stats");
        EXPECT_EQ(reply.status, 200) << reply.body;
        return json::parse(reply.body, nullptr, false);
    };
    const json idle = stats();
    EXPECT_EQ(idle["rooms"], 0);
    EXPECT_EQ(idle["stepMs"], 20);
    EXPECT_EQ(idle["total"]["steps"], 0) << "steps with no room open are not counted";

    auto device = Device();
    Find(*device);
    json now;
    for (int i = 0; i < 2000; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(5)))
        if (now = stats(); now["total"]["steps"].get<int>() >= 5) break;
    EXPECT_EQ(now["rooms"], 1);
    ASSERT_GE(now["total"]["steps"].get<int>(), 5);
    const json& late = now["total"]["lateMs"];
    for (const char* p : {"p50", "p90", "p99", "max"}) EXPECT_TRUE(late[p].is_number()) << p;
    EXPECT_LE(late["p50"].get<double>(), late["p99"].get<double>());
    EXPECT_LE(late["p99"].get<double>(), late["max"].get<double>());
    EXPECT_TRUE(now["lastWindow"].is_object());
    ASSERT_EQ(now["threads"].size(), std::stoul(GetParam()));
    int seated = 0;
    for (const auto& thread : now["threads"]) {
        seated += thread["rooms"].get<int>();
        if (thread["rooms"] == 1) {
            EXPECT_GE(thread["total"]["steps"].get<int>(), 5) << thread.dump();
            EXPECT_TRUE(thread["total"]["lateMs"]["p99"].is_number()) << thread.dump();
        }
    }
    EXPECT_EQ(seated, 1) << "the room is on one thread";

    EXPECT_EQ(server.Terminate(), 0);
    EXPECT_NE(server.Log().find("[Server:RoomSteps] in all: "), std::string::npos) << server.Log();
}

}  // namespace
}  // namespace Velkor
