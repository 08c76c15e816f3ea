#include "core/json/json_form.h"
#include "profile/user/user_manager.h"
#include "services/firebase/firebase_manager.h"
#include "store/sqlite/json_tree_store.h"
#include "store/tree/cloud_error.h"
#include "tests/support/full_disk.h"
#include "tests/support/startup_fixture.h"

namespace Velkor {
namespace {

using velkor::testing::FullDisk;
using velkor::testing::StartUpTest;

class StoredProfileTest : public StartUpTest {
protected:
    UserManager& users() { return *UserManager::Instance(); }
    // The stored profile as the store holds it, read with the game shut down.
    nlohmann::json StoredProfile() {
        ShutDown();
        JsonTreeStore store(cloudFile());
        // With the game down there is no UserManager to ask for the profile path, so the user id
        // comes from the sign-in record in the store's own metadata.
        auto uid = nlohmann::json::parse(store.GetMeta("auth.current_user").value())["userId"].get<std::string>();
        return store.Get(DatabasePath::Parse("user_data/v1/" + uid + "/basic"));
    }
    // Starts once, saves, then changes the stored profile at `pointer` to `value`.
    void StoreWith(const std::string& pointer, const nlohmann::json& value) {
        ASSERT_TRUE(StartUp());
        // Owning Bomber and holding coins gives the stored profile the entries that the
        // ownedCharactersMap and currencyMap cases alter.
        users().AddCharacter(CharacterId::Bomber);
        users().SetCoinCount(10);
        ASSERT_TRUE(users().SaveUserDataAsync().Result());
        // Only the serialised copy is altered and then written raw to the database. The live
        // profile stays valid, and the bad value does not pass through the normal save.
        auto stored = ToJson(*users().userData);
        stored[nlohmann::json::json_pointer(pointer)] = value;
        auto& db = *FirebaseManager::Instance()->database;
        ASSERT_FALSE(db.SetRawJsonValueAsync(users().ProfilePath(), stored.dump()).IsFaulted());
    }
};

// Values no game code writes are refused at load, naming the member; the store keeps them as they
// are for the player to rescue.
TEST_F(StoredProfileTest, OutOfRangeValuesAreRefusedNamingTheMember) {
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* named;
    };
    // Pointers use slashes, while the message names the member with dots and bracketed indexes.
    // The last value is 2^63, one more than a signed 64-bit integer can hold, so only the member
    // name is matched there.
    const std::vector<Case> cases{
        {"/stats/totalGameStats/playCount", -5, "stats.totalGameStats.playCount is -5"},
        {"/stats/cratesStats/totalOpenCount", -1, "stats.cratesStats.totalOpenCount is -1"},
        // Past a float's range: read as infinity (a null, from a store that keeps one, reads as NaN).
        {"/stats/totalGameStats/recentWinRate", 1e39, "stats.totalGameStats.recentWinRate is not a finite number"},
        {"/stats/dodgeBallStats/recentResultHistory/0/winWeight", -1e39,
         "stats.dodgeBallStats.recentResultHistory[0].winWeight is not a finite number"},
        {"/stats/lastManStandingStats/recentResultHistory/1/gameResult", 7,
         "stats.lastManStandingStats.recentResultHistory[1].gameResult is 7"},
        {"/selectedCharacterId", 42, "selectedCharacterId is 42"},
        {"/flags/guideStep", 99, "flags.guideStep is 99"},
        {"/unlockedGameMode", nlohmann::json::array({1, 12}), "unlockedGameMode[1] is 12"},
        {"/ownedCharactersMap/Bomber/card", -3, "ownedCharactersMap.Bomber.card is -3"},
        {"/currencyMap/Coin/count", -1, "currencyMap.Coin.count is -1"},
        {"/stats/totalGameStats/playCount", 9223372036854775808ull, "stats.totalGameStats.playCount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        StoreWith(c.pointer, c.value);
        ShutDown();
        engine::LogCapture log;
        EXPECT_FALSE(StartUp());
        EXPECT_EQ(UserManager::Instance(), nullptr);
        bool named = false;
        // One error line must carry both the loader's tag at its very start and the member's name;
        // finding the two in separate lines does not count.
        for (const auto& line : log.Lines())
            named |= line.level == engine::LogLevel::Error && line.text.find("[UserManager:LoadUserDataAsync]") == 0 &&
                     line.text.find(c.named) != std::string::npos;
        EXPECT_TRUE(named) << (log.Lines().empty() ? "" : log.Lines().back().text);
        // Reads the file after the failed start, which shows that refusing the profile did not
        // overwrite it with defaults.
        EXPECT_EQ(StoredProfile()[nlohmann::json::json_pointer(c.pointer)], c.value);
        // Without this the next row's StoreWith would load the damaged profile and fail at its own
        // StartUp.
        std::filesystem::remove(cloudFile());
    }
}

TEST_F(StoredProfileTest, WeightsAndWinRatesAreClampedIntoTheirRange) {
    // 1.5 is finite, so it is brought down to the upper limit of 1 instead of being refused as
    // 1e39 is.
    StoreWith("/stats/totalGameStats/recentWinRate", 1.5);
    ASSERT_TRUE(Restart());
    EXPECT_FLOAT_EQ(users().Stats()->totalGameStats->recentWinRate, 1.0f);
}

// A profile node lost from the store stops the start-up rather than being dropped by the next save.
TEST_F(StoredProfileTest, AProfileWithALostNodeStopsTheStartUp) {
    ASSERT_TRUE(StartUp());
    const std::string path = users().ProfilePath();
    ASSERT_TRUE(users().SaveUserDataAsync().Result());
    ShutDown();
    {
        JsonTreeStore store(cloudFile());
        // The exact path match deletes only the stats node itself. Its children stay behind
        // without a parent, which is the damage the load has to notice. The enclosing block closes
        // this store before the game opens the file.
        store.database().Exec("DELETE FROM nodes WHERE path = '" + path + "/stats'");
    }
    engine::LogCapture log;
    EXPECT_FALSE(StartUp());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has lost its parent " + path + "/stats"));
    ShutDown();
    JsonTreeStore store(cloudFile());
    EXPECT_THROW(store.Get(DatabasePath::Parse(path)), CloudError);  // still there, still damaged
}

TEST_F(StoredProfileTest, AFailedSaveIsReportedKeptAndRetried) {
    ASSERT_TRUE(StartUp());
    auto* firebase = FirebaseManager::Instance();
    IRealtimeDatabase* real = firebase->database;
    FullDisk disk(*real);
    // The wrapper starts out full, so the next save fails. The real database pointer is kept
    // because the wrapper is a local and must be swapped out before it goes away.
    firebase->database = &disk;
    std::vector<std::string> told;
    users().OnSaveFailed.Subscribe([&](UserManager*, const std::string& why) { told.push_back(why); });

    users().SetCoinCount(77);
    engine::LogCapture log;
    EXPECT_FALSE(users().SaveUserDataAsync().Result());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("disk is full"), std::string::npos);
    ASSERT_TRUE(users().saveFailure());
    EXPECT_EQ(users().CoinCount(), 77);  // kept in memory

    disk.full = false;
    // Six simulated seconds are enough for the automatic retry; the test makes no second save call
    // of its own.
    Seconds(6.0f);  // the retry comes by itself
    EXPECT_FALSE(users().saveFailure());
    firebase->database = real;
    // Restarting reloads from the real store, so finding 77 again proves that the retry wrote the
    // coins and they did not merely survive in memory.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(users().CoinCount(), 77);
}

}  // namespace
}  // namespace Velkor
