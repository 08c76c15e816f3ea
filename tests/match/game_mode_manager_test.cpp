/*
 * Starts the app on its settings and checks what the mode manager then offers: a setting with its
 * seats for each playable mode, a current mode, and a lock state that follows the user's unlocks.
 * The last test swaps in a settings file with too few modes and expects the start to fail. The
 * manager's instance exists only after a successful StartUp, so each test calls that before
 * modes().
 */
#include "rules/modes/game_mode_manager.h"

#include "engine/io/resources.h"
#include "profile/user/user_manager.h"
#include "tests/support/startup_fixture.h"

#include <fstream>

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

class GameModeManagerTest : public StartUpTest {
protected:
    GameModeManager& modes() { return *GameModeManager::Instance(); }
    UserManager& users() { return *UserManager::Instance(); }
};

TEST_F(GameModeManagerTest, ShipsFiveModesWithTheirSeats) {
    ASSERT_TRUE(StartUp());
    const std::map<GameMode, int> seats{{GameMode::LastManStanding, 4}, {GameMode::TeamSoccer, 6}, {GameMode::Tutorial, 2}, {GameMode::DodgeBall, 6}, {GameMode::TestLab, 2}};
    for (auto [mode, count] : seats) {
        auto s = modes().GetModeSetting(mode);
        ASSERT_TRUE(s) << engine::EnumToString(mode);
        EXPECT_EQ(s->mode, mode);
        EXPECT_EQ(s->PlayerCount(), count);
        EXPECT_FALSE(s->scene.ScenePath().empty());
    }
    // None and Max bound the enum and have no settings of their own.
    EXPECT_FALSE(modes().GetModeSetting(GameMode::None));
    EXPECT_FALSE(modes().GetModeSetting(GameMode::Max));
    EXPECT_EQ(modes().CurrentMode(), modes().DefaultMode());
    // Tutorial and TestLab have settings too, but are not listed as active.
    EXPECT_EQ(modes().GetActiveModes(),
              (std::vector<GameMode>{GameMode::LastManStanding, GameMode::TeamSoccer, GameMode::DodgeBall}));
}

TEST_F(GameModeManagerTest, ANewUserCanUnlockTheDefaultModeAtOnce) {
    ASSERT_TRUE(StartUp());
    auto def = modes().CurrentModeSetting();
    EXPECT_TRUE(def->IsLocked());
    EXPECT_TRUE(def->IsUnlockable());
    users().UnlockGameMode(def->mode);
    // The same setting object answers differently now, so the lock state is read from the user at
    // each call.
    EXPECT_FALSE(def->IsLocked());
    EXPECT_FALSE(def->IsUnlockable());
}

TEST_F(GameModeManagerTest, AWrongNumberOfModesStopsTheStartUp) {
    velkor::testing::TempDir settings;
    std::filesystem::copy(velkor::testing::ShippedSettings(), settings.path(), std::filesystem::copy_options::recursive);
    // Replaces one file in a full copy of the settings, so the mode count is the only reason to
    // fail.
    std::ofstream(settings.path() / "GameModeManagerSettings.json") << R"({"modes":[{"mode":0}], "defaultMode":0})";
    engine::Resources::SetRoot(settings.path());
    engine::LogCapture log;
    EXPECT_FALSE(StartUp());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameModeManager] Game mode settings count 1 !=  Game mode count 5"));
    EXPECT_EQ(GameModeManager::Instance(), nullptr);
}

}  // namespace
}  // namespace Velkor
