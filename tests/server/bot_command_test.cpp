#include "tests/server/server_process.h"
#include "tests/support/test_app.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;

struct BotRun {
    int code = -1;
    std::vector<std::string> lines;
};

BotRun Bot(const std::string& args) {
    BotRun run;
    const std::string command = ServerProcess::Program().string() + " bot " + args + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    const int status = ::pclose(pipe);
    // The wait status has to be unpacked to get the exit code. -1 is left for a pipe that did not
    // open or a command that did not exit normally.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

// Two bot devices play a match on a server: one line per device for the room they shared, then
// the summary.
TEST(BotCommand, DevicesPlayOnlineMatchesAndReportALinePerMatchAndASummary) {
    TempDir dir;
    ServerProcess server(dir.path() / "server", {"--room-steps-per-tick", "50"});
    const BotRun run = Bot("--server " + server.url() + " --mode TeamSoccer --clients 2 --matches 1 --seed 3 --data-dir " +
                           (dir.path() / "bots").string());
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    const json first = json::parse(run.lines[0]), second = json::parse(run.lines[1]), summary = json::parse(run.lines[2]);
    EXPECT_EQ(first["result"], "Finished");
    EXPECT_EQ(second["result"], "Finished");
    EXPECT_EQ(first["room"], second["room"]);
    EXPECT_EQ(first["events"], second["events"]);
    EXPECT_EQ(summary["summary"], true);
    EXPECT_EQ(summary["finished"], 2);
    EXPECT_EQ(summary["unfinished"], 0);
    EXPECT_EQ(summary["rooms"], 1);
    // Each device's new headings showed on its own ship in the room it follows.
    const json& latency = summary["latencyMs"];
    EXPECT_GT(latency["samples"].get<int>(), 0) << summary.dump();
    EXPECT_GT(latency["p50"].get<double>(), 0.0);
    EXPECT_LE(latency["p50"].get<double>(), latency["p99"].get<double>());
    EXPECT_LE(latency["p99"].get<double>(), latency["max"].get<double>());
    // The same samples by frame: a heading shows in a later frame than the one it is written in.
    int byFrame = 0;
    for (const auto& [frames, samples] : summary["latencyFrames"].items()) {
        EXPECT_GE(std::stoi(frames), 1) << summary.dump();
        byFrame += samples.get<int>();
    }
    EXPECT_EQ(byFrame, latency["samples"].get<int>());
    for (const char* figure : {"messagesSentPerSecond", "bytesSentPerSecond", "messagesReceivedPerSecond", "bytesReceivedPerSecond"})
        EXPECT_GT(summary["perDevice"][figure].get<double>(), 0.0) << figure;
    EXPECT_GT(summary["perDevice"]["bytesReceivedPerSecond"].get<double>(), summary["perDevice"]["bytesSentPerSecond"].get<double>())
        << "a device sends its own input and receives the whole room";
}

// The devices' computer pilot plays the ball, not only the stick: the room names their seats as
// shooters, which takes a capture pressed, the ball caught and released.
class BotPilot : public ::testing::TestWithParam<std::string> {};

TEST_P(BotPilot, DevicesCaptureAndShootTheBall) {
    TempDir dir;
    ServerProcess server(dir.path() / "server", {"--room-steps-per-tick", "10"});
    const BotRun run = Bot("--server " + server.url() + " --mode " + GetParam() + " --clients 2 --matches 1 --seed 5 --data-dir " +
                           (dir.path() / "bots").string());
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    int shots = 0;
    for (int i = 0; i < 2; ++i) {
        const json line = json::parse(run.lines[static_cast<std::size_t>(i)]);
        EXPECT_EQ(line["result"], "Finished") << line.dump();
        ASSERT_TRUE(line.contains("shots")) << line.dump();
        shots += line["shots"].get<int>();
    }
    EXPECT_GT(shots, 0) << run.lines[0] << '\n'
                        << run.lines[1];
}

INSTANTIATE_TEST_SUITE_P(Modes, BotPilot, ::testing::Values("TeamSoccer", "DodgeBall"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(BotCommand, AModeWithNoOnlineRoomsIsRefused) {
    // Standard error is discarded by Bot(), so the refusal shows as exit code 2 with no lines.
    const BotRun run = Bot("--server ws://127.0.0.1:1 --mode Tutorial");
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.lines.empty());
}

}  // namespace
}  // namespace Velkor
