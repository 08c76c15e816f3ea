/*
 * Takes the player's profile through start-up, changes, saving and restarts, and checks the rules
 * it keeps on the way. Changes go to the profile in memory first; SaveUserDataAsync writes it to
 * the store, and Restart reads it back, so whatever wasn't saved in between is lost. The display
 * name takes another route, through the account, and survives without a profile save. Other tests
 * stay in memory and check balances, lists, upgrades and given items, while the last ones look at
 * the clock and at the files left on disk.
 */
#include "profile/user/user_manager.h"

#include "core/analytics/analytics.h"
#include "core/json/json_form.h"
#include "core/startup/bootstrap.h"
#include "core/time/cooldown_instance.h"
#include "core/time/date_string.h"
#include "core/time/game_clock.h"
#include "profile/characters/character_manager.h"
#include "services/cloud/cloud_backend.h"
#include "services/firebase/firebase_manager.h"
#include "services/notifications/notifications_manager.h"
#include "tests/support/analytics_recorder.h"
#include "tests/support/startup_fixture.h"

#include <fstream>
#include <limits>

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

// Start-up is left to each test, so one can prepare the store file beforehand or expect the start
// to fail. Call users() only after a successful start, because the instance is null after a failed
// one.
class UserManagerTest : public StartUpTest {
protected:
    UserManager& users() { return *UserManager::Instance(); }
    // Reads through the running game's database, so it shows what was saved and not what is in
    // memory. The result is a JSON null while nothing has been stored.
    nlohmann::json StoredProfile() {
        auto t = FirebaseManager::Instance()->database->GetValueAsync(users().ProfilePath());
        return t.Result();
    }
};

TEST_F(UserManagerTest, AFirstStartMakesANewProfile) {
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(users().CurrentUser());
    const auto& data = *users().userData;
    EXPECT_EQ(data.uid, users().CurrentUser()->userId);
    EXPECT_EQ(users().ProfilePath(), "user_data/v1/" + data.uid + "/basic");
    ASSERT_EQ(data.cooldownMap.size(), 1u);
    const auto& tavri = *data.cooldownMap.at("shop_product_crate_tavri");
    EXPECT_EQ(tavri.coolTimeData.timeUnit, CooldownTimeUnit::day);
    EXPECT_EQ(tavri.coolTimeData.timeValue, 1);
    EXPECT_TRUE(users().IsCooldown("shop_product_crate_tavri"));
    // A new player's history is seeded with five entries, and the win rate starts at 0.3 rather
    // than 0.
    EXPECT_EQ(data.stats->totalGameStats->recentResultHistory.size(), 5u);
    EXPECT_FLOAT_EQ(data.stats->totalGameStats->recentWinRate, 0.3f);

    auto* notifications = NotificationsManager::Instance();
    const auto& sent = notifications->center().Scheduled();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(notifications->_notificationID.at("tavri_crate_noti"), sent[0].id);
    EXPECT_EQ(sent[0].largeIcon, "icon_tavri");
    const auto fireTime = ISOStringToDateTime(sent[0].fireTime);
    ASSERT_TRUE(fireTime);
    EXPECT_EQ(fireTime->kind(), DateTime::Kind::Local);
    const double hoursAhead = (*fireTime - DateTime::UtcNow()).TotalHours();
    // The fire time is local and is compared with UTC, so the subtraction must take the kind into
    // account or the result would be off by the zone's offset. The tolerance of 0.1 hours is six
    // minutes.
    EXPECT_NEAR(hoursAhead, 24.0, 0.1);
    EXPECT_TRUE(StoredProfile().is_null());  // loading does not save
}

