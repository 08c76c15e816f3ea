#pragma once

#include "engine/io/files.h"
#include "engine/log/log.h"
#include "engine/loop/application.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velkor::testing {

// A fresh temporary directory, removed when the test ends.
// The shipped settings tree the build copies beside the test programs. Found from the running
// program, not compiled in, so a checkout in another folder builds the same objects.
std::filesystem::path ShippedSettings();

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A running application with the source tree's settings and a fresh data directory.
class AppTest : public ::testing::Test {
protected:
    AppTest();
    ~AppTest() override;

    // Runs frames of `frameTime` seconds.
    void Frames(int n, float frameTime = 0.02f) { app.RunFrames(n, frameTime); }
    void Seconds(float seconds, float frameTime = 0.02f);

    TempDir dataDir;
    engine::Application app;
};

}  // namespace velkor::testing
