/*
 * Tests the real server program from outside, through WebSocket devices, plain HTTP requests, its
 * log, its store and its exit status. The fixture starts a server in a fresh directory for each
 * test, and the tests connect clients to the port it reported. Most of them sign a device in
 * first, since requests before that are refused, and then check the answers and events that come
 * back. A second fixture lowers the limits, so that floods and surplus connections can be provoked
 * with little traffic.
 */
#include "scenes/hosting/room_scratch.h"
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"

#include <chrono>
#include <fstream>
#include <unistd.h>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::ConnectLoopback;
using velkor::testing::HttpGet;
using velkor::testing::HttpHead;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;
using velkor::testing::UpgradeRequest;

const char* kVersions = R"({"android":{"current":"1.4.0","minimum":"1.2.0"}})";

// A server of its own in a fresh directory, with a version list.
class ServerTest : public ::testing::Test {
protected:
    // The version list has to be on disk before the server starts, as its path goes in on the
    // command line. Extra arguments come from derived fixtures, because the server is already
    // running when a test body begins.
    explicit ServerTest(std::vector<std::string> args = {}) {
        std::ofstream(dir.path() / "versions.json") << kVersions;
        args.push_back("--versions");
        args.push_back((dir.path() / "versions.json").string());
        server = std::make_unique<ServerProcess>(dir.path() / "data", args);
    }

    std::string ProfilePath(const std::string& userId) const { return "user_data/v1/" + userId + "/basic"; }
    // Answers "none" when the request succeeded, but also when no answer came or it has no "ok"
    // field; "no code" means an error that doesn't name its kind.
    std::string ErrorCode(const std::optional<json>& answer) const {
        if (!answer || answer->value("ok", true)) return "none";
        return (*answer)["error"].value("code", "no code");
    }