TEST_F(UserManagerTest, SavedChangesSurviveARestartAndUnsavedOnesDoNot) {
    ASSERT_TRUE(StartUp());
    const std::string uid = users().CurrentUser()->userId;
    users().SetCoinCount(120);
    users().AddCharacter(CharacterId::Fighter);
    users().AddClaimedTrophyRoad(3);
    auto save = users().SaveUserDataAsync();
    ASSERT_TRUE(save.IsCompleted());
    EXPECT_TRUE(save.Result());
    users().SetCoinCount(999);  // never saved

    ASSERT_TRUE(Restart());
    // The same account is signed in again; a new one would have another profile path and find
    // nothing stored.
    EXPECT_EQ(users().CurrentUser()->userId, uid);
    EXPECT_EQ(users().CoinCount(), 120);
    EXPECT_TRUE(users().HasCharacter(CharacterId::Fighter));
    EXPECT_EQ(users().ClaimedTrophyRoadIndices(), std::vector<int>{3});
    // The starting cooldown is part of the saved profile and must not be added a second time on
    // load.
    EXPECT_EQ(users().userData->cooldownMap.size(), 1u);
}

TEST_F(UserManagerTest, AStoredHistoryReadsAsItWasSaved) {
    ASSERT_TRUE(StartUp());
    auto& stats = *users().userData->stats;
    auto& history = stats.totalGameStats->recentResultHistory;
    // Replaces the five seeded entries, so a reload that seeds again would show up as more than
    // three.
    history.clear();
    for (int i = 0; i < 3; ++i) history.push_back(std::make_shared<GameResultHistory>(GameResultHistory{GameResultType::Win, i, 1.0f}));
    // This list keeps its five seeded entries and gains one, giving 6, while the last-man-standing
    // list stays untouched at 5.
    stats.dodgeBallStats->PushResultHistory(GameResultType::Win, 0, 1.0f);
    ASSERT_TRUE(users().SaveUserDataAsync().Result());
    // Restarts neither add the new player's seeded entries again nor change what is stored.
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(Restart());
        const auto& loaded = users().userData->stats->totalGameStats->recentResultHistory;
        ASSERT_EQ(loaded.size(), 3u);
        EXPECT_EQ(loaded[0]->gameResult, GameResultType::Win);
        EXPECT_EQ(loaded[2]->rank, 2);
        EXPECT_EQ(users().userData->stats->dodgeBallStats->recentResultHistory.size(), 6u);  // 5 seeded, 1 played
        EXPECT_EQ(users().userData->stats->lastManStandingStats->recentResultHistory.size(), 5u);
        // Saving in each round makes an error pile up: entries added on load would be stored and
        // grow with the next restart.
        ASSERT_TRUE(users().SaveUserDataAsync().Result());
        EXPECT_EQ(StoredProfile()["stats"]["totalGameStats"]["recentResultHistory"].size(), 3u);
    }
}

TEST_F(UserManagerTest, CurrenciesAndTheirReports) {
    ASSERT_TRUE(StartUp());
    auto sink = std::make_shared<velkor::testing::AnalyticsRecorder>();
    Analytics::SetOutlets(sink, nullptr);
    std::vector<int> coinEvents;
    users().OnCoinChanged.Subscribe([&](UserManager*, int coins) { coinEvents.push_back(coins); });

    // Asking for a currency the profile doesn't hold yet yields 0 and also creates its entry, as
    // the next line checks.
    EXPECT_EQ(users().GetCurrencyCount(CurrencyType::Star), 0);
    EXPECT_TRUE(users().userData->currencyMap.contains(CurrencyType::Star));

    users().SetCoinCount(9);
    // A payment is all or nothing: with 9 coins a price of 10 is refused, the balance stays, and
    // no change is raised.
    EXPECT_FALSE(users().PayCurrencyCount(CurrencyType::Coin, 10));
    EXPECT_EQ(users().CoinCount(), 9);
    users().AddCurrencyCount(CurrencyType::Coin, 1);
    EXPECT_TRUE(users().PayCurrencyCount(CurrencyType::Coin, 10));
    EXPECT_EQ(users().CoinCount(), 0);
    // One call per actual change, carrying the new balance: 9 set, 10 after adding 1, 0 after
    // paying 10. The refused payment leaves no trace.
    EXPECT_EQ(coinEvents, (std::vector<int>{9, 10, 0}));
    ASSERT_EQ(sink->events.size(), 3u);
    EXPECT_EQ(sink->events.back().first, "event_earn_currency");
    // The report carries the signed change, -10, and not the new balance of 0.
    EXPECT_EQ(std::get<std::int64_t>(sink->events.back().second.at(0).value), -10);

    users().AddCurrencyCount(CurrencyType::Bolt, 5);
    EXPECT_EQ(sink->events.size(), 3u);  // only coins are reported
}

