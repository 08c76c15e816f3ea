/*
 * Gives each test its own data directory and preferences, with settings found beside the running
 * program.
 */
#include "tests/support/test_app.h"

#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "tests/support/velkor_program.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

namespace velkor::testing {
namespace fs = std::filesystem;

fs::path ShippedSettings() { return VelkorProgram().parent_path() / "settings"; }

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The pid separates processes, the counter directories within one: velkor-test-812-0, then
    // velkor-test-812-1.
    path_ = fs::temp_directory_path() /
            ("velkor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error_code, a failed removal cannot throw from the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

AppTest::AppTest() {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    engine::Preferences::Shared().Open(dataDir.path() / "preferences.json");
}

AppTest::~AppTest() = default;

void AppTest::Seconds(float seconds, float frameTime) {
    // Rounded, because a quotient just under 50 would truncate to 49 frames.
    Frames(static_cast<int>(std::lround(seconds / frameTime)), frameTime);
}

}  // namespace velkor::testing
