/*
 * Loads small JSON files from a temporary resource root to check that a folder loads as a whole or
 * not at all, and that defaults stand in for a missing file but not for a broken one.
 */
#include "core/settings/settings_loader.h"

#include "tests/support/test_app.h"

#include <fstream>

namespace Velkor {
namespace {

using velkor::testing::TempDir;
namespace fs = std::filesystem;

struct ShipSettings {
    static constexpr const char* kTypeName = "ShipSettings";
    int id = -1;
    float speed = 1.0f;
};
VELKOR_RECORD(ShipSettings, id, speed)

class SettingsLoaderTest : public ::testing::Test {
protected:
    SettingsLoaderTest() {
        fs::create_directories(root.path() / "Ships");
        Write("Ships/A.json", R"({"id": 0, "speed": 2})");
        Write("Ships/B.json", R"({"id": 1, "speed": 3})");
        engine::Resources::SetRoot(root.path());
    }
    // Runs before the member root is destroyed, so the resource root does not go on pointing at
    // this test's folder.
    ~SettingsLoaderTest() override { engine::Resources::SetRoot(velkor::testing::ShippedSettings()); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root.path() / rel) << text; }
    TempDir root;
};

// One shipped file that does not read fails its whole folder, named, rather than going missing.
TEST_F(SettingsLoaderTest, AFolderWithOneBrokenAssetFailsNamingIt) {
    ResourceSettingsDirLoader<ShipSettings> ships("Settings/Ships");
    ASSERT_TRUE(ships.Load());
    EXPECT_EQ(ships.data.size(), 2u);
    // One text has the wrong type for speed, the other is cut short. The same loader is reused, so
    // an empty data shows that the two ships from the earlier load are dropped too.
    for (const char* broken : {R"({"id": 2, "speed": "fast"})", R"({"id": 2,)"}) {
        SCOPED_TRACE(broken);
        Write("Ships/Bomber.json", broken);
        engine::LogCapture log;
        EXPECT_FALSE(ships.Load());
        EXPECT_TRUE(ships.data.empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't load Settings/Ships/Bomber.json."));
    }
}

TEST_F(SettingsLoaderTest, DefaultsOnlyForAMissingAssetNeverForABrokenOne) {
    engine::LogCapture log;
    // ShipSettings.json does not exist yet, so 1.0 is the struct's own default. The last text
    // written below omits id and still loads.
    EXPECT_FLOAT_EQ(ResourceSettingsLoader<ShipSettings>().LoadOrDefault()->speed, 1.0f);
    Write("ShipSettings.json", R"({"speed": [1]})");
    EXPECT_THROW(ResourceSettingsLoader<ShipSettings>().LoadOrDefault(), std::runtime_error);
    Write("ShipSettings.json", R"({"speed": 4})");
    EXPECT_FLOAT_EQ(ResourceSettingsLoader<ShipSettings>().LoadOrDefault()->speed, 4.0f);
}

}  // namespace
}  // namespace Velkor
