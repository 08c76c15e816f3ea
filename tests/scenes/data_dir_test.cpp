/*
 * Checks what happens when a game runtime meets a data directory or settings it can't use. The
 * tests point the process-wide resource root at a settings directory and open a GameRuntime on a
 * temporary data directory. A held directory or a corrupt store throws from the constructor, while
 * broken or missing settings make RunStartUp return false with a reason to read. The root outlives
 * a test, so those that move it put the shipped one back. The last test goes on to play a match
 * whose rewards can't be saved.
 */
#include "engine/io/resources.h"
#include "profile/user/user_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/sim/match_simulator.h"
#include "services/firebase/firebase_manager.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_app.h"

#include <fstream>
#include <set>

namespace Velkor {
namespace {

using velkor::testing::TempDir;
namespace fs = std::filesystem;

// One entry per name with its size, such as "cloud.sqlite3:14"; a directory counts as 0 and is not
// entered. Comparing two listings shows files added, removed or resized, not contents changed at
// the same size.
std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string() + ":" + std::to_string(e.is_regular_file() ? e.file_size() : 0));
    return names;
}

RuntimeOptions In(const fs::path& dir) {
    RuntimeOptions options;
    options.dataDir = dir;
    return options;
}

// Two programs on one data directory would each write their whole profile over the other's.
TEST(DataDirectory, IsHeldByOneProgramAtATime) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    TempDir dir;
    {
        GameRuntime first(In(dir.path()));
        ASSERT_TRUE(first.RunStartUp());
        // Taken after the first start-up, so files written by it don't count as a change.
        const auto before = Listing(dir.path());
        try {
            GameRuntime second(In(dir.path()));
            ADD_FAILURE() << "a second program opened a held data directory";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("in use by another velkor program"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Listing(dir.path()), before);
    }
    // The first runtime is destroyed at the end of the block above, which has to free the
    // directory for this one.
    GameRuntime after(In(dir.path()));
    EXPECT_TRUE(after.RunStartUp());
}

// A directory whose store is refused gets nothing written into it.
TEST(DataDirectory, ARefusedStoreLeavesTheDirectoryAsItWas) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    TempDir dir;
    std::ofstream(dir.path() / "cloud.sqlite3") << "not a database";
    const auto before = Listing(dir.path());
    try {
        GameRuntime runtime(In(dir.path()));
        ADD_FAILURE() << "a corrupt store was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("corrupt"), std::string::npos) << e.what();
    }
    auto after = Listing(dir.path());
    // The lock file may stay behind, but empty: one with bytes in it would be listed under another
    // size and fail the comparison. Erasing a name that isn't there does nothing.
    after.erase(std::string("velkor.lock:0"));
    EXPECT_EQ(after, before);
}

// The settings ship with the program: a broken one stops the start-up and is named.
TEST(DataDirectory, ABrokenShippedAssetStopsTheStartUpNamingIt) {
    struct Case {
        const char* file;
        const char* text;
    };
    // Bomber is broken in two ways: cut off, so it doesn't parse, and as valid JSON with text for
    // the speed.
    for (const Case& c : {Case{"Characters/Bomber.json", R"({"id": 0, "speed": )"},
                          Case{"Characters/Bomber.json", R"({"id": 0, "speed": "fast"})"},
                          Case{"GameModeManagerSettings.json", "[1, 2"},
                          Case{"PlayerSettings.json", "{"}}) {  // read by each match, checked at start-up
        SCOPED_TRACE(std::string(c.file) + " " + c.text);
        TempDir settings, data;
        // The damage is done to a copy, subdirectories included, so the shipped settings stay
        // whole for other tests.
        fs::copy(velkor::testing::ShippedSettings(), settings.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream(settings.path() / c.file) << c.text;
        engine::Resources::SetRoot(settings.path());
        GameRuntime runtime(In(data.path()));
        EXPECT_FALSE(runtime.RunStartUp());
        const std::string name = fs::path(c.file).stem().string();
        EXPECT_NE(runtime.FailureReason().find(name), std::string::npos) << runtime.FailureReason();
    }
    // The last root was a temporary directory that is gone by now; without this, anything loaded
    // later would be looked for there.
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
}

// A shipped asset deleted, emptied or short of a member stops the start-up naming what is gone,
// rather than playing on defaults (once, as a pilot named None).
TEST(DataDirectory, AShippedAssetThatIsGoneOrEmptiedStopsTheStartUpNamingIt) {
    struct Case {
        const char* file;
        const char* text;  // none: the file is deleted
        const char* said;
    };
    // A deleted file is reported as missing; {} and [] still parse but hold no members, so there
    // the report says what the asset lacks.
    for (const Case& c : {Case{"Characters/Bomber.json", nullptr, "missing: Settings/Characters/Bomber"},
                          Case{"Audio/Music.json", nullptr, "missing: Settings/Audio/Music"},
                          Case{"UserManagerSettings.json", "{}", "Settings/UserManagerSettings has no \"autoSignAnonymous\""},
                          Case{"BallSettings.json", "{}", "Settings/BallSettings has no"},
                          Case{"Skills/Laser.json", "[]", "Settings/Skills/Laser has no"}}) {
        SCOPED_TRACE(c.file);
        TempDir settings, data;
        fs::copy(velkor::testing::ShippedSettings(), settings.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        if (c.text)
            std::ofstream(settings.path() / c.file) << c.text;
        else
            fs::remove(settings.path() / c.file);
        engine::Resources::SetRoot(settings.path());
        GameRuntime runtime(In(data.path()));
        EXPECT_FALSE(runtime.RunStartUp());
        EXPECT_NE(runtime.FailureReason().find(c.said), std::string::npos) << runtime.FailureReason();
    }
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
}

// The simulator prints a match's rewards only once they are stored.
TEST(DataDirectory, TheSimulatorStopsWhenTheProfileCanNotBeSaved) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    TempDir dir;
    GameRuntime runtime(In(dir.path()));
    ASSERT_TRUE(runtime.RunStartUp());
    auto* firebase = FirebaseManager::Instance();
    IRealtimeDatabase* real = firebase->database;
    velkor::testing::FullDisk disk(*real);
    // Swapped after the start-up, so that runs on the real database and the failure falls on the
    // match.
    firebase->database = &disk;
    SimulationOptions options;
    options.mode = GameMode::LastManStanding;
    options.seed = 3;
    options.applyToProfile = true;
    MatchSimulator simulator(runtime, options);
    try {
        simulator.RunMatch(1);
        ADD_FAILURE() << "the match reported rewards that were not stored";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("could not be saved"), std::string::npos) << e.what();
    }
    // Has to come before the test ends: disk is declared after runtime and so destroyed first,
    // which would leave the manager pointing at a dead object while the runtime shuts down.
    firebase->database = real;
}

}  // namespace
}  // namespace Velkor
