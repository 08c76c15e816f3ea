// velkor play as a person starts it: a window or one clear line.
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

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PlayCommand, WithNoDisplayItSaysSoInOneLineAndFails) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    auto [code, out] = RunVelkor("play --frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent");
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("velkor play: no display"), std::string::npos) << out;
    EXPECT_EQ(out.rfind("velkor play:"), out.find("velkor play:")) << out;  // one line of ours
}

TEST(PlayCommand, BadArgumentsAreOneLineAndExitTwo) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    for (const char* args : {"play --mode Volleyball", "play --character Pirate", "play --seed -1", "play --seed 7x",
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
    auto [code, out] = RunVelkor("play --mode TeamSoccer --seed 7 --frames 5 --stats --screenshot " + png.string(),
                                 "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(code, 0) << out;
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    EXPECT_NE(out.find("\"frames\":5"), std::string::npos) << out;
    EXPECT_NE(out.find("\"drawCalls\""), std::string::npos) << out;
}

// A chosen server that can't be reached stops the start-up with its reason, not a silent local game.
TEST(PlayCommand, AnUnreachableServerIsSaidInOneLine) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    velkor::testing::TempDir dir;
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
    auto [recorded, out1] = RunVelkor("play --mode LastManStanding --seed 7 --autopilot --frames 2000 --size 320x180 --record-input " +
                                          p("session.jsonl") + " --data-dir " + p("a") + " --room-record " + p("a.json"),
                                      env);
    ASSERT_EQ(recorded, 0) << out1;
    for (const char* again : {"b", "c"}) {
        auto [code, out] = RunVelkor("play --replay-input " + p("session.jsonl") + " --data-dir " + p(again) + " --room-record " +
                                         p((std::string(again) + ".json").c_str()),
                                     env);
        ASSERT_EQ(code, 0) << out;
    }
    const auto a = ReadText(p("a.json")), b = ReadText(p("b.json")), c = ReadText(p("c.json"));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(b, c);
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

}  // namespace
