#include "tests/server/protocol_fuzz.h"

#include "tests/server/server_process.h"
#include "tests/support/test_app.h"

#include <cstdio>
#include <string>

namespace Velkor {
namespace {

using velkor::testing::FuzzMix;
using velkor::testing::HttpGet;
using velkor::testing::ProtocolFuzz;
using velkor::testing::RunFuzz;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;

// Far above any answer's time on a loaded machine: only a server stuck on one message passes it.
constexpr double kGenerousStallMs = 5000.0;

std::string LogTail(const std::string& log) { return log.size() > 1500 ? log.substr(log.size() - 1500) : log; }

// Each kind of hostile message against a server of its own: the server answers each or closes that
// one connection, never falls, never stalls, and a good device's getTime answers after every batch.
TEST(ServerProtocolFuzz, NoMessageBringsTheServerDownOrStallsIt) {
    const struct {
        const char* what;
        FuzzMix mix;
        int messages;
    } cases[] = {
        {"random and mutated messages", FuzzMix::Flat, 1500},
        {"values nested up to 400 levels", FuzzMix::Nested, 400},
        {"values nested about 10,000 levels and deeper", FuzzMix::VeryDeep, 30},
        {"messages near and over the size limit", FuzzMix::Sizes, 80},
        {"every operation on room paths", FuzzMix::RoomPaths, 800},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ServerProcess server(dir.path() / "data", {"--max-messages-per-second", "1000000"});
        ProtocolFuzz fuzz(20261223, c.mix);
        const auto report = RunFuzz(
            server.url(), [&] { return server.running(); }, fuzz, c.messages, 50, kGenerousStallMs);
        std::printf("[ fuzz     ] %s: %d sent, %d closed, longest stall %.1f ms on %s\n", c.what, report.sent, report.closes,
                    report.longestStallMs, report.longestStallMessage.c_str());
        EXPECT_FALSE(report.fell) << c.what << ": the server fell or stopped taking connections after message " << report.fellAfter
                                  << ": " << report.fellMessage << "\nthe server's log ends:\n"
                                  << LogTail(server.Log());
        EXPECT_EQ(report.goodUnanswered, 0) << c.what << ": a good device's getTime went unanswered";
        EXPECT_LT(report.longestStallMs, kGenerousStallMs)
            << c.what << ": the server took " << static_cast<int>(report.longestStallMs) << " ms to answer after " << report.longestStallMessage
            << " (the bound of " << kGenerousStallMs << " ms is generous: a healthy server answers in milliseconds)";
        if (report.fell) continue;
        EXPECT_EQ(HttpGet(server.port(), "/healthz").status, 200) << c.what;
        EXPECT_EQ(server.Terminate(), 0) << c.what;
    }
}

}  // namespace
}  // namespace Velkor