    // Declared before the server so that it is destroyed after it: the process has stopped by the
    // time its directory goes.
    TempDir dir;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(ServerTest, SignInMakesAnAccountWhoseTokenSignsInAgainAndIsNeverStoredOrLogged) {
    // The block below ends the first connection, so the second sign-in rests on the token alone.
    std::string userId, token;
    {
        TestClient device(server->url());
        const json first = device.SignIn();
        ASSERT_TRUE(first.value("ok", false)) << first;
        userId = first["result"]["userId"].get<std::string>();
        token = first["result"]["token"].get<std::string>();
        EXPECT_EQ(userId.size(), 28u);
        EXPECT_GE(token.size(), 43u);  // 43 of 62 characters: 256 bits
    }
    TestClient later(server->url());
    const json again = later.SignIn(token);
    ASSERT_TRUE(again.value("ok", false)) << again;
    EXPECT_EQ(again["result"]["userId"], userId);
    // The token is handed out once, when the account is made; signing in with it doesn't send it
    // back.
    EXPECT_FALSE(again["result"].contains("token"));

    TestClient other(server->url());
    EXPECT_NE(other.SignIn()["result"]["userId"], userId);

    // The server is stopped before its store is read, so the file is no longer being written
    // during the search.
    ASSERT_EQ(server->Terminate(), 0);
    std::ifstream store(dir.path() / "data" / "server.sqlite3", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    // Finding the user id shows that text in the store can be found by a plain search; without
    // that, the missing token would prove nothing. The log tag below does the same for the log.
    EXPECT_NE(bytes.find(userId), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    const std::string log = server->Log();
    EXPECT_NE(log.find("[Server:Connection]"), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos);
}

TEST_F(ServerTest, BadTokensAndRequestsBeforeSignInAreRefused) {
    TestClient device(server->url());
    EXPECT_EQ(ErrorCode(device.Request("get", {{"path", "game_rooms/v5/teamsoccer"}})), "unauthorized");
    // Text of no known account, text that is far too long, an empty text and a number where text
    // belongs. After each, the same connection must still be open and still count as not signed
    // in.
    for (const json& token : {json("not-a-token"), json(std::string(300, 'a')), json(""), json(12)}) {
        SCOPED_TRACE(token.dump());
        const auto answer = device.Request("signIn", {{"token", token}});
        EXPECT_NE(ErrorCode(answer), "none");
        EXPECT_EQ(ErrorCode(device.Request("get", {{"path", "game_rooms/v5/teamsoccer"}})), "unauthorized");
    }
}

TEST_F(ServerTest, GetTimeAnswersTheServerClockAndUnknownFunctionsAreErrors) {
    TestClient device(server->url());
    device.SignIn();
    const auto time = device.Request("call", {{"name", "getTime"}});
    ASSERT_TRUE(time && time->value("ok", false)) << (time ? time->dump() : "no answer");
    const std::string iso = (*time)["result"]["data"]["isoFormat"].get<std::string>();
    // The date-string form: 2026-12-23T21:52:11.6165565Z
    ASSERT_EQ(iso.size(), 28u) << iso;
    // The 28 characters are 10 for the date, the T, 8 for the time, a point, 7 decimals and the Z,
    // which puts the T at index 10.
    EXPECT_EQ(iso[10], 'T');
    EXPECT_EQ(iso.back(), 'Z');
    EXPECT_EQ(ErrorCode(device.Request("call", {{"name", "noSuchFunction"}})), "not_found");
}

TEST_F(ServerTest, HttpAnswersTheVersionListAndTheHealthCheck) {
    const auto versions = HttpGet(server->port(), "/api/v1/versions");
    EXPECT_EQ(versions.status, 200);
    // With exceptions off, a body that isn't JSON becomes a discarded value and fails the
    // comparison instead of throwing. Comparing parsed values also leaves spacing and key order
    // free.
    EXPECT_EQ(json::parse(versions.body, nullptr, false), json::parse(kVersions));
    const auto health = HttpGet(server->port(), "/healthz");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "ok\n");
    EXPECT_EQ(HttpGet(server->port(), "/api/v1/other").status, 404);
}

TEST_F(ServerTest, UpdatePushQueryRemoveAndTheDisplayNameWorkOnTheDevicesOwnData) {
    TestClient device(server->url());
    const json account = device.SignIn()["result"];
    const std::string root = "user_data/v1/" + account["userId"].get<std::string>();
    auto ok = [](const std::optional<json>& a) { return a && a->value("ok", false); };
    auto value = [&](const std::string& path) { return (*device.Request("get", {{"path", path}}))["result"]["value"]; };

    ASSERT_TRUE(ok(device.Request("set", {{"path", root + "/basic"}, {"value", {{"coins", 1}, {"stars", 2}}}})));
    // The keys of an update are paths below its own path, so "basic/coins" changes one field
    // inside a child while "extra" creates a new one.
    ASSERT_TRUE(ok(device.Request("update", {{"path", root}, {"value", {{"basic/coins", 5}, {"extra", {{"x", 1}}}}}})));
    EXPECT_EQ(value(root + "/basic"), json({{"coins", 5}, {"stars", 2}}));  // an update leaves the other children
    EXPECT_EQ(value(root + "/extra/x"), 1);

    std::vector<std::string> keys;
    // The states 2, 1, 2 make the query for 2 return the first and third child, which shows both
    // the filter and the key order.
    for (int state : {2, 1, 2}) {
        const auto pushed = device.Request("push", {{"path", root + "/rooms"}, {"value", {{"state", state}}}});
        ASSERT_TRUE(ok(pushed));
        keys.push_back((*pushed)["result"]["key"]);
    }
    EXPECT_LT(keys[0], keys[1]);  // later keys sort after earlier ones
    EXPECT_LT(keys[1], keys[2]);
    const auto waiting = device.Request("query", {{"path", root + "/rooms"}, {"child", "state"}, {"equalTo", 2}});
    ASSERT_TRUE(ok(waiting));
    const json& children = (*waiting)["result"]["children"];
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]["key"], keys[0]);
    EXPECT_EQ(children[1]["key"], keys[2]);

    // Setting null removes the node, and reading it afterwards gives null.
    ASSERT_TRUE(ok(device.Request("set", {{"path", root + "/extra"}, {"value", nullptr}})));
    EXPECT_TRUE(value(root + "/extra").is_null());

    ASSERT_TRUE(ok(device.Request("setDisplayName", {{"displayName", "Ace"}})));
    // A second connection has to learn the name from the account, not from anything the first
    // connection holds.
    TestClient later(server->url());
    EXPECT_EQ(later.SignIn(account["token"])["result"]["displayName"], "Ace");
}

