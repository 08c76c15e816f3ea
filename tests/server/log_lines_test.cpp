// What a device sends reaches the log escaped, one request one line, and a device that fails
// request after request gets a few lines a second, then a count of the rest.
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

// Splits at '\n' only, so a '\r' or a Unicode line separator that reached the log raw stays inside
// its line, where the test can find it. A final newline adds no empty line.
std::vector<std::string> Lines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// `dir` is declared before `server`, so the server stops before its data directory is removed. The
// message limit is raised far above what the tests send, so that the burst of 1000 requests is not
// held back by it.
class LogLinesTest : public ::testing::Test {
protected:
    TempDir dir;
    ServerProcess server{dir.path() / "data", {"--max-messages-per-second", "1000000"}};
};

TEST_F(LogLinesTest, WhatADeviceSendsCantStartALineOfItsOwn) {
    TestClient device(server.url());
    ASSERT_TRUE(device.SignIn().value("ok", false));
    struct Case {
        std::string op;
        json body;
    };
    // Each case puts "forged-" in what it sends, mostly after a line break. If the break got
    // through, the marker would land on a line without the server's own tag.
    const std::vector<Case> cases = {
        {"forged-long" + std::string(3000, '\a'), json::object()},  // each shown as four bytes
        {"x\n[Server:Connection] forged-op", json::object()},
        {"x\r[Server:Connection] forged-return", json::object()},
        {"get", {{"path", "a\n[Server:Connection] forged-path"}}},
        {"call", {{"name", "f\n[Server:Connection] forged-name"}}},
        {"x\xE2\x80\xA8[Server:Connection] forged-separator", json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.substr(0, 40));
        const auto answer = device.Request(c.op, c.body);
        // A missing "ok" reads as true and fails here: each request has to be refused, since the
        // test looks for the line that its error leaves.
        ASSERT_TRUE(answer && !answer->value("ok", true));
    }
    int forged = 0;
    for (const auto& line : Lines(server.Log())) {
        if (line.find("forged-") == std::string::npos) continue;
        ++forged;
        EXPECT_NE(line.find("[Server:Request]"), std::string::npos) << "a line of its own: " << line;
        // Where char is signed, the bytes of UTF-8 text are negative, and without `ch >= 0` they
        // would count as control characters.
        const bool control = std::any_of(line.begin(), line.end(), [](char ch) { return ch >= 0 && ch < 0x20; });
        EXPECT_FALSE(control || line.find("\xE2\x80\xA8") != std::string::npos) << "not escaped: " << line;
        // The 3000 bells at four bytes each would take 12,000 bytes, so this holds only if long
        // input is cut.
        EXPECT_LE(line.size(), 400u) << line;
    }
    // One line for each case: fewer means an error went unlogged, more means one was split.
    EXPECT_EQ(forged, static_cast<int>(cases.size())) << server.Log();
}

TEST_F(LogLinesTest, ADeviceFailingRequestAfterRequestGetsAFewLinesAndACountOfTheRest) {
    constexpr int kRequests = 1000;
    std::string userId;
    {
        TestClient device(server.url());
        userId = device.SignIn()["result"]["userId"];
        std::int64_t last = 0;
        // Sends without waiting for answers, so the errors come as fast as the server can make
        // them; only the last one is waited for.
        for (int i = 0; i < kRequests; ++i) last = device.Send("noSuchOp");
        ASSERT_TRUE(device.Answer(last)) << "the last answer did not come";
    }
    // The device has gone; its connection's closing line comes last.
    const std::regex closed(".*\\[Server:Connection\\] .* account " + userId + ": .*");
    std::string log;
    bool seen = false;
    for (int attempt = 0; attempt < 20000 && !seen; ++attempt) {
        // Read afresh on each attempt. The copy that holds the closing line is the one counted
        // below.
        log = server.Log();
        for (const auto& line : Lines(log)) seen = seen || std::regex_match(line, closed);
        if (!seen) velkor::testing::HttpGet(server.port(), "/healthz");  // a round trip, then a look again
    }
    ASSERT_TRUE(seen) << "the connection's closing line did not come";
    const std::regex leftOut(".*account " + userId + ": ([0-9]+) more errors, not logged");
    int logged = 0;
    long counted = 0;
    for (const auto& line : Lines(log)) {
        std::smatch m;
        // Tested first, so that a summary adds the number it names and is not also taken for a
        // logged error.
        if (std::regex_match(line, m, leftOut))
            counted += std::stol(m[1]);
        else if (line.find("[Server:Request]") != std::string::npos && line.find("account " + userId) != std::string::npos)
            ++logged;
    }
    // 10 at once, then 5 a second: 100 would take the server 18 s for 1000 answers.
    EXPECT_LE(logged, 100);
    // With 10 errors logged, for example, the summaries must add up to 990, however many there
    // are.
    EXPECT_EQ(logged + counted, kRequests) << "every error is either logged or counted";
}

}  // namespace
}  // namespace Velkor
