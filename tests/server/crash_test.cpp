/*
 * Checks that profile writes outlive a killed server. A client sends numbered updates, several at
 * a time, and moves a version from inFlight to acknowledged when its answer arrives. After the
 * kill a second server opens the same data directory, and a client signed in with the first token
 * compares what is stored with what was acknowledged.
 */
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"

#include <set>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

// Killed without warning in the middle of a stream of profile writes, the server comes back with
// every write it had acknowledged.
TEST(ServerCrash, EveryAcknowledgedProfileWriteSurvivesKillNine) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const std::vector<std::string> unlimited = {"--max-messages-per-second", "1000000"};
    std::string token, root;
    std::set<int> acknowledged;
    int lastVersion = 0;
    {
        // The block ends the first client and server before the second server opens their data.
        ServerProcess server(data, unlimited);
        TestClient device(server.url());
        const json account = device.SignIn()["result"];
        token = account["token"];
        root = "user_data/v1/" + account["userId"].get<std::string>();
        constexpr int kInFlight = 16, kKillAfter = 300, kMaxSent = 100000;
        std::map<std::int64_t, int> inFlight;  // request id -> version written
        int sent = 0;
        while (static_cast<int>(acknowledged.size()) < kKillAfter && sent < kMaxSent) {
            while (static_cast<int>(inFlight.size()) < kInFlight) {
                ++sent;
                // The log gains a key per write, so a lost one leaves a gap, while basic is
                // overwritten each time. Coins are ten times the version, so a mix of two writes
                // would show.
                const json children = {{"basic", {{"version", sent}, {"coins", sent * 10}}},
                                       {"log/" + std::to_string(sent), sent}};
                inFlight.emplace(device.Send("update", {{"path", root}, {"value", children}}), sent);
            }
            const auto answer = device.AnyAnswer();
            ASSERT_TRUE(answer);
            // Answers are matched by request id, so they may come in any order.
            auto it = inFlight.find((*answer)["id"].get<std::int64_t>());
            ASSERT_NE(it, inFlight.end());
            ASSERT_TRUE(answer->value("ok", false)) << *answer;
            acknowledged.insert(it->second);
            lastVersion = std::max(lastVersion, it->second);
            inFlight.erase(it);
        }
        server.Kill();  // writes still in flight: some may land, none acknowledged may be lost
    }
    ServerProcess restarted(data, unlimited);
    TestClient device(restarted.url());
    ASSERT_TRUE(device.SignIn(token).value("ok", false));
    const auto log = device.Request("get", {{"path", root + "/log"}});
    ASSERT_TRUE(log && log->value("ok", false));
    const json& stored = (*log)["result"]["value"];
    for (int version : acknowledged) EXPECT_TRUE(stored.contains(std::to_string(version))) << version;
    const auto basic = device.Request("get", {{"path", root + "/basic"}});
    const json& profile = (*basic)["result"]["value"];
    // Not an equality: 300 answers mean 315 updates sent, and one of the 15 unanswered may have
    // been stored last.
    EXPECT_GE(profile["version"].get<int>(), lastVersion);
    EXPECT_EQ(profile["coins"].get<int>(), profile["version"].get<int>() * 10);  // never half a write
}

}  // namespace
}  // namespace Velkor