TEST_F(ServerTest, ASubscriptionSeesAnotherDevicesWriteOnce) {
    TestClient phone(server->url());
    const json account = phone.SignIn()["result"];
    const std::string path = ProfilePath(account["userId"]);
    TestClient tablet(server->url());  // the same account on a second device
    ASSERT_TRUE(tablet.SignIn(account["token"]).value("ok", false));

    ASSERT_TRUE(phone.Request("subscribe", {{"sub", 7}, {"path", path}})->value("ok", false));
    // A new subscription first sends the value as it stands, here null because nothing has been
    // written yet. That event has to be taken before the one for the write can be read.
    auto first = phone.NextEvent();
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["sub"], 7);
    EXPECT_TRUE((*first)["value"].is_null());

    const json profile = {{"uid", account["userId"]}, {"coins", 12}};
    ASSERT_TRUE(tablet.Request("set", {{"path", path}, {"value", profile}})->value("ok", false));
    auto changed = phone.NextEvent();
    ASSERT_TRUE(changed);
    EXPECT_EQ((*changed)["value"], profile);

    // A change below the node brings the whole node; after unsubscribing nothing comes.
    ASSERT_TRUE(tablet.Request("set", {{"path", path + "/coins"}, {"value", 13}})->value("ok", false));
    auto below = phone.NextEvent();
    ASSERT_TRUE(below);
    EXPECT_EQ((*below)["value"]["coins"], 13);
    ASSERT_TRUE(phone.Request("unsubscribe", {{"sub", 7}})->value("ok", false));
    ASSERT_TRUE(tablet.Request("set", {{"path", path + "/coins"}, {"value", 14}})->value("ok", false));
    // Silence can't be waited for, so a second subscription marks the spot: had 7 still been
    // active, its event for the write of 14 would have come before the first event of 8.
    ASSERT_TRUE(phone.Request("subscribe", {{"sub", 8}, {"path", path + "/coins"}})->value("ok", false));
    auto next = phone.NextEvent();
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)["sub"], 8);  // nothing more for 7
    EXPECT_EQ((*next)["value"], 14);
}

TEST_F(ServerTest, ADeviceReachesOnlyItsOwnAccountOfTodaysVersionAndNoRoomItHasNoSeatIn) {
    TestClient mine(server->url());
    TestClient theirs(server->url());
    const std::string me = mine.SignIn()["result"]["userId"];
    const std::string them = theirs.SignIn()["result"]["userId"];
    // A known value in the other account, read again at the end to show that none of the refused
    // writes got through.
    ASSERT_TRUE(theirs.Request("set", {{"path", ProfilePath(them)}, {"value", {{"coins", 5}}}})->value("ok", false));

    struct Case {
        const char* op;
        std::string path;
        const char* code;
    };
    // The refusals cover another account, other versions of the path, nodes above an account and
    // the rooms. The two "none" rows run in order: the set writes the value that the last check of
    // this test still expects.
    const std::vector<Case> cases = {
        {"set", ProfilePath(them), "denied"},
        {"set", "user_data/v1/" + them, "denied"},
        {"set", "user_data/v2/" + them + "/basic", "denied"},
        {"set", "user_data/v2/" + me + "/basic", "denied"},
        {"set", "user_data/zzz/" + me, "denied"},
        {"push", "user_data/zzz/" + me, "denied"},
        {"get", ProfilePath(them), "denied"},
        {"get", "user_data/v1", "denied"},
        {"get", "", "denied"},
        {"set", "game_rooms/v5/teamsoccer/r1", "denied"},
        {"set", "anything/else", "denied"},
        {"subscribe", "user_data", "denied"},
        {"set", ProfilePath(me), "none"},
        {"get", ProfilePath(me), "none"},
        {"get", "game_rooms/v5/teamsoccer", "denied"},
        {"query", "game_rooms/v5/teamsoccer", "denied"},
        {"subscribe", "game_rooms", "denied"},
        {"push", "game_rooms/v5/teamsoccer/r1/players/0/inputStream", "denied"},
        {"set", "game_rooms/v5/teamsoccer/r1/players/0/inputStream", "denied"},  // no such room
    };
    std::int64_t sub = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.path);
        // One body carries the fields of every operation in the table, so a refusal can't come
        // from a missing field. The subscription number is new for each case.
        json body = {{"path", c.path}, {"value", {{"coins", 999}}}, {"sub", ++sub}, {"child", "state"}, {"equalTo", 2}};
        EXPECT_EQ(ErrorCode(mine.Request(c.op, body)), c.code);
    }
    const auto unchanged = theirs.Request("get", {{"path", ProfilePath(them)}});
    EXPECT_EQ((*unchanged)["result"]["value"], json({{"coins", 5}}));
    // An update with one refused child writes none of them.
    const json update = {{"basic/coins", 1}, {"../x", 2}};
    EXPECT_NE(ErrorCode(mine.Request("update", {{"path", "user_data/v1/" + me}, {"value", update}})), "none");
    EXPECT_EQ((*mine.Request("get", {{"path", ProfilePath(me)}}))["result"]["value"], json({{"coins", 999}}));
}

