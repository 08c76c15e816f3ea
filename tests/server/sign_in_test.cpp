// What a sign-in must carry and how often an address may make an account.
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

// Folds the possible outcomes into one word that a single comparison can check. "no answer" means
// the connection closed or the wait ran out, "none" means ok was true, and otherwise it is the
// error's own code. The empty optional has to be ruled out first, because the later lines
// dereference it.
std::string ErrorCode(const std::optional<json>& answer) {
    if (!answer) return "no answer";
    if (answer->value("ok", false)) return "none";
    return (*answer)["error"].value("code", "no code");
}

struct ProtocolCase {
    const char* why;
    json protocol;  // null: the member is left out
    bool served;
};

TEST(SignInTest, ADeviceOfAnotherProtocolIsToldToUpdateAndIsNotSignedIn) {
    TempDir dir;
    ServerProcess server(dir.path() / "data");
    const std::vector<ProtocolCase> cases = {
        {"none named: a device from before versions", nullptr, true},
        {"this one", 1, true},
        {"a later one", 2, false},
        {"an earlier one", 0, false},
        {"a negative one", -1, false},
        {"not a whole number", 1.5, false},
        {"a number written as a text", "1", false},
        {"an object", json::object(), false},
        {"a truth value", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh connection for each case, so a sign-in accepted in one cannot make the
        // "unauthorized" check of a later one fail.
        TestClient device(server.url());
        json body = json::object();
        if (!c.protocol.is_null()) body["protocol"] = c.protocol;
        const auto answer = device.Request("signIn", body);
        if (c.served) {
            ASSERT_EQ(ErrorCode(answer), "none") << answer->dump();
            EXPECT_EQ((*answer)["result"]["protocol"], 1);
            continue;
        }
        ASSERT_EQ(ErrorCode(answer), "unsupported_version") << (answer ? answer->dump() : "");
        EXPECT_NE((*answer)["error"].value("message", "").find("update the game"), std::string::npos) << *answer;
        // Asked on the same connection: the refused sign-in must not have left it signed in.
        EXPECT_EQ(ErrorCode(device.Request("call", {{"name", "getTime"}})), "unauthorized");
    }
}

// A refill of one account every 20 s: the test is long done before one comes.
TEST(SignInTest, AnAddressMakesOnlySoManyAccountsAMinuteAndOldAccountsStillSignIn) {
    TempDir dir;
    ServerProcess server(dir.path() / "data", {"--max-signups-per-minute", "3"});
    std::string token;
    for (int i = 0; i < 3; ++i) {
        TestClient device(server.url());
        const json made = device.SignIn();
        ASSERT_TRUE(made.value("ok", false)) << "sign-up " << i << ": " << made;
        // After the loop this holds the token of the third account, which the last check signs in
        // with.
        token = made["result"]["token"];
    }
    // Three sign-ups have used up the limit of 3, so this new connection from the same address
    // asks for a fourth account.
    TestClient refused(server.url());
    const auto answer = refused.Request("signIn");
    EXPECT_EQ(ErrorCode(answer), "rate_limited");
    EXPECT_EQ(ErrorCode(refused.Request("call", {{"name", "getTime"}})), "unauthorized");
    // A token names an existing account, so the sign-up limit does not apply, and the connection
    // just refused can still be used.
    EXPECT_EQ(ErrorCode(refused.Request("signIn", {{"token", token}})), "none") << "an account made earlier";
}

}  // namespace
}  // namespace Velkor
