#include "tests/server/fake_server.h"
#include "tests/support/test_app.h"
#include "tests/support/velkor_program.h"

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::FakeAnswer;
using velkor::testing::FakeServer;
using velkor::testing::RunVelkor;
using velkor::testing::TempDir;

// The program draws offscreen. Its GL and audio drivers leak a few blocks at exit from code they
// have already unloaded, which LeakSanitizer can neither name nor suppress (as for tests/view).
constexpr const char* kOffscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";

// A whole match played against a store that refuses every save must not end as if it had been
// kept: the exit says so in one line, and fails.
TEST(PlayBrokenServer, AProfileStillUnsavedAtExitIsSaidAndTheExitFails) {
    FakeServer server([](FakeServer& s, const json& r) {
        if (r.value("op", "") != "set") return s.Honest(r);
        return FakeAnswer::Text(json({{"id", r["id"]}, {"ok", false}, {"error", {{"code", "denied"}, {"message", "read-only"}}}}).dump());
    });
    TempDir dir;
    auto [code, out] = RunVelkor("play --mode LastManStanding --seed 7 --autopilot --frames 3000 --size 320x180 --server " +
                                     server.url() + " --data-dir " + dir.path().string(),
                                 kOffscreen);
    ASSERT_GT(server.Count("set"), 0) << "no save was attempted: " << out;
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("velkor play: the profile could not be saved: denied: read-only"), std::string::npos) << out;
}

// A counted run has no person to ask whether to play offline: it says how, in one line.
TEST(PlayBrokenServer, AServerThatDoesNotAnswerIsSaidWithHowToPlayOffline) {
    FakeServer server([](FakeServer&, const json&) { return FakeAnswer::Nothing(); });
    TempDir dir;
    auto [code, out] = RunVelkor("play --mode TeamSoccer --frames 3 --size 320x180 --server " + server.url() + " --data-dir " +
                                     dir.path().string(),
                                 kOffscreen);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("velkor play: the server " + server.url() + " does not answer; `velkor play --offline` plays"),
              std::string::npos)
        << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

}  // namespace
}  // namespace Velkor