// An addition that would pass the largest int is refused as a whole, not cut to fit. From top - 5,
// adding 5 just reaches the limit, while adding 6 leaves the balance at top - 5.
TEST_F(UserManagerTest, ABalanceNeverWraps) {
    ASSERT_TRUE(StartUp());
    constexpr int top = std::numeric_limits<int>::max();
    struct Case {
        CurrencyType type;
        int balance, add;
        bool added;
    };
    for (const Case& c : {Case{CurrencyType::Coin, top - 5, 5, true}, Case{CurrencyType::Coin, top - 5, 6, false},
                          Case{CurrencyType::Bolt, top, top, false}, Case{CurrencyType::Star, 0, top, true},
                          Case{CurrencyType::Star, top, -top, true}}) {
        SCOPED_TRACE(fmt::format("{0} {1} + {2}", engine::EnumToString(c.type), c.balance, c.add));
        users().SetCurrencyCount(c.type, c.balance);
        engine::LogCapture log;
        EXPECT_EQ(users().AddCurrencyCount(c.type, c.add), c.added);
        // The sum is evaluated only for cases that fit, so the test doesn't overflow a signed int
        // itself.
        EXPECT_EQ(users().GetCurrencyCount(c.type), c.added ? c.balance + c.add : c.balance);
        // The error must appear exactly when the addition is refused; an accepted one logs nothing
        // from this method.
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "[UserManager:AddCurrencyCount]"), !c.added);
    }
    // A reward item goes the same way.
    users().SetCoinCount(top);
    // The balance is already full, so the 500 coins are dropped and the count stays at the limit.
    ItemData{ItemType::Coin, 500, ""}.GiveThisToUser();
    EXPECT_EQ(users().CoinCount(), top);
}

TEST_F(UserManagerTest, AStoredCooldownTooLongForADateIsRefused) {
    ASSERT_TRUE(StartUp());
    // Fifty million days would pass the tick count and read as long expired.
    const CooldownData tooLong{CooldownTimeUnit::day, 50'000'000};
    // Setting and saving accept the value; the refusal comes when the profile is loaded at the
    // next start.
    users().SetCooldownInstance("shop_product_crate_tavri", std::make_shared<CooldownInstance>(tooLong.MakeNewFromNow()));
    ASSERT_TRUE(users().SaveUserDataAsync().Result());
    engine::LogCapture log;
    EXPECT_FALSE(Restart());
    // The message gives the full path of the member, down to the key in the cooldown map.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cooldownMap.shop_product_crate_tavri.coolTimeData.timeValue"));
}

