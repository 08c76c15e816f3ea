/*
 * Sends a live server thousands of messages, from plain noise to well-formed requests, and checks
 * that it stays up. ProtocolFuzz builds them from one seeded generator, using the signed-in user's
 * id so that some paths reach real data. The test sends without waiting and at intervals makes a
 * plain request; if that gets no answer, the server must still be running, and a new client signs
 * in and carries on.
 */
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"

#include <random>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::HttpGet;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

// Random and mutated messages: the server answers or closes that one connection, and never falls.
class ProtocolFuzz {
public:
    // The seed fixes the generator's numbers, but the distributions are left to the standard
    // library, so a run repeats exactly only with the same one.
    explicit ProtocolFuzz(std::uint32_t seed) : rng_(seed) {}

    // The four kinds are equally likely: noise, a damaged request, an intact request, and JSON
    // that need not be a request at all.
    std::string Message(const std::string& userId) {
        switch (Pick(4)) {
            case 0: return RandomBytes();
            case 1: return Mutate(Template(userId).dump());
            case 2: return Template(userId).dump();
            default: return RandomJson(3).dump();
        }
    }

private:
    // Gives 0 to n - 1. n must not be zero, since n - 1 would wrap round to the largest value.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    std::string RandomBytes() {
        std::string s(Pick(64), ' ');
        for (auto& c : s) c = static_cast<char>(Pick(95) + 32);  // printable: the text frame stays UTF-8
        return s;
    }

    std::string RandomPath(const std::string& userId) {
        static const std::vector<std::string> keys = {"user_data", "v1", "game_rooms", "v5", "teamsoccer", "basic",
                                                      "..", ".", "", "a.b", "$", "[0]", "0", "players", "x/y"};
        // Half the paths start in the user's own data, the rest from nothing. Up to four keys
        // follow, some of them odd on purpose: an empty one leaves a doubled or trailing slash,
        // and x/y adds two levels at once.
        std::string path = Pick(2) ? "user_data/v1/" + userId : "";
        for (std::size_t i = Pick(5); i > 0; --i) path += (path.empty() ? "" : "/") + keys[Pick(keys.size())];
        return path;
    }

    json RandomJson(int depth) {
        // At depth 0 only the five plain values can be picked, which ends the recursion.
        // RandomJson(3) therefore nests arrays and objects at most three deep.
        switch (depth <= 0 ? Pick(5) : Pick(7)) {
            case 0: return nullptr;
            case 1: return Pick(2) == 1;
            // Shifts the generator's 0 to 4294967295 down to the signed 32-bit range, -2147483648
            // to 2147483647.
            case 2: return static_cast<std::int64_t>(rng_()) - (1ll << 31);
            case 3: return std::uniform_real_distribution<double>(-1e9, 1e9)(rng_);
            case 4: return RandomBytes();
            case 5: {
                json a = json::array();
                for (std::size_t i = Pick(4); i > 0; --i) a.push_back(RandomJson(depth - 1));
                return a;
            }
            default: {
                json o = json::object();
                for (std::size_t i = Pick(4); i > 0; --i) o[Pick(3) ? RandomBytes() : "k" + std::to_string(i)] = RandomJson(depth - 1);
                return o;
            }
        }
    }

    json Template(const std::string& userId) {
        static const std::vector<std::string> ops = {"signIn", "get", "set", "update", "push", "query", "subscribe",
                                                     "unsubscribe", "call", "setDisplayName", "nope"};
        // Negative ids: never one of the test client's own requests.
        json m = {{"id", Pick(3) ? json(-1 - static_cast<int>(Pick(1000))) : RandomJson(1)}, {"op", ops[Pick(ops.size())]}};
        // The odds differ by field: a path comes three times in four, a sub once in three, a token
        // once in five. Requests thus often lack a field or carry one of the wrong type.
        if (Pick(4)) m["path"] = RandomPath(userId);
        if (Pick(2)) m["value"] = RandomJson(3);
        if (Pick(3) == 0) m["sub"] = Pick(2) ? json(static_cast<int>(Pick(50))) : RandomJson(1);
        if (Pick(3) == 0) m["child"] = Pick(2) ? json("state") : RandomJson(1);
        if (Pick(3) == 0) m["equalTo"] = RandomJson(1);
        if (Pick(3) == 0) m["name"] = Pick(2) ? json("getTime") : RandomJson(1);
        if (Pick(5) == 0) m["token"] = RandomJson(1);
        if (Pick(5) == 0) m["displayName"] = RandomJson(1);
        return m;
    }

    std::string Mutate(std::string s) {
        // Makes one to four edits, stopping early if the text becomes empty, because Pick needs a
        // size above zero. The result may no longer be valid JSON.
        for (std::size_t n = Pick(4) + 1; n > 0 && !s.empty(); --n) {
            const std::size_t at = Pick(s.size());
            switch (Pick(3)) {
                case 0: s.erase(at, 1); break;
                case 1: s.insert(at, 1, "{}[]\",:0\\"[Pick(10)]); break;
                default: s[at] = static_cast<char>(Pick(95) + 32); break;
            }
        }
        return s;
    }

    std::mt19937 rng_;
};

TEST(ServerProtocolFuzz, RandomAndMutatedMessagesNeverBringTheServerDown) {
    TempDir dir;
    ServerProcess server(dir.path() / "data", {"--max-messages-per-second", "1000000"});
    constexpr int kMessages = 3000, kCheckEvery = 100;
    ProtocolFuzz fuzz(20261223);
    auto device = std::make_unique<TestClient>(server.url());
    std::string userId = device->SignIn()["result"].value("userId", "");
    int reconnects = 0;
    for (int i = 1; i <= kMessages; ++i) {
        device->SendRaw(fuzz.Message(userId));
        if (i % kCheckEvery) continue;
        // Every so often the server must still answer a plain request, on this connection or a new one.
        auto answer = device->Request("call", {{"name", "getTime"}});
        if (!answer) {
            ASSERT_TRUE(server.running()) << "the server fell after message " << i;
            ++reconnects;
            device = std::make_unique<TestClient>(server.url());
            // The id is read again so that later paths match the account of the new connection.
            userId = device->SignIn()["result"].value("userId", "");
            answer = device->Request("call", {{"name", "getTime"}});
        }
        ASSERT_TRUE(answer) << "no answer after message " << i;
        // A fuzzed sign-in may have left the connection without an account.
        if (!answer->value("ok", false)) {
            // A refusal is accepted only for want of an account; any other error code fails the
            // test.
            EXPECT_EQ((*answer)["error"]["code"], "unauthorized") << *answer;
        }
    }
    // After the last message the server must still answer over HTTP and then end with code 0 when
    // told to stop.
    EXPECT_EQ(HttpGet(server.port(), "/healthz").status, 200);
    EXPECT_EQ(server.Terminate(), 0);
    // A check reconnects at most once, and 3000 / 100 makes 30 checks.
    EXPECT_LE(reconnects, kMessages / kCheckEvery);
}

}  // namespace
}  // namespace Velkor
