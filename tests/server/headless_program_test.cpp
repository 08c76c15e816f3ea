// velkor-server installs on a machine with no window, GL, sound or fonts: nothing it loads brings one.
#include "tests/support/velkor_program.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using velkor::testing::RunCommand;
using velkor::testing::VelkorProgram;

std::filesystem::path VelkorServer() { return VelkorProgram().parent_path() / "velkor-server"; }

TEST(HeadlessProgram, VelkorServerLoadsNoWindowGlSoundOrFontLibrary) {
    ASSERT_TRUE(std::filesystem::exists(VelkorServer())) << VelkorServer();
    const std::string libraries = RunCommand("ldd " + VelkorServer().string()).second;
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << "ldd said: " << libraries;
    for (const char* shown : {"libSDL2", "libGL", "libEGL", "libepoxy", "libfreetype", "libfontconfig", "libX11", "libwayland",
                              "libasound", "libpulse", "libnotify"})
        EXPECT_EQ(libraries.find(shown), std::string::npos) << shown << " in:\n"
                                                            << libraries;
    // The velkor beside it does load them: the check above would see them.
    EXPECT_NE(RunCommand("ldd " + VelkorProgram().string()).second.find("libSDL2"), std::string::npos);
}

TEST(HeadlessProgram, VelkorServerRefusesThePlayCommandInOneLine) {
    const auto [code, out] = RunCommand(VelkorServer().string() + " play");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out, "velkor-server: unknown sub-command \"play\" (the sub-commands of velkor-server are: sim, profile, server, bot)\n");
}

}  // namespace
