// velkor play as a person starts it: a window or one clear line.
#include "engine/input/input_recording.h"
#include "tests/support/test_app.h"
#include "tests/support/velkor_program.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using velkor::testing::RunVelkor;
using velkor::testing::VelkorProgram;

// A file that can't be opened gives an empty string, not an error. Three missing room records
// would therefore compare equal, which is why the replay test checks that the first one has text.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PlayCommand, WithNoDisplayItSaysSoInOneLineAndFails) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    // Clearing the display variables isn't enough on a desktop: a Wayland client falls back to a
    // default socket in XDG_RUNTIME_DIR, so that points to a directory that doesn't exist. The
    // test then fails to find a display on a developer's machine just as it does on a server.
    auto [code, out] = RunVelkor("play --frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent");
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("velkor play: no display"), std::string::npos) << out;
    EXPECT_NE(out.find("velkor sim"), std::string::npos) << out;            // and where to go without one
    // The first and the last match are the same only if the prefix occurs once. Lines from other
    // libraries carry no such prefix and may stand beside it.
    EXPECT_EQ(out.rfind("velkor play:"), out.find("velkor play:")) << out;  // one line of ours
}

TEST(PlayCommand, BadArgumentsAreOneLineAndExitTwo) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    for (const char* args : {"play --mode Volleyball", "play --character Pirate", "play --seed -1", "play --seed 7x",
                             "play --seed 18446744073709551616",
                             "play --frames -3", "play --bogus"}) {
        SCOPED_TRACE(args);
        auto [code, out] = RunVelkor(args, "SDL_VIDEODRIVER=offscreen");
        EXPECT_EQ(code, 2);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

TEST(PlayCommand, OffscreenItDrawsTheFramesAskedForWritesThePictureAndTheFigures) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    velkor::testing::TempDir dir;
    const auto png = dir.path() / "shot.png";
    // The largest seed, as `velkor sim` takes it.
    auto [code, out] = RunVelkor("play --mode TeamSoccer --seed 18446744073709551615 --frames 10 --stats --screenshot " + png.string(),
                                 "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(code, 0) << out;
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    const auto start = out.rfind("{\"frames\"");
    ASSERT_NE(start, std::string::npos) << out;
    const auto figures = nlohmann::json::parse(out.substr(start, out.find('\n', start) - start));
    EXPECT_EQ(figures["frames"], 10);
    EXPECT_TRUE(figures.contains("drawCalls"));
    // The tenth frame was timed by pass: every pass is named, the scene's draws took time.
    for (const char* pass : {"sky", "arena", "ships", "particles", "trails", "canvas", "bloom", "composite"})
        EXPECT_TRUE(figures["passMs"].contains(pass)) << pass << " in " << out;
    EXPECT_GT(figures["passMs"]["arena"].get<double>(), 0.0) << out;
    EXPECT_GT(figures["peakMiB"].get<double>(), 1.0) << out;
    EXPECT_GT(figures["firstFrameMs"].get<double>(), 0.0) << out;
}

// A chosen server that can't be reached stops the start-up with its reason, not a silent local game.
TEST(PlayCommand, AnUnreachableServerIsSaidInOneLine) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    velkor::testing::TempDir dir;
    // Port 1 on the local machine normally has no listener, so the connection is refused at once
    // and the test needs no network.
    auto [code, out] = RunVelkor("play --frames 5 --server ws://127.0.0.1:1 --data-dir " + dir.path().string(),
                                 "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("can't connect to 127.0.0.1:1"), std::string::npos) << out;
    EXPECT_EQ(out.find("\"frames\""), std::string::npos) << out;
}

// A recorded session fed back plays the same match again: the same room record byte for byte,
// and into a fresh profile the same rewards as the session that was recorded.
TEST(PlayCommand, AReplayedRecordingPlaysTheSameMatchAndEarnsTheSameRewards) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    velkor::testing::TempDir dir;
    const auto p = [&](const char* name) { return (dir.path() / name).string(); };
    const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
    auto [recorded, out1] = RunVelkor("play --mode LastManStanding --seed 7 --autopilot --frames 2600 --size 320x180 --record-input " +
                                          p("session.jsonl") + " --data-dir " + p("a") + " --room-record " + p("a.json"),
                                      env);
    ASSERT_EQ(recorded, 0) << out1;
    auto [code, out] = RunVelkor("play --replay-input " + p("session.jsonl") + " --data-dir " + p("b") + " --room-record " + p("b.json"), env);
    ASSERT_EQ(code, 0) << out;
    const auto a = ReadText(p("a.json")), b = ReadText(p("b.json"));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // The rewards the finished match left in each profile.
    const auto rewards = [&](const char* d) {
        auto [code, out] = RunVelkor("profile show --data-dir " + p(d));
        EXPECT_EQ(code, 0) << out;
        auto j = nlohmann::json::parse(out.substr(out.find('{')));
        return nlohmann::json{j["stats"]["totalGameStats"], j["currencyMap"], j["ownedCharactersMap"].begin().value()["trophy"]};
    };
    const auto ra = rewards("a");
    EXPECT_EQ(ra[0]["playCount"], 1);
    EXPECT_EQ(rewards("b"), ra);
}

// A session from the title screen on, fed back twice, plays the same way both times: the title's
// tap, the scene it leads to, the match there and the person's keys in it.
TEST(PlayCommand, ASessionFromTheTitleScreenReplaysTheSameWay) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    velkor::testing::TempDir dir;
    const auto p = [&](const std::string& name) { return (dir.path() / name).string(); };
    {
        std::string error;
        auto recorder = engine::InputRecorder::Create(
            p("session.jsonl"), {{"mode", ""}, {"seed", "9"}, {"input", "Mouse"}, {"autopilot", "0"}, {"width", "640"}, {"height", "360"}},
            error);
        ASSERT_TRUE(recorder) << error;
        const auto at = [](engine::InputEvent::Type type, engine::Key key = engine::Key::Other) {
            engine::InputEvent e;
            e.type = type;
            e.key = key;
            e.position = {320, 262};  // the title's start button
            return e;
        };
        for (int i = 0; i < 900; ++i) {
            std::vector<engine::InputEvent> events;
            if (i == 250) events.push_back(at(engine::InputEvent::Type::MouseDown));
            if (i == 252) events.push_back(at(engine::InputEvent::Type::MouseUp));
            if (i > 400 && i % 50 == 0) events.push_back(at(engine::InputEvent::Type::KeyDown, engine::Key::D));
            if (i > 400 && i % 50 == 25) events.push_back(at(engine::InputEvent::Type::KeyUp, engine::Key::D));
            recorder->AddFrame(0.02f, events);
        }
        ASSERT_TRUE(recorder->Flush());
    }
    const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
    for (const char* run : {"a", "b"}) {
        auto [code, out] = RunVelkor("play --replay-input " + p("session.jsonl") + " --data-dir " + p(run) + " --room-record " + p(std::string(run) + ".json"),
                                     env);
        ASSERT_EQ(code, 0) << out;
    }
    const auto a = ReadText(p("a.json"));
    EXPECT_NE(a.find("\"players\""), std::string::npos);  // the tap led into a match
    EXPECT_EQ(a, ReadText(p("b.json")));
}

}  // namespace