TEST_F(UserManagerTest, ListsKeepTheirRules) {
    ASSERT_TRUE(StartUp());
    for (int i : {5, 2, 5}) users().AddClaimedTrophyRoad(i);
    // The list is kept sorted and without duplicates: 5, 2, 5 becomes 2, 5.
    EXPECT_EQ(users().ClaimedTrophyRoadIndices(), (std::vector<int>{2, 5}));
    users().RemoveClaimedTrophyRoad(5);
    EXPECT_EQ(users().ClaimedTrophyRoadIndices(), (std::vector<int>{2}));

    users().AddUnlockableCharacter(CharacterId::Jumper);
    users().AddUnlockableCharacter(CharacterId::Jumper);
    EXPECT_EQ(users().UnlockableCharacterIds().size(), 1u);
    EXPECT_TRUE(users().IsUnlockableCharacter(CharacterId::Jumper));
    users().AddCharacter(CharacterId::Jumper);
    // Owning a character takes it off the waiting list, so the two lists don't overlap.
    EXPECT_TRUE(users().UnlockableCharacterIds().empty());
    users().AddUnlockableCharacter(CharacterId::Jumper);  // owned: never unlockable
    EXPECT_TRUE(users().UnlockableCharacterIds().empty());

    // A game mode goes from locked to unlockable to unlocked, and unlocking removes it from the
    // unlockable list.
    EXPECT_TRUE(users().IsLockedGameMode(GameMode::DodgeBall));
    users().AddUnlockableGameMode(GameMode::DodgeBall);
    EXPECT_TRUE(users().IsUnlockableGameMode(GameMode::DodgeBall));
    users().UnlockGameMode(GameMode::DodgeBall);
    EXPECT_FALSE(users().IsLockedGameMode(GameMode::DodgeBall));
    const auto unlockable = users().UnlockableGameMode();
    EXPECT_EQ(std::count(unlockable.begin(), unlockable.end(), GameMode::DodgeBall), 0);
    users().AddUnlockableGameMode(GameMode::DodgeBall);  // already unlocked: nothing changes
    EXPECT_EQ(users().UnlockableGameMode(), unlockable);
    // Unlocking twice must leave a single entry in the stored list, which the count below checks.
    users().UnlockGameMode(GameMode::DodgeBall);
    EXPECT_EQ(std::count(users().userData->unlockedGameMode.begin(), users().userData->unlockedGameMode.end(),
                         GameMode::DodgeBall),
              1);

    EXPECT_EQ(users().GetGuideStep(), UserGuideStep::FirstGame);
    users().SetNextGuideStep();
    EXPECT_EQ(users().GetGuideStep(), UserGuideStep::PathOfHonorForNewCharacter);
    // Moving to the next guide step doesn't end the tutorial; that takes its own call.
    EXPECT_TRUE(users().NeedTutorial());
    users().FinishTutorial();
    EXPECT_FALSE(users().NeedTutorial());
}

TEST_F(UserManagerTest, UpgradesNeedCardsCoinsAndARemainingLevel) {
    ASSERT_TRUE(StartUp());
    const auto& table = *CharacterManager::Instance()->settings.data;
    // The table must offer a first upgrade, since entry 0 is read below.
    ASSERT_GE(table.characterMaxLevel(), 9);
    EXPECT_FALSE(users().CanUpgradeCharacter(CharacterId::Cruiser));  // not owned
    users().AddCharacter(CharacterId::Cruiser);
    auto cruiser = users().GetCharacter(CharacterId::Cruiser);
    // Changes through this pointer reach the profile itself. A new character is measured against
    // upgrade 0, so with its cards in place a single missing coin is all that blocks the upgrade.
    cruiser->card = table.upgrades[0]->requiredCards;
    users().SetCoinCount(table.upgrades[0]->requiredCoins - 1);
    EXPECT_FALSE(users().CanUpgradeCharacter(CharacterId::Cruiser));
    users().SetCoinCount(table.upgrades[0]->requiredCoins);
    EXPECT_TRUE(users().CanUpgradeCharacter(CharacterId::Cruiser));
    // Cards and coins are plentiful from here on, so the level limit is the one reason left to
    // refuse.
    cruiser->level = table.characterMaxLevel();
    cruiser->card = 1'000'000;
    users().SetCoinCount(1'000'000);
    EXPECT_FALSE(users().CanUpgradeCharacter(CharacterId::Cruiser));
}

