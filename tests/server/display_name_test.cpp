// Names other people see carry no control or direction-changing characters: the account's display
// name and the name a device asks for its seat.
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

constexpr int kTeamSoccer = 1;

// One name as a device sends it and as others must then see it; `why` only labels the case in a
// failure.
struct NameCase {
    const char* why;
    std::string asked;
    std::string shown;
};

TEST(DisplayNameTest, ControlAndDirectionCharactersAreLeftOutOfNames) {
    TempDir dir;
    ServerProcess server(dir.path() / "data");
    // The control-character case gives its length, 6, since a string made from the bare literal
    // would end at the NUL and ask for "A" alone. The literals are split after an escape because
    // \x takes every hex digit that follows: "\xAE" joined to "ecA" would read as one number.
    const std::vector<NameCase> cases = {
        {"a plain name", "Ace", "Ace"},
        {"NUL, new line and BEL", std::string("A\0c\ne\a", 6), "Ace"},
        {"a right-to-left override",
         "\xE2\x80\xAE"
         "ecA",
         "ecA"},
        {"isolates and a mark",
         "\xE2\x81\xA6"
         "Ace\xE2\x81\xA9\xE2\x80\x8F",
         "Ace"},
        {"letters of other scripts stay", "Zoë 한국", "Zoë 한국"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TestClient device(server.url());
        const json account = device.SignIn()["result"];
        const auto named = device.Request("setDisplayName", {{"displayName", c.asked}});
        ASSERT_TRUE(named && named->value("ok", false)) << (named ? named->dump() : "no answer");
        EXPECT_EQ((*named)["result"]["displayName"], c.shown);
        // A second connection signs in with the same token, so this name comes from the account
        // and not from the reply above.
        EXPECT_EQ(TestClient(server.url()).SignIn(account["token"])["result"]["displayName"], c.shown);

        const auto found = device.Request("call", {{"name", "findWaitingGameRoom"},
                                                   {"param", {{"mode", kTeamSoccer}, {"seat", {{"displayName", c.asked}}}}}});
        ASSERT_TRUE(found && found->value("ok", false)) << (found ? found->dump() : "no answer");
        // Without this flag a room that doesn't list the account would pass, as the loop would
        // compare nothing.
        bool seated = false;
        for (const auto& seat : (*found)["result"]["data"]["room"]["players"]) {
            if (seat.value("uid", "") != account["userId"]) continue;
            seated = true;
            EXPECT_EQ(seat["displayName"], c.shown);
        }
        EXPECT_TRUE(seated);
    }
}

}  // namespace
}  // namespace Velkor
