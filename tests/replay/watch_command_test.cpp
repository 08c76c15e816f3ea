// `velkor play --watch`: a replay opens at the moment asked for, shows the room record the match
// published then, and a file that is not a good replay is refused in one line with nothing touched.
#include "core/json/json_form.h"
#include "core/util/application_info.h"
#include "engine/io/files.h"
#include "scenes/replay/replay_seeker.h"
#include "tests/replay/taped_match.h"
#include "tests/support/velkor_program.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Velkor {
namespace {

using velkor::testing::RunVelkor;
using velkor::testing::TempDir;
using velkor::testing::VelkorProgram;
namespace fs = std::filesystem;

// The GL and audio drivers leak a few blocks at exit that a sanitized build can't suppress (as
// for the view's tests): the program's own leaks are checked by the tests that run it in-process.
constexpr const char* kOffscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:halt_on_error=1";

class WatchCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
        replay = velkor::testing::TapeMatch(dir.path() / "played", GameMode::LastManStanding, 7, {}).replay;
        ASSERT_FALSE(replay.empty());
    }
    std::string Watch(const std::string& file, const std::string& more, const fs::path& data) {
        return "play --watch " + file + " --size 320x180 --data-dir " + data.string() + " " + more;
    }
    TempDir dir;
    fs::path replay;
};

TEST_F(WatchCommand, ItOpensAtTheMomentAskedForAndShowsTheRecordOfThen) {
    const auto record = dir.path() / "seen.json";
    const auto data = dir.path() / "watcher";
    auto [code, out] = RunVelkor(Watch(replay.string(), "--at 0:10 --speed 0.25 --frames 3 --room-record " + record.string(), data), kOffscreen);
    ASSERT_EQ(code, 0) << out;
    std::string why;
    auto read = ReplayFile::Read(replay, ApplicationVersion(), why);
    ASSERT_TRUE(read) << why;
    ReplaySeeker seeker(std::make_shared<const Replay>(std::move(*read)));
    // A few frames at a quarter speed move the clock a tick or two past 0:10, no further.
    const std::string seen = engine::ReadFile(record).value_or("");
    bool found = false;
    for (std::size_t tick = seeker.TickAt(10.0); tick <= seeker.TickAt(10.1) && !found; ++tick)
        found = ToJsonText(*seeker.Show(tick)) == seen;
    EXPECT_TRUE(found) << "the record shown is none of those just after 0:10";
    // Watching is not playing: no match of the watcher's is kept.
    EXPECT_FALSE(fs::exists(data / "replays"));
}

TEST_F(WatchCommand, AFileThatIsNoGoodReplayOfThisGameIsRefusedInOneLineAndNothingIsTouched) {
    const std::string good = engine::ReadFile(replay).value_or("");
    std::string otherVersion = good;
    const std::string version = std::string("\"gameVersion\":\"") + ApplicationVersion() + "\"";
    otherVersion.replace(otherVersion.find(version), version.size(), "\"gameVersion\":\"99.0.0\"");
    std::string damaged = good;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 1);
    struct Case {
        const char* name;
        std::string bytes;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"foreign", "P3\n1 1\n255\n0 0 0\n", "is not a Velkor replay"},
        {"cut-short", good.substr(0, good.size() / 3), "is cut short"},
        {"damaged", damaged, "is damaged"},
        {"other-version", otherVersion, std::string("was recorded by Velkor 99.0.0; this is Velkor ") + ApplicationVersion() + ", which can't play it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / (std::string(c.name) + ".vreplay");
        ASSERT_TRUE(engine::WriteFileAtomically(file, c.bytes));
        const auto data = dir.path() / (std::string(c.name) + "-data");
        auto [code, out] = RunVelkor(Watch(file.string(), "--frames 1", data), kOffscreen);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(out, "velkor play: " + file.string() + " " + c.says + "\n");
        EXPECT_FALSE(fs::exists(data)) << "a refused replay touches no data directory";
        EXPECT_EQ(engine::ReadFile(file).value_or(""), c.bytes);
    }
}

TEST_F(WatchCommand, AMomentOrSpeedOutsideTheMatchIsOneLine) {
    for (const char* more : {"--at 1:5", "--at 0:60", "--at 99:00", "--speed 8", "--speed fast", "--mode TeamSoccer"}) {
        SCOPED_TRACE(more);
        const auto data = dir.path() / "unused";
        auto [code, out] = RunVelkor(Watch(replay.string(), std::string(more) + " --frames 1", data), kOffscreen);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_FALSE(fs::exists(data));
    }
}

}  // namespace
}  // namespace Velkor
