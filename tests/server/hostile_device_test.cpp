// A device that attacks the server through what it may write and read: deep values, a profile
// grown without end, pushes around the room authority, a seat that never gets ready, input-event
// floods and reading other people's rooms. Each is refused with an answer and the server goes on.
#include "store/link/room_frame.h"
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"

#include <chrono>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

constexpr int kTeamSoccer = 1;
constexpr int kDodgeBall = 3;

std::string Nested(std::size_t levels) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += "[";
    text += "1";
    for (std::size_t i = 0; i < levels; ++i) text += "]";
    return text;
}

class HostileDeviceTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--room-steps-per-tick", "10"});
        server = std::make_unique<ServerProcess>(dir.path() / "data", args);
    }
    std::unique_ptr<TestClient> Device() {
        auto device = std::make_unique<TestClient>(server->url());
        const json signedIn = device->SignIn();
        EXPECT_TRUE(signedIn.value("ok", false)) << signedIn;
        userIds[device.get()] = signedIn["result"].value("userId", "");
        return device;
    }
    std::string Profile(TestClient& device) { return "user_data/v1/" + userIds[&device]; }
    static std::string ErrorCode(const std::optional<json>& answer) {
        if (!answer) return "no answer";
        if (answer->value("ok", false)) return "none";
        return (*answer)["error"].value("code", "no code");
    }
    static std::optional<json> Find(TestClient& device, int mode) {
        return device.Request("call", {{"name", "findWaitingGameRoom"}, {"param", {{"mode", mode}, {"seat", json::object()}}}});
    }
    static std::string RoomOf(const std::optional<json>& found) {
        return found && found->value("ok", false) ? (*found)["result"]["data"].value("path", "") : "";
    }
    static json Get(TestClient& device, const std::string& path) {
        auto answer = device.Request("get", {{"path", path}});
        return answer && answer->value("ok", false) ? (*answer)["result"]["value"] : json("refused");
    }
    int SeatIndex(const json& room, TestClient& device) {
        for (std::size_t i = 0; room.contains("players") && i < room["players"].size(); ++i)
            if (room["players"][i].value("uid", "") == userIds[&device]) return static_cast<int>(i);
        return -1;
    }
    // The server still answers a good device at once.
    void ExpectServing() {
        ASSERT_TRUE(server->running()) << server->Log();
        TestClient good(server->url());
        ASSERT_TRUE(good.SignIn().value("ok", false));
        EXPECT_EQ(ErrorCode(good.Request("call", {{"name", "getTime"}})), "none");
    }

    TempDir dir;
    std::unique_ptr<ServerProcess> server;
    std::map<TestClient*, std::string> userIds;
};

// Nesting crashed the server (its store and key checks recursed once per level): now a value
// deeper than the store's limit gets an error answer, by whichever operation it comes.
TEST_F(HostileDeviceTest, DeeplyNestedValuesAreRefusedWithAnAnswer) {
    Start();
    auto device = Device();
    const std::string own = Profile(*device);
    const struct {
        const char* what;
        std::size_t levels;
    } depths[] = {{"just past the store's limit", 33}, {"past the message's limit", 65}, {"ten thousand levels", 10000}};
    for (const auto& d : depths) {
        const std::string value = Nested(d.levels);
        const std::string messages[] = {
            R"({"id":1,"op":"set","path":")" + own + R"(/basic","value":)" + value + "}",
            R"({"id":1,"op":"update","path":")" + own + R"(","value":{"basic":)" + value + "}}",
            R"({"id":1,"op":"push","path":")" + own + R"(/list","value":)" + value + "}",
        };
        for (const auto& m : messages) {
            device->SendRaw(m);
            const auto answer = device->AnyAnswer();
            EXPECT_EQ(ErrorCode(answer), "bad_request") << d.what << ": " << m.substr(0, 60);
        }
    }
    EXPECT_EQ(Get(*device, own), json()) << "nothing of them was stored";
    const json fits = json::parse(Nested(30));
    EXPECT_EQ(ErrorCode(device->Request("set", {{"path", own + "/basic"}, {"value", fits}})), "none");
    EXPECT_EQ(Get(*device, own + "/basic"), fits);
    ExpectServing();
}

