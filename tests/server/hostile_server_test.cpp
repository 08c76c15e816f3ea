/*
 * Runs a device against a server that answers wrongly, late or not at all, and checks that
 * start-up, saving and the `profile show` command end with a stated reason instead of hanging or
 * crashing. A script given to `FakeServer` is called with a request and picks its answer; where it
 * falls back to `Honest`, only the chosen step of the protocol breaks. `UserManager::Instance()`
 * is reached globally rather than through the device, so the tests use it only while a
 * `GameRuntime` is alive. Locals are declared so that the device goes first on every exit from a
 * test, then the server it talks to.
 */
#include "engine/io/resources.h"
#include "profile/user/user_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "store/link/protocol_version.h"
#include "tests/server/fake_server.h"
#include "tests/support/started_runtime.h"
#include "tests/support/test_app.h"
#include "tests/support/velkor_program.h"

#include <fstream>
#include <memory>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::FakeAnswer;
using velkor::testing::FakeServer;
using velkor::testing::TempDir;

// A device whose account lives on `server`.
RuntimeOptions Device(const std::filesystem::path& dir, const std::string& server) { return velkor::testing::DeviceOn(dir, server); }

// The server answers a profile save with `answer`; everything else it answers honestly.
FakeServer::Script BreaksSaves(std::function<FakeAnswer(const json& request)> answer) {
    // The lambda holds its own copy of `answer`, because the script outlives this call. A request
    // without an "op" reads as "" and is answered honestly.
    return [answer](FakeServer& server, const json& request) {
        if (request.value("op", "") == "set") return answer(request);
        return server.Honest(request);
    };
}

// A request without an id gives a json null, which dumps as `null`, so an answer spliced together
// as text still parses. The check comes first because `[]` on a const json must not be used with a
// missing key.
json Id(const json& request) { return request.contains("id") ? request["id"] : json(); }

// One way to break a save. `name` labels a failure through SCOPED_TRACE, and `answer` receives the
// request so that it can echo the id, or deliberately not.
struct BrokenSave {
    const char* name;
    std::function<FakeAnswer(const json& request)> answer;
    bool answered;  // the save ends (with an error) rather than waiting
};

// The rows marked false hold no id equal to the request's: another number, no answer, no id, or
// the number as text, such as "7" for 7. Nothing ties such an answer to the save, so it goes on
// waiting. The rows marked true echo the id, cannot be read as a normal answer, or end the
// connection.
const BrokenSave kBrokenSaves[] = {
    {"garbage", [](const json&) { return FakeAnswer::Text("<html>no</html>"); }, true},
    {"binary frame", [](const json&) { return FakeAnswer::Binary(std::string("\0\1\2\3", 4)); }, true},
    {"nested 300,000 deep",
     [](const json& r) {
         // Put together as text, since dumping a json value nested this deep would itself recurse
         // once per level. The real id is echoed, so only the depth is wrong with this answer.
         return FakeAnswer::Text(R"({"id":)" + Id(r).dump() + R"(,"ok":true,"result":)" + std::string(300000, '[') +
                                 std::string(300000, ']') + "}");
     },
     true},
    {"wrong id", [](const json&) { return FakeAnswer::Text(R"({"id":987654,"ok":true})"); }, false},
    {"nothing", [](const json&) { return FakeAnswer::Nothing(); }, false},
    {"an error with no id", [](const json&) { return FakeAnswer::Text(R"({"error":"boom"})"); }, false},
    {"refused",
     [](const json& r) {
         // A braced list whose elements are all pairs starting with a string becomes a json
         // object, so "error" is an object with "code" and "message" here; the next row sends a
         // plain string in its place.
         return FakeAnswer::Text(json({{"id", Id(r)}, {"ok", false}, {"error", {{"code", "denied"}, {"message", "no"}}}}).dump());
     },
     true},
    {"an error that is a string",
     [](const json& r) { return FakeAnswer::Text(json({{"id", Id(r)}, {"ok", false}, {"error", "boom"}}).dump()); }, true},
    {"ok that is not a flag", [](const json& r) { return FakeAnswer::Text(json({{"id", Id(r)}, {"ok", "yes"}}).dump()); },
     true},
    {"an id that is text", [](const json& r) { return FakeAnswer::Text(json({{"id", Id(r).dump()}, {"ok", true}}).dump()); },
     false},
    {"dropped", [](const json&) { return FakeAnswer::Drop(); }, true},
    {"reset", [](const json&) { return FakeAnswer::Reset(); }, true},
};

