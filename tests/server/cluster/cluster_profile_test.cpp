/*
 * Checks that two server processes with separate data folders but one PostgreSQL database act as
 * one store for accounts and profiles. The fixture starts both servers on a database made for the
 * test, and each test signs one client in to each server under the same account. Writes go through
 * the first server and are read, or awaited as events, through the second. The outage test stops
 * and restarts the PostgreSQL that the whole test program shares, so it has to bring it back
 * before it ends.
 */
#include "tests/server/cluster/cluster_stores.h"
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using nlohmann::json;
using velkor::testing::ClusterStores;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

std::string ProfilePath(const std::string& userId) { return "user_data/v1/" + userId + "/basic"; }

// Folds an answer into one word to compare: "none" for success, otherwise the error's code. A lost
// connection and an error without a code get texts of their own, so a failed expectation tells
// them apart.
std::string ErrorCode(const std::optional<json>& answer) {
    if (!answer) return "no answer";
    if (answer->value("ok", false)) return "none";
    return (*answer)["error"].value("code", "no code");
}

// Two servers on one PostgreSQL database: what one of them stores, the other reads.
class ClusterProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            const std::string database = ClusterStores::Shared().NewDatabase();
            for (const char* name : {"a", "b"})
                nodes.push_back(std::make_unique<ServerProcess>(dir.path() / name / "data",
                                                                std::vector<std::string>{"--store", database}));
        } catch (const std::exception& e) {
            FAIL() << "the cluster did not start: " << e.what();
        }
    }

    TempDir dir;
    // Declared after `dir`, so the servers are destroyed first, while their data folders' parent
    // still exists.
    std::vector<std::unique_ptr<ServerProcess>> nodes;
};

TEST_F(ClusterProfileTest, AProfileSavedThroughOneServerIsReadAndSeenChangingThroughAnother) {
    TestClient phone(nodes[0]->url()), tablet(nodes[1]->url());
    const json account = phone.SignIn()["result"];
    ASSERT_EQ(ErrorCode(phone.Request("setDisplayName", {{"displayName", "Ada"}})), "none");
    // The account, its token and its name are the cluster's, not one server's.
    const json again = tablet.SignIn(account["token"]);
    ASSERT_EQ(ErrorCode(again), "none");
    EXPECT_EQ(again["result"]["userId"], account["userId"]);
    EXPECT_EQ(again["result"]["displayName"], "Ada");

    const std::string path = ProfilePath(account["userId"]);
    const json profile = {{"uid", account["userId"]}, {"coins", 12}};
    ASSERT_EQ(ErrorCode(phone.Request("set", {{"path", path}, {"value", profile}})), "none");
    EXPECT_EQ((*tablet.Request("get", {{"path", path}}))["result"]["value"], profile);

    ASSERT_EQ(ErrorCode(tablet.Request("subscribe", {{"sub", 1}, {"path", path}})), "none");
    // The first event after subscribing carries the value already stored; it has to be taken here,
    // or the next NextEvent() would return it instead of the change.
    EXPECT_EQ((*tablet.NextEvent())["value"], profile);
    // Only the child is written, yet the event is expected to carry the value of the subscribed
    // path, with the new coins inside it.
    ASSERT_EQ(ErrorCode(phone.Request("set", {{"path", path + "/coins"}, {"value", 13}})), "none");
    const auto changed = tablet.NextEvent();
    ASSERT_TRUE(changed);
    EXPECT_EQ((*changed)["value"]["coins"], 13);
}

// Restarts the shared PostgreSQL: writes fail clearly while it is down, and every write that was
// acknowledged is there afterwards, read through the other server.
TEST_F(ClusterProfileTest, WritesFailClearlyWhileTheDatabaseIsDownAndNoAcknowledgedOneIsLost) {
    TestClient phone(nodes[0]->url()), tablet(nodes[1]->url());
    const json account = phone.SignIn()["result"];
    ASSERT_EQ(ErrorCode(tablet.SignIn(account["token"])), "none");
    const std::string path = ProfilePath(account["userId"]);
    std::vector<int> acknowledged;
    int next = 0;
    const auto write = [&] {
        // The number is used up even when the write is refused, so no key is written twice and a
        // stored value can be traced to one attempt.
        const int n = next++;
        const auto answer = phone.Request("set", {{"path", path + "/writes/w" + std::to_string(n)}, {"value", n}});
        if (ErrorCode(answer) == "none") acknowledged.push_back(n);
        return answer;
    };
    for (int i = 0; i < 20; ++i) ASSERT_EQ(ErrorCode(write()), "none");

    ClusterStores::Shared().StopPostgres();
    for (int i = 0; i < 3; ++i) {
        const auto refused = write();
        EXPECT_EQ(ErrorCode(refused), "unavailable");
        if (refused && !refused->value("ok", true)) {
            EXPECT_NE((*refused)["error"].value("message", "").find("profile database"), std::string::npos) << refused->dump();
        }
    }
    ClusterStores::Shared().StartPostgres();
    // The first write after the restart finds the database again.
    for (int i = 0; i < 20; ++i) write();
    // These 20 writes may fail while the server reconnects, and their answers are not checked; the
    // one after them has to succeed.
    ASSERT_EQ(ErrorCode(write()), "none");

    const json stored = (*tablet.Request("get", {{"path", path + "/writes"}}))["result"]["value"];
    for (const int n : acknowledged) EXPECT_EQ(stored.value("w" + std::to_string(n), -1), n);
    // At least the 20 before the outage and the last one, 21; those right after the restart may
    // add up to 20 more.
    EXPECT_GE(acknowledged.size(), 21u);
}

}  // namespace