// A profile grows only to its quota: past it a write is refused with a clear error, the store
// does not grow, and the owner still reads the whole of it.
TEST_F(HostileDeviceTest, AProfileGrowsOnlyToItsQuotaAndItsOwnerStillReadsIt) {
    Start();
    auto device = Device();
    const std::string own = Profile(*device);
    const std::string blob(60 * 1024, 'x');
    int taken = 0;
    std::string refusal;
    for (int i = 0; i < 40 && refusal.empty(); ++i) {
        const auto answer = device->Request("set", {{"path", own + "/blob" + std::to_string(i)}, {"value", blob}});
        if (ErrorCode(answer) == "none")
            ++taken;
        else
            refusal = ErrorCode(answer);
    }
    EXPECT_EQ(refusal, "quota_exceeded");
    EXPECT_GE(taken, 5);
    EXPECT_LE(taken, 9) << "512 KiB of 60 KiB values";
    const json whole = Get(*device, own);
    ASSERT_TRUE(whole.is_object()) << "the owner reads the profile: " << whole.dump().substr(0, 80);
    EXPECT_EQ(whole.size(), static_cast<std::size_t>(taken));
    // Making room again works: a profile over nothing but its quota is never locked.
    EXPECT_EQ(ErrorCode(device->Request("set", {{"path", own + "/blob0"}, {"value", nullptr}})), "none");
    EXPECT_EQ(ErrorCode(device->Request("set", {{"path", own + "/small"}, {"value", 1}})), "none");

    json wide = json::object();
    for (int i = 0; i < 1001; ++i) wide["k" + std::to_string(i)] = i;
    EXPECT_EQ(ErrorCode(device->Request("set", {{"path", own + "/wide"}, {"value", wide}})), "quota_exceeded");
    // Another account has a quota of its own.
    auto other = Device();
    EXPECT_EQ(ErrorCode(other->Request("set", {{"path", Profile(*other) + "/blob"}, {"value", blob}})), "none");
    ExpectServing();
}

// Pushes went around the room authority: into any seat's input and into rooms that did not exist.
TEST_F(HostileDeviceTest, PushesMeetTheRoomAuthorityLikeEveryOtherWrite) {
    Start();
    auto device = Device();
    const std::string room = RoomOf(Find(*device, kTeamSoccer));
    ASSERT_FALSE(room.empty());
    const json before = Get(*device, room + "/players/0");
    const std::string targets[] = {
        room + "/players/0/inputStream",
        room + "/players/0/inputEvents",
        room + "/players/0/inputEvents/0",
        room + "/players/1/inputStream",
        room + "/players",
        "game_rooms/v5/teamsoccer/made-up/players/0/inputStream",
        "game_rooms/v5/made-up",
    };
    for (const auto& path : targets)
        EXPECT_EQ(ErrorCode(device->Request("push", {{"path", path}, {"value", {{"type", 2}, {"json", "{}"}}}})), "denied")
            << path;
    EXPECT_EQ(Get(*device, "game_rooms/v5/teamsoccer/made-up"), json()) << "no room was made";
    const json after = Get(*device, room + "/players/0");
    EXPECT_EQ(after["inputEvents"], before["inputEvents"]);
    EXPECT_EQ(after["inputStream"], before["inputStream"]);
}

// A seat that never said ready held its room at Ready for ever; now, after the wait, a computer
// player flies it and the match starts.
TEST_F(HostileDeviceTest, ASeatThatNeverGetsReadyIsFlownAndTheMatchStarts) {
    Start({"--ready-wait-seconds", "1"});
    auto idle = Device();
    const std::string room = RoomOf(Find(*idle, kTeamSoccer));
    ASSERT_FALSE(room.empty());
    constexpr int kCountDown = 4;
    ASSERT_EQ(ErrorCode(idle->Request("subscribe", {{"sub", 1}, {"path", room + "/state"}})), "none");
    // The room fills with computer players, waits one second at Ready, then counts down; each
    // change of state is an event, and the test client waits for each at most 20 s (generous).
    int state = 0;
    while (state < kCountDown) {
        const auto event = idle->NextEvent();
        if (!event) break;
        state = (*event)["value"].is_number_integer() ? (*event)["value"].get<int>() : 0;
    }
    EXPECT_GE(state, kCountDown) << "the last state seen";
    EXPECT_EQ(Get(*idle, room + "/players/0/ready"), true);
}