// A save still waiting on the server when the device shuts down must not resume into the
// managers that went away.
TEST(HostileServer, ASaveThatTheServerBreaksEndsOrIsCancelledAtShutdownWithoutACrash) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    for (const auto& c : kBrokenSaves) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        FakeServer server(BreaksSaves(c.answer));
        // Held by pointer so that the test can end the device in mid-body while the server and the
        // pending save are still there.
        auto device = std::make_unique<GameRuntime>(Device(dir.path(), server.url()));
        ASSERT_TRUE(device->RunStartUp()) << device->FailureReason();
        auto* users = UserManager::Instance();
        users->SetCoinCount(77);
        auto save = users->SaveUserDataAsync();
        // Generous: each frame waits its real length, and the server answers at once.
        ASSERT_TRUE(device->RunUntil([&] { return server.Count("set") > 0 && (!c.answered || save.IsCompleted()); }))
            << "the fake server never saw the save";
        // For the other rows RunUntil stopped as soon as a "set" was counted, without looking at
        // the save, so nothing is claimed about it until the shutdown.
        if (c.answered) {
            ASSERT_TRUE(save.IsCompleted());
            // The result is read only after IsCompleted has been asserted. A broken save reports
            // false and also leaves its reason with the manager.
            EXPECT_FALSE(save.Result());
            EXPECT_TRUE(users->saveFailure().has_value());
        }
        // `users` must not be touched after this; only the `save` handle is still read. Rows that
        // never got a usable answer are completed by this step.
        device.reset();
        EXPECT_TRUE(save.IsCompleted()) << "the save still waits after the device shut down";
    }
}

// Echoes the id so that the refusal reaches the request that caused it. The message is fixed, so a
// caller tells refusals apart by `code`: "denied" is expected to show as "denied: go away".
FakeAnswer Refuse(const json& request, const std::string& code) {
    return FakeAnswer::Text(json({{"id", Id(request)}, {"ok", false}, {"error", {{"code", code}, {"message", "go away"}}}}).dump());
}

// One way to break a start-up. It takes a whole script rather than one answer, because the cases
// fail at different ops.
struct BrokenStartUp {
    const char* name;
    FakeServer::Script script;
    // A script sees only requests, so a server that stalls before the first one needs this
    // separate option.
    bool silentHandshake;
    std::string reason;   // what the start-up's failure says
    bool offlineMayHelp;  // the server does not answer, so playing offline is offered
};

TEST(HostileServer, AStartUpTheServerBreaksFailsWithTheReason) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    // The last case captures this by reference, so it is declared before the table and outlives
    // the servers that run the script. A capture by value would copy 600,000 characters with each
    // copy of the script.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    const BrokenStartUp cases[] = {
        {"never answers", [](FakeServer&, const json&) { return FakeAnswer::Nothing(); }, false, "does not answer", true},
        {"never shakes hands", [](FakeServer&, const json&) { return FakeAnswer::Nothing(); }, true, "does not answer", true},
        {"too new for this game",
         [](FakeServer& s, const json& r) { return r.value("op", "") == "signIn" ? Refuse(r, "unsupported_version") : s.Honest(r); },
         false, kUpdateTheGameMessage, false},
        {"a profile nested 300,000 deep",
         [&deep](FakeServer& s, const json& r) {
             // The sign-in is answered honestly, so the start-up gets as far as reading the
             // profile.
             if (r.value("op", "") != "get") return s.Honest(r);
             return FakeAnswer::Text(R"({"id":)" + Id(r).dump() + R"(,"ok":true,"result":{"value":)" + deep + "}}");
         },
         false, "nested deeper than", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        FakeServer::Options options;
        options.silentHandshake = c.silentHandshake;
        FakeServer server(c.script, options);
        GameRuntime device(Device(dir.path(), server.url()));
        // RunStartUp's own bound (two minutes of frames) is the generous limit here.
        EXPECT_FALSE(device.RunStartUp());
        // `reason` needs to be only a part of the message, so the wording around it may change.
        EXPECT_NE(device.FailureReason().find(c.reason), std::string::npos) << device.FailureReason();
        EXPECT_EQ(device.ServerDoesNotAnswer(), c.offlineMayHelp);
    }
}

