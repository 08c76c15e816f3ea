// Who may open a WebSocket: only at "/", and with --allowed-origins only from a page on the list;
// no answer names the library the server is built on.
#include "tests/server/server_process.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

namespace Velkor {
namespace {

using velkor::testing::HttpHead;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::UpgradeRequest;

struct UpgradeCase {
    const char* why;
    std::string target;
    std::string origin;  // empty: no Origin header, as the game's own devices send
    int status;
};

// The prefix is 9 characters long, so the number is read right behind it: "HTTP/1.1 404 Not Found"
// gives 404, as atoi stops at the space. Anything else, an empty head included, gives 0, which no
// case expects.
int StatusOf(const std::string& head) { return head.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(head.c_str() + 9) : 0; }

void ExpectAnswers(const ServerProcess& server, const std::vector<UpgradeCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The header carries its own line end because it is spliced into the request; with no
        // origin the whole line is left out.
        const std::string headers = c.origin.empty() ? "" : "Origin: " + c.origin + "\r\n";
        const std::string head = HttpHead(server.port(), UpgradeRequest(c.target, headers));
        EXPECT_EQ(StatusOf(head), c.status) << head;
        // The line ends on both sides pin the whole header, so a value with anything after
        // "velkor" would not match. Refusals are checked in the same way as upgrades.
        EXPECT_NE(head.find("\r\nServer: velkor\r\n"), std::string::npos) << head;
        EXPECT_EQ(head.find("Beast"), std::string::npos) << head;
    }
}

TEST(UpgradeTest, OnlyTheWebSocketPathUpgradesAndNoAnswerNamesTheLibrary) {
    TempDir dir;
    ServerProcess server(dir.path() / "data");
    ExpectAnswers(server, {
                              {"the device's own path", "/", "", 101},
                              {"a query after it", "/?v=1", "", 101},
                              {"the health check", "/healthz", "", 404},
                              {"the stats", "/api/v1/stats", "", 404},
                              {"a path of its own", "/ws", "", 404},
                              {"any origin without the option", "/", "https://elsewhere.example", 101},
                          });
    // The same path that answers 404 to an upgrade must answer 200 to a plain GET.
    const std::string health = HttpHead(server.port(), "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(StatusOf(health), 200) << health;
    EXPECT_NE(health.find("\r\nServer: velkor\r\n"), std::string::npos) << health;
}

TEST(UpgradeTest, WithAllowedOriginsAnUpgradeNamingAnotherOriginIsRefused) {
    TempDir dir;
    ServerProcess server(dir.path() / "data", {"--allowed-origins", "https://velkor.example,https://play.velkor.example"});
    // The fourth origin begins with the full text of a listed one, so comparing prefixes would let
    // it in. The last case uses a listed origin on a wrong path, and its 404 instead of 403 shows
    // that the path decides first.
    ExpectAnswers(server, {
                              {"no origin", "/", "", 101},
                              {"an origin on the list", "/", "https://play.velkor.example", 101},
                              {"an origin off the list", "/", "https://elsewhere.example", 403},
                              {"a name that only starts like one on it", "/", "https://velkor.example.elsewhere.example", 403},
                              {"a wrong path wins over a good origin", "/healthz", "https://velkor.example", 404},
                          });
}

}  // namespace
}  // namespace Velkor