// One address opens only its share of rooms, and one account waits in one room at a time.
TEST_F(HostileDeviceTest, RoomsAreCappedPerAddressAndOneAccountWaitsInOneRoom) {
    Start({"--max-rooms-per-address", "2"});
    auto first = Device();
    auto second = Device();
    auto third = Device();
    const std::string soccer = RoomOf(Find(*first, kTeamSoccer));
    ASSERT_FALSE(soccer.empty());
    ASSERT_EQ(RoomOf(Find(*second, kTeamSoccer)), soccer) << "joining a waiting room opens nothing";
    const std::string dodge = RoomOf(Find(*second, kDodgeBall));
    ASSERT_FALSE(dodge.empty());
    EXPECT_EQ(SeatIndex(Get(*first, soccer), *second), -1) << "asking for another mode gave up the first seat";
    const auto refused = Find(*third, 0);  // LastManStanding: a third room from one address
    EXPECT_EQ(ErrorCode(refused), "failed");
    EXPECT_NE((*refused)["error"].value("message", "").find("as many rooms"), std::string::npos) << *refused;
    EXPECT_EQ(RoomOf(Find(*third, kDodgeBall)), dodge) << "a room of the address still takes people";
}

// Input events have a size and a rate that no person's controls reach.
TEST_F(HostileDeviceTest, InputEventsAreBoundedInSizeAndRate) {
    Start();
    auto device = Device();
    const std::string room = RoomOf(Find(*device, kTeamSoccer));
    ASSERT_FALSE(room.empty());
    // The seats are ordered again when the match begins, which may come while the events go.
    const auto seatPath = [&] { return room + "/players/" + std::to_string(SeatIndex(Get(*device, room), *device)); };
    std::string seat = seatPath();
    const json big = {{"type", 0}, {"json", std::string(60 * 1024 - 200, 'x')}};
    EXPECT_EQ(ErrorCode(device->Request("set", {{"path", seat + "/inputEvents/0"}, {"value", big}})), "denied");

    const auto start = std::chrono::steady_clock::now();
    int taken = 0;
    for (int i = 0; i < 300; ++i) {
        const json event = {{"type", 0}, {"json", "{\"capture\":" + std::string(i % 2 ? "false" : "true") + "}"}};
        const auto answer = device->Request("set", {{"path", seat + "/inputEvents/" + std::to_string(taken)}, {"value", event}});
        if (ErrorCode(answer) == "none")
            ++taken;
        else if (answer && (*answer)["error"].value("message", "") == "that seat is not yours")
            seat = seatPath();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 40 at once, then 20 a second: however slowly the machine sent them.
    EXPECT_LE(taken, 41 + static_cast<int>(seconds * 20.0)) << "over " << seconds << " s";
    EXPECT_GE(taken, 40);
}

// A large message costs its parse whatever it asks for: a connection sends only so many bytes a
// second, and the connections of one address share a budget, so reconnecting starts nothing afresh.
TEST_F(HostileDeviceTest, BytesPerSecondAreBoundedPerConnectionAndPerAddress) {
    constexpr double kRate = 100000;  // bytes a second; two 64 KiB messages at once
    Start({"--max-bytes-per-second", "100000"});
    const std::string big = R"({"id":1,"op":"call","name":"getTime","pad":")" + std::string(60000, 'x') + R"("})";
    std::string token;
    const auto start = std::chrono::steady_clock::now();
    int answered = 0, connections = 0;
    std::vector<std::string> reasons;
    for (; connections < 40; ++connections) {
        TestClient device(server->url());
        const json signedIn = device.SignIn(token);
        ASSERT_TRUE(signedIn.value("ok", false)) << signedIn;
        if (token.empty()) token = signedIn["result"].value("token", "");
        for (int i = 0; i < 40; ++i) {
            device.SendRaw(big);
            if (ErrorCode(device.AnyAnswer()) != "none") break;
            ++answered;
        }
        reasons.push_back(device.WaitClosed().value_or("not closed"));
        if (reasons.back().find("from your address") != std::string::npos) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(reasons.front().find("too many bytes per second"), std::string::npos) << reasons.front();
    EXPECT_NE(reasons.back().find("too many bytes per second from your address"), std::string::npos) << reasons.back();
    // However slowly the machine sent them: what the address's budget holds and refills.
    const double allowed = (2 * 65536 + seconds * kRate) * 8;
    EXPECT_LE(answered * 60000.0, allowed) << answered << " messages over " << connections + 1 << " connections in " << seconds << " s";
    ExpectServing();
}

// A device reads and follows the room it plays in, and no other; subscriptions are few per connection.
TEST_F(HostileDeviceTest, ADeviceReadsOnlyItsOwnRoomAndHoldsFewSubscriptions) {
    Start();
    auto player = Device();
    auto snoop = Device();
    const std::string room = RoomOf(Find(*player, kTeamSoccer));
    ASSERT_FALSE(room.empty());
    EXPECT_TRUE(Get(*player, room).is_object());
    for (const char* op : {"get", "subscribe", "query"})
        EXPECT_EQ(ErrorCode(snoop->Request(op, {{"path", room}, {"sub", 1}, {"child", "state"}, {"equalTo", 0}})), "denied")
            << op;
    for (const std::string& above : {std::string("game_rooms"), std::string("game_rooms/v5/teamsoccer")})
        EXPECT_EQ(ErrorCode(player->Request("subscribe", {{"path", above}, {"sub", 1}})), "denied") << above;
    int subscribed = 0;
    for (int sub = 1; sub <= 40; ++sub)
        if (ErrorCode(player->Request("subscribe", {{"path", Profile(*player)}, {"sub", sub}})) == "none") ++subscribed;
    EXPECT_EQ(subscribed, 16);
}

// The room's compact stream: only the room a device plays in, only in its one form, and every
// acknowledgement that is garbage, cut short, too big or for a frame never sent is answered with
// its reason; the stream goes on from the last good one.
TEST_F(HostileDeviceTest, TheRoomStreamFollowsOnlyOnesOwnRoomAndRefusesBadAcknowledgements) {
    Start();
    auto player = Device();
    auto snoop = Device();
    const std::string room = RoomOf(Find(*player, kTeamSoccer));
    ASSERT_FALSE(room.empty());
    const auto subscribe = [](TestClient& device, int sub, const std::string& path, const json& form) {
        return ErrorCode(device.Request("subscribe", {{"sub", sub}, {"path", path}, {"form", form}}));
    };
    EXPECT_EQ(subscribe(*snoop, 1, room, "compact"), "denied");
    EXPECT_EQ(subscribe(*player, 1, room + "/state", "compact"), "bad_request");
    EXPECT_EQ(subscribe(*player, 1, room, "zstd"), "bad_request");
    ASSERT_EQ(subscribe(*player, 3, room, "compact"), "none");
    std::string why;
    const auto first = player->NextFrame();
    ASSERT_TRUE(first) << "no frame came within the client's patience";
    const RoomFrame whole = DecodeRoomFrame(*first, why);
    ASSERT_EQ(why, "");
    EXPECT_TRUE(whole.whole());
    EXPECT_EQ(whole.sub, 3u);
    const std::string bad[] = {std::string("\xA1"), std::string("\xA1\x03"), EncodeRoomAck({3, 1u << 30}),
                               EncodeRoomAck({9, 1}), std::string(4096, '\xA1')};
    for (const auto& bytes : bad) {
        player->SendRaw(bytes);
        EXPECT_EQ(ErrorCode(player->AnyAnswer()), "bad_request") << bytes.size() << " bytes";
    }
    player->SendRaw(EncodeRoomAck({3, whole.tick}));
    // Frames sent before the acknowledgement arrived still start from nothing: the first that
    // does not, starts from it.
    RoomFrame next;
    for (int i = 0; i < 500 && next.base == 0; ++i) {
        const auto bytes = player->NextFrame();
        ASSERT_TRUE(bytes) << "no frame came within the client's patience";
        next = DecodeRoomFrame(*bytes, why);
        ASSERT_EQ(why, "");
    }
    EXPECT_EQ(next.base, whole.tick);
    ExpectServing();
}

}  // namespace
}  // namespace Velkor