TEST_F(UserManagerTest, GivingItems) {
    ASSERT_TRUE(StartUp());
    users().AddCharacter(CharacterId::Bomber);
    auto sink = std::make_shared<velkor::testing::AnalyticsRecorder>();
    Analytics::SetOutlets(sink, nullptr);
    engine::LogCapture log;

    ItemList list;
    for (auto item : {ItemData{ItemType::Coin, 30, ""}, ItemData{ItemType::Character, 4, "Bomber"},
                      ItemData{ItemType::Character, 4, "Stealth"}, ItemData{ItemType::CharacterCard, 2, "Bomber"},
                      ItemData{ItemType::CharacterCard, 2, "Jumper"}, ItemData{ItemType::GameMode, 1, "DodgeBall"},
                      ItemData{ItemType::Crates, 1, ""}, ItemData{ItemType::Custom, 1, ""}})
        list.items.push_back(std::make_shared<ItemData>(item));
    // The order of the list is kept simple, but an item that can't be given doesn't end the run:
    // Custom is still reached after Crates has logged its error.
    list.GiveThisToUser();

    EXPECT_EQ(users().CoinCount(), 30);
    // A character the user already owns is turned into cards: 4 from the Character item plus 2
    // from the CharacterCard item make 6.
    EXPECT_EQ(users().GetCharacter(CharacterId::Bomber)->card, 6);
    EXPECT_FALSE(users().HasCharacter(CharacterId::Stealth));
    // A character not yet owned becomes unlockable rather than owned, and cards for a character
    // the user lacks don't bring that character along.
    EXPECT_TRUE(users().IsUnlockableCharacter(CharacterId::Stealth));
    EXPECT_FALSE(users().HasCharacter(CharacterId::Jumper));
    EXPECT_TRUE(users().IsUnlockableGameMode(GameMode::DodgeBall));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Please don't use GiveThisToUser for crates. Use CratesSystem"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't give item to user Custom"));
    std::vector<std::string> names;
    // Events whose first parameter is a number, such as the coin report, are skipped; the type
    // check has to come before std::get, which throws on the wrong alternative.
    for (auto& [n, p] : sink->events)
        if (!p.empty() && std::holds_alternative<std::string>(p[0].value)) names.push_back(n + "=" + std::get<std::string>(p[0].value));
    EXPECT_NE(std::find(names.begin(), names.end(), "event_unlockable_ship=stealth"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "event_unlockable_mode=dodgeball"), names.end());
}

TEST_F(UserManagerTest, DisplayNamesLiveInTheAccount) {
    ASSERT_TRUE(StartUp());
    EXPECT_FALSE(users().CurrentUser()->HasName());
    EXPECT_EQ(users().CurrentUser()->GetDisplayName(), "Captain");
    int changed = 0;
    // Adds 1 only when the handler sees the new name, so the name must already be in place when
    // the event is raised.
    users().OnUserProfileChanged.Subscribe([&](UserManager*, const User& u) { changed += u.GetDisplayName() == "Ada"; });
    ASSERT_TRUE(users().UpdateUserDisplayName("Ada").Result());
    EXPECT_EQ(changed, 1);
    // A blank name is accepted and stored as it is, but display falls back to the default.
    ASSERT_TRUE(users().UpdateUserDisplayName("   ").Result());
    EXPECT_EQ(users().CurrentUser()->GetDisplayName(), "Captain");
    ASSERT_TRUE(Restart());
    // The raw text is still there after a restart although the profile was not saved in this test.
    EXPECT_EQ(*users().CurrentUser()->displayName, "   ");
}

TEST_F(UserManagerTest, TheServerClockRunsWithUnscaledFrameTime) {
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(users().serverTime);
    const DateTime before = *users().serverTime;
    // With the time scale at 0 scaled time stands still, so the two seconds below can come only
    // from unscaled frame time.
    app.time().timeScale = 0.0f;
    Seconds(2.0f);
    EXPECT_NEAR((*users().serverTime - before).TotalSeconds(), 2.0, 0.05);
    EXPECT_NEAR((GameClock::Now() - before).TotalSeconds(), 2.0, 0.05);
}

// The damaged file is written before the start, so the store meets it when it is first opened. The
// start must fail before a UserManager exists, and the file must keep its exact content.
TEST_F(UserManagerTest, ACorruptStoreStopsTheStartUpAndIsLeftAlone) {
    { std::ofstream(cloudFile()) << "garbage"; }
    engine::LogCapture log;
    EXPECT_FALSE(StartUp());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableInvalid"));
    // Bootstrap and its loading screen outlive the failed start, so the player can be shown the
    // message.
    EXPECT_EQ(Bootstrap::Instance()->loadingUI->statusText(), "Initialization failed!!");
    EXPECT_EQ(UserManager::Instance(), nullptr);
    std::ifstream in(cloudFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage");
}

TEST_F(UserManagerTest, FirstOpenIsReportedOncePerInstallation) {
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(Restart());
    // The game is shut down before the file is read, so events still held back are not missed.
    ShutDown();
    std::ifstream in(analyticsFile());
    int lines = 0;
    // The comparison yields 0 or 1 per line, so this counts matching lines; three starts must
    // leave just one.
    for (std::string line; std::getline(in, line);) lines += line.find("funnel_first_open") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace Velkor