TEST(HostileServer, PlayingOfflineLeavesTheServerAlone) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    TempDir dir;
    FakeServer server([](FakeServer&, const json&) { return FakeAnswer::Nothing(); });
    // The url is still given, so the test shows that `offline` overrides it, not merely that there
    // was nothing to connect to.
    RuntimeOptions options = Device(dir.path(), server.url());
    options.offline = true;
    GameRuntime device(options);
    ASSERT_TRUE(device.RunStartUp()) << device.FailureReason();
    EXPECT_TRUE(device.serverUrl().empty());
    EXPECT_TRUE(server.Requests().empty());
}

// The sign-in says which version of the requests the device speaks, so a server can refuse it.
TEST(HostileServer, EverySignInCarriesTheProtocolVersion) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    TempDir dir;
    FakeServer server([](FakeServer& s, const json& r) { return s.Honest(r); });
    // Both runs share `dir`, and the first device is gone before the second is built, so the
    // second finds the account on disk.
    for (int run = 0; run < 2; ++run) {  // a new account, then the stored one
        GameRuntime device(Device(dir.path(), server.url()));
        ASSERT_TRUE(device.RunStartUp()) << device.FailureReason();
    }
    int signIns = 0;
    for (const auto& r : server.Requests())
        if (r.value("op", "") == "signIn") {
            ++signIns;
            // A missing "protocol" reads as 0.
            EXPECT_EQ(r.value("protocol", 0), kProtocolVersion) << r.dump();
        }
    // Without this count the loop above would pass even if no sign-in had been recorded.
    EXPECT_EQ(signIns, 2);
}

// The whole program against a server that breaks the first read of the profile: one line and a
// failed exit, never a crash on the way out.
TEST(HostileServer, ProfileShowAgainstABrokenServerSaysWhyAndExitsCleanly) {
    struct Case {
        const char* name;
        std::function<FakeAnswer(const json& request)> answer;  // to "get"
        const char* said;
    };
    const Case cases[] = {
        {"stalls", [](const json&) { return FakeAnswer::Nothing(); }, "does not answer"},
        {"an error with no id, then nothing", [](const json&) { return FakeAnswer::Text(R"({"error":"boom"})"); },
         "does not answer"},
        {"drops", [](const json&) { return FakeAnswer::Drop(); }, "was lost"},
        {"refuses", [](const json& r) { return Refuse(r, "denied"); }, "denied: go away"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `c` is captured by reference, which holds because the server ends within the same turn
        // of the loop.
        FakeServer server([&](FakeServer& s, const json& r) { return r.value("op", "") == "get" ? c.answer(r) : s.Honest(r); });
        TempDir dir;
        auto [code, out] = velkor::testing::RunVelkor("profile show --server " + server.url() + " --data-dir " + dir.path().string());
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        // Exactly one newline means the reason is the whole output: a second message would make it
        // two.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

// Copying or freeing a value recurses once per level: the account file is refused before that.
TEST(HostileServer, AServerAccountFileNestedTooDeepIsRefusedAsDamaged) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    TempDir dir;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the device looks for it.
    std::ofstream(dir.path() / "server_accounts.json") << std::string(300000, '[') + std::string(300000, ']');
    try {
        // The constructor itself must throw: RunStartUp is never called, so no server is needed at
        // this address.
        GameRuntime device(Device(dir.path(), "ws://127.0.0.1:1"));
        ADD_FAILURE() << "a damaged account file was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("server_accounts.json is damaged"), std::string::npos) << e.what();
    }
}

// Optional members of another type read as missing, not as a failed start-up.
TEST(HostileServer, ASignInAnswerWithANameThatIsNotTextStillSignsIn) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    TempDir dir;
    FakeServer server([](FakeServer& s, const json& r) {
        if (r.value("op", "") != "signIn") return s.Honest(r);
        // "displayName" is an object here, {"deep": 42}, while the id and the token are ordinary
        // text.
        return FakeAnswer::Ok(r, {{"userId", "fake-user"}, {"token", "t"}, {"displayName", {{"deep", 42}}}});
    });
    GameRuntime device(Device(dir.path(), server.url()));
    ASSERT_TRUE(device.RunStartUp()) << device.FailureReason();
    EXPECT_EQ(UserManager::Instance()->CurrentUser()->userId, "fake-user");
}

}  // namespace
}  // namespace Velkor
