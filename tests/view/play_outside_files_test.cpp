// velkor play given files that are not what they should be: each says what is really wrong.
#include "tests/support/test_app.h"
#include "tests/support/velkor_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using velkor::testing::RunVelkor;
using velkor::testing::TempDir;
using velkor::testing::VelkorProgram;

// Goes in as RunVelkor's environment argument. SDL's offscreen and dummy drivers let the program
// run with no display or sound device.
constexpr const char* kOffscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

// Builds the smallest recording: a meta line, then a single frame of 0.02 s. The arguments are
// spliced into the JSON unescaped, so a quote or backslash in either would break the line.
std::string Recording(const std::string& seed, const std::string& input) {
    return R"({"meta":{"mode":"LastManStanding","character":"","seed":")" + seed + R"(","input":")" + input +
           R"(","autopilot":"0","width":"320","height":"180"}})" + "\n" + R"({"dt":0.02})" + "\n";
}

TEST(PlayOutsideFiles, AReplayThatIsNotARecordingSaysWhatItIs) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    TempDir dir;
    const auto p = [&](const char* name) { return (dir.path() / name).string(); };
    std::filesystem::create_directory(p("folder"));
    ASSERT_EQ(::mkfifo(p("pipe").c_str(), 0600), 0);  // would block an open for ever
    // One field is wrong in each of these two files and the rest is the same, so the message can
    // only be about that field. The temporary stream closes at the end of its statement, so the
    // file is complete before the program starts.
    std::ofstream(p("seed.jsonl")) << Recording("seven", "Mouse");
    std::ofstream(p("input.jsonl")) << Recording("7", "Gamepad");
    struct Case {
        std::string file;
        std::string said;
    };
    const Case cases[] = {
        {p("folder"), p("folder") + " is not a regular file"},
        {p("pipe"), p("pipe") + " is not a regular file"},
        {"/dev/zero", "/dev/zero is not a regular file"},
        {p("missing.jsonl"), "it does not exist"},
        {p("seed.jsonl"), "can't replay " + p("seed.jsonl") + ": its seed \"seven\" is not a whole number"},
        {p("input.jsonl"), "can't replay " + p("input.jsonl") + ": its input \"Gamepad\" is neither Mouse nor VirtualJoystick"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto [code, out] = RunVelkor("play --replay-input " + c.file + " --data-dir " + p("data"), kOffscreen);
        // A replay that is refused before play exits with 2; the failures to write at exit, tested
        // below, give 1.
        EXPECT_EQ(code, 2) << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        EXPECT_EQ(out.find("--seed"), std::string::npos) << out;  // no flag was given
    }
}

TEST(PlayOutsideFiles, WhatCantBeWrittenAtExitSaysWhy) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    TempDir dir;
    const auto pipe = (dir.path() / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Starts with a space because it is appended straight to each case's arguments.
    const std::string data = " --data-dir " + (dir.path() / "data").string();
    struct Case {
        std::string args;
        std::string said;
    };
    // The first two cases fail because of what the path is. The last names an ordinary path and
    // fails because there is nothing to record.
    const Case cases[] = {
        {"play --mode TeamSoccer --seed 7 --frames 3 --screenshot " + pipe, "can't write " + pipe + ": it is not a regular file"},
        {"play --mode TeamSoccer --seed 7 --frames 3 --room-record " + pipe, "can't write " + pipe + ": it is not a regular file"},
        // The whole game's title screen: no match, so no room.
        {"play --frames 3 --room-record " + (dir.path() / "room.json").string(), "no match was played"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto [code, out] = RunVelkor(c.args + data, kOffscreen);
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        // lstat looks at the path itself without following a link, so a pipe swapped for a file or
        // a symlink would both fail the next check.
        struct stat st {};
        EXPECT_EQ(::lstat(pipe.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
    }
}

// A damaged settings file is set aside under a name of its own and said, and the game plays on.
TEST(PlayOutsideFiles, ADamagedSettingsFileIsSaidAndKeptAside) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    TempDir dir;
    const auto prefs = dir.path() / "preferences.json";
    // Both rounds share one data folder. The .corrupt file of the first is still there in the
    // second, which must therefore move on to .corrupt.1 and not overwrite it.
    for (const char* kept : {".corrupt", ".corrupt.1"}) {
        SCOPED_TRACE(kept);
        // Opening the stream truncates the file, so the second round starts from damaged text
        // again whatever the first run left there.
        std::ofstream(prefs) << "{ damaged";
        auto [code, out] = RunVelkor("play --mode TeamSoccer --seed 7 --frames 3 --data-dir " + dir.path().string(), kOffscreen);
        EXPECT_EQ(code, 0) << out;
        EXPECT_NE(out.find("velkor play: " + prefs.string() + " was damaged"), std::string::npos) << out;
        EXPECT_NE(out.find("kept as " + prefs.string() + kept), std::string::npos) << out;
        EXPECT_TRUE(std::filesystem::exists(prefs.string() + kept));
    }
}

}  // namespace