TEST_F(ServerTest, MalformedMessagesGetAnErrorAndTheConnectionGoesOn) {
    TestClient device(server->url());
    const std::string me = device.SignIn()["result"]["userId"];
    // Balanced JSON nested 20,000 deep. At 40,000 bytes it is shorter than the message that closes
    // the connection in the next test, so it has to be answered with an error like the others.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // These go from text that isn't JSON, through a missing or mistyped operation, to bad paths,
    // keys, values and ids.
    const std::vector<std::string> messages = {
        "not json",
        "[1,2,3]",
        "{}",
        R"({"id":1,"op":5})",
        R"({"id":2,"op":"noSuchOp"})",
        R"({"id":3,"op":"get"})",
        R"({"id":4,"op":"get","path":"a/../b"})",
        R"({"id":5,"op":"set","path":"user_data/v1/)" + me + R"(/x","value":{"bad.key":1}})",
        R"({"id":6,"op":"update","path":"user_data/v1/)" + me + R"(","value":7})",
        R"({"id":7,"op":"subscribe","path":"game_rooms","sub":"x"})",
        R"({"id":{"nested":true},"op":"get","path":"game_rooms"})",
        deep,
        "",
    };
    for (const auto& text : messages) {
        SCOPED_TRACE(text.substr(0, 80));
        device.SendRaw(text);
        // Takes whatever answer comes next, since several of these messages have no id to match it
        // by.
        auto answer = device.AnyAnswer();
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->value("ok", true)) << *answer;
        EXPECT_TRUE((*answer)["error"].contains("code"));
        // The same connection still answers.
        ASSERT_TRUE(device.Request("call", {{"name", "getTime"}})->value("ok", false));
    }
    ASSERT_TRUE(device.Request("get", {{"path", "user_data/v1/" + me + "/x"}}));

    // Text that is not UTF-8 breaks the WebSocket protocol itself: that connection ends, no other.
    device.SendRaw("{\"id\":8,\"op\":\"get\",\"path\":\"\xff\xfe\"}");
    const auto why = device.WaitClosed();
    ASSERT_TRUE(why);
    // 1007 is the WebSocket close code for data that doesn't fit its message type, such as text
    // that isn't UTF-8.
    EXPECT_NE(why->find("1007"), std::string::npos) << *why;
    TestClient next(server->url());
    EXPECT_TRUE(next.SignIn().value("ok", false));
}

TEST_F(ServerTest, AnOversizedMessageClosesTheConnectionAndTheServerGoesOn) {
    TestClient device(server->url());
    device.SignIn();
    // Well-formed JSON of a little over 70 KiB, so its size is the only thing wrong with the
    // message itself.
    device.SendRaw(R"({"op":"get","path":")" + std::string(70 * 1024, 'a') + R"("})");
    // The device may see the close frame or only the reset that follows it; the server names it.
    ASSERT_TRUE(device.WaitClosed());
    TestClient next(server->url());
    EXPECT_TRUE(next.SignIn().value("ok", false));
    EXPECT_NE(server->Log().find("message too big"), std::string::npos);
}

class LimitedServerTest : public ServerTest {
protected:
    // Low enough to reach with a short loop or a fourth connection; the tests below take their
    // numbers from these two values.
    LimitedServerTest() : ServerTest({"--max-messages-per-second", "50", "--max-connections-per-address", "3"}) {}
};

TEST_F(LimitedServerTest, AFloodOfMessagesClosesTheConnectionAndTheServerGoesOn) {
    TestClient flooder(server->url());
    flooder.SignIn();
    // Ten times what a second allows, sent without waiting for answers, so the limit is passed
    // even if the sending takes a while.
    for (int i = 0; i < 500; ++i) flooder.SendRaw(R"({"id":1,"op":"call","name":"getTime"})");
    const auto why = flooder.WaitClosed();
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("too many messages"), std::string::npos) << *why;
    TestClient next(server->url());
    EXPECT_TRUE(next.SignIn().value("ok", false));
    EXPECT_TRUE(next.Request("call", {{"name", "getTime"}})->value("ok", false));
    // Asks about the process itself, so a crash would show even after the answers above.
    EXPECT_TRUE(server->running());
}

