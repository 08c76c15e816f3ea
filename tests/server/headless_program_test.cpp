// velkor-server installs on a machine with no window, GL, sound or fonts: nothing it loads brings one.
#include "tests/support/velkor_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string DynamicDependencies(const std::filesystem::path& program) {
    std::string out;
    std::FILE* pipe = ::popen(("ldd " + program.string() + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, pipe)) out += chunk;
    ::pclose(pipe);
    return out;
}

TEST(HeadlessProgram, VelkorServerLoadsNoWindowGlSoundOrFontLibrary) {
    const auto program = velkor::testing::VelkorProgram().parent_path() / "velkor-server";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    const std::string libraries = DynamicDependencies(program);
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << "ldd said: " << libraries;
    for (const char* shown : {"libSDL2", "libGL", "libEGL", "libepoxy", "libfreetype", "libfontconfig", "libX11", "libwayland",
                              "libasound", "libpulse", "libnotify"})
        EXPECT_EQ(libraries.find(shown), std::string::npos) << shown << " in:\n"
                                                            << libraries;
    // The velkor beside it does load them: the check above would see them.
    EXPECT_NE(DynamicDependencies(velkor::testing::VelkorProgram()).find("libSDL2"), std::string::npos);
}

TEST(HeadlessProgram, VelkorServerRefusesThePlayCommandInOneLine) {
    const auto program = velkor::testing::VelkorProgram().parent_path() / "velkor-server";
    std::FILE* pipe = ::popen((program.string() + " play 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, pipe)) out += chunk;
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(out, "velkor-server: unknown sub-command \"play\" (the sub-commands of velkor-server are: sim, profile, server, bot)\n");
}

}  // namespace
