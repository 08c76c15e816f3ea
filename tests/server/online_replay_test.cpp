// The server keeps each room's stream; devices that played in it fetch it as their match's replay,
// and the replay's last moment is the room record each device saw last.
#include "core/json/json_form.h"
#include "core/util/application_info.h"
#include "engine/util/fnv1a.h"
#include "scenes/replay/replay_seeker.h"
#include "tests/server/server_process.h"
#include "tests/support/test_app.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace Velkor {
namespace {

using velkor::testing::ServerProcess;
using velkor::testing::TempDir;

// Runs the server program's bot command through the shell and returns its standard output as one
// JSON value a line. Standard error is dropped, so log text cannot mix with the results. `code`
// receives the exit status, or -1 if the pipe did not open or the command had no normal exit.
std::vector<nlohmann::json> BotLines(const std::string& args, int& code) {
    const std::string command = ServerProcess::Program().string() + " bot " + args + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    const int status = pipe ? ::pclose(pipe) : -1;
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    // With exceptions off, a line that is not JSON becomes a discarded value and still counts
    // towards the number of lines.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

TEST(OnlineReplay, EachDevicesReplayEndsOnTheRoomRecordItSawLast) {
    TempDir dir;
    ServerProcess server(dir.path() / "server", {"--room-steps-per-tick", "50"});
    int code = -1;
    const auto lines = BotLines("--server " + server.url() + " --mode LastManStanding --clients 2 --matches 1 --seed 3 --keep-replays --data-dir " +
                                    (dir.path() / "bots").string(),
                                code);
    ASSERT_EQ(code, 0);
    // The loop below takes the first two lines as the two clients' own, in order, and leaves the
    // third unread.
    ASSERT_EQ(lines.size(), 3u);
    for (int device = 0; device < 2; ++device) {
        SCOPED_TRACE("device " + std::to_string(device + 1));
        const auto& line = lines[std::size_t(device)];
        ASSERT_TRUE(line.contains("replay")) << line.dump();
        std::string why;
        auto replay = ReplayFile::Read(line["replay"].get<std::string>(), ApplicationVersion(), why);
        ASSERT_TRUE(replay) << why;
        EXPECT_TRUE(replay->summary.online);
        EXPECT_EQ(replay->summary.mode, "LastManStanding");
        // This moves the replay's contents out, so the summary is checked beforehand.
        ReplaySeeker seeker(std::make_shared<const Replay>(std::move(*replay)));
        EXPECT_GT(seeker.lengthSeconds(), 5.0);
        const auto last = seeker.Show(seeker.tickCount() - 1);
        EXPECT_EQ(last->id, line["room"]);
        // The hash covers the record's entire JSON text, so a difference in any written field
        // fails here. It is compared as text, which makes the zero padding matter: a hash of 0xab
        // must read 00000000000000ab.
        EXPECT_EQ(fmt::format("{:016x}", engine::Fnv1a64(ToJsonText(*last))), line["roomHash"]);
    }
}

}  // namespace
}  // namespace Velkor
