// A device's online match keeps the server's whole stream of its room as the replay, not only the
// steps the device happened to see.
#include "core/util/application_info.h"
#include "presentation/replay/judged_result.h"
#include "scenes/replay/match_replay_recorder.h"
#include "tests/server/online_device.h"
#include "tests/server/server_process.h"

#include <gtest/gtest.h>

namespace Velkor {
namespace {

using velkor::testing::OnlineDevice;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;

TEST(OnlineMatchReplay, TheReplayKeptIsTheRoomsEveryStepFromTheServer) {
    TempDir dir;
    // Five steps a tick: the device sees about one step in five.
    ServerProcess server(dir.path() / "server", {"--room-steps-per-tick", "5"});
    OnlineDevice d(dir.path() / "d", server.url());
    ASSERT_TRUE(d.started());
    d.StartMatch(GameMode::LastManStanding);
    MatchReplayRecorder recorder(dir.path() / "d");
    recorder.resultOf = [] { return JudgedResult(); };  // as velkor play keeps them
    for (int i = 0; i < 60000 && recorder.lastKept().empty(); ++i, std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
        d.Frame();
        auto scope = d.Scope();
        recorder.Frame(0.02f);
    }
    ASSERT_FALSE(recorder.lastKept().empty()) << recorder.lastFailure();
    std::string why;
    auto replay = ReplayFile::Read(recorder.lastKept(), ApplicationVersion(), why);
    ASSERT_TRUE(replay) << why;
    EXPECT_TRUE(replay->summary.online);
    EXPECT_EQ(replay->summary.result, "Defeat") << "an idle ship is shot down before the last rival";
    ASSERT_GT(replay->ticks.size(), 100u);
    // Every step of the room, 20 ms apart: the server's stream, not the device's frames.
    for (std::size_t i = 1; i < replay->ticks.size(); ++i) ASSERT_EQ(replay->ticks[i].micros - replay->ticks[i - 1].micros, 20000) << i;
}

}  // namespace
}  // namespace Velkor