// A device that reconnects the moment it is closed keeps the server busy with handshakes: an
// address opens twice its limit at once, then a quarter of that a second (at least 4).
TEST_F(LimitedServerTest, AnAddressOpensConnectionsOnlySoFast) {
    const auto start = std::chrono::steady_clock::now();
    int served = 0;
    // HttpGet closes its connection before the next one opens, so this meets the limit on the rate
    // rather than the one on connections at once. A refused connection gives status 0 and adds
    // nothing.
    for (int i = 0; i < 40; ++i) served += HttpGet(server->port(), "/healthz").status == 200;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(served, 6);
    // The limit of 3 allows 6 at once, and a quarter of it is under the minimum, so 4 a second
    // follow. A loop of half a second may thus serve 6 + 2, and the 1 is leeway. The clock starts
    // before the first connection, so the time is not measured too short.
    EXPECT_LE(served, 6 + 1 + static_cast<int>(seconds * 4)) << "over " << seconds << " s";
}

// A connection that never sends a byte holds a place as much as a device does; one past the limit
// is closed before it is read, so it is never upgraded.
TEST_F(LimitedServerTest, ConnectionsPastTheLimitOfOneAddressAreClosedBeforeAnUpgrade) {
    TestClient device(server->url());
    ASSERT_TRUE(device.SignIn().value("ok", false));
    // Together with the signed-in device these two fill the three places.
    std::vector<int> idle = {ConnectLoopback(server->port()), ConnectLoopback(server->port())};
    // An empty head means the connection ended without a single byte of answer, not even an HTTP
    // error.
    EXPECT_EQ(HttpHead(server->port(), UpgradeRequest("/")), "") << "a fourth connection was answered";
    TestClient fourth(server->url());
    ASSERT_TRUE(fourth.WaitClosed());
    // Plain HTTP counts towards the same limit, so even the health check gets no answer.
    EXPECT_EQ(HttpGet(server->port(), "/healthz").status, 0);
    EXPECT_NE(server->Log().find("more than 3 connections"), std::string::npos)
        << server->Log();
    ::close(idle.back());
    idle.pop_back();
    // The count follows the connections that went: a place is free again.
    bool admitted = false;
    // The server notices the closed socket in its own time, and new connections are also limited
    // in rate, so a first try may fail and is repeated.
    for (int attempt = 0; attempt < 50 && !admitted; ++attempt) {
        TestClient again(server->url());
        admitted = again.SignIn().value("ok", false);
    }
    EXPECT_TRUE(admitted);
    for (int fd : idle) ::close(fd);
}

// Refused before it touches anything: the running server's rooms keep their scratch files.
TEST_F(ServerTest, ASecondServerOnTheSameDataDirectoryIsRefusedAndLeavesItAsItWas) {
    // The same path the hosting code uses for this data directory, with a file in it that stands
    // for a running room's.
    const auto scratch = RoomScratchDir(dir.path() / "data");
    std::filesystem::create_directories(scratch);
    std::ofstream(scratch / "room-file") << "a room's";
    // The constructor throws because the second process ends without the line that names its port.
    EXPECT_THROW(ServerProcess(dir.path() / "data"), std::runtime_error);
    // Both processes append to the server.log beside the data directory, so the first one's log
    // also holds what the second wrote before it gave up.
    EXPECT_NE(server->Log().find("in use by another velkor program"), std::string::npos) << server->Log();
    EXPECT_EQ(HttpGet(server->port(), "/healthz").status, 200);
    EXPECT_TRUE(std::filesystem::exists(scratch / "room-file")) << "the second server cleared " << scratch;
}

TEST_F(ServerTest, SigtermClosesTheConnectionsAndEndsCleanly) {
    TestClient device(server->url());
    const json account = device.SignIn()["result"];
    ASSERT_TRUE(device.Request("set", {{"path", ProfilePath(account["userId"])}, {"value", 1}})->value("ok", false));
    // Zero means the server handled the signal and exited by itself; death by the signal would
    // give -1.
    EXPECT_EQ(server->Terminate(), 0);
    // The process is gone by now, yet the device must still find the close frame that was sent
    // before the exit.
    const auto why = device.WaitClosed();
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("1001"), std::string::npos) << *why;  // going away
    EXPECT_NE(server->Log().find("[Server:Run] stopped"), std::string::npos);
}

}  // namespace
}  // namespace Velkor
