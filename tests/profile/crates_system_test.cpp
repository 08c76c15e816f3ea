/*
 * Buys and opens crates in a fully started game and checks rewards, payments, counters, timers and
 * reminders. The fixture hands out live references to the settings tables and the player's
 * counters, so a test shapes the next crate by editing them first. Two paths are exercised:
 * OpenCrates rolls and counts a crate but leaves the reward with the caller, while
 * BuyOpenSaveCrate also takes the price and gives the reward to the user. The first recycler crate
 * follows its own guided path, so tests of ordinary recycler rolls must move its counter past zero
 * beforehand.
 */
#include "profile/crates/crates_system.h"

#include "core/analytics/analytics.h"
#include "core/time/date_string.h"
#include "engine/util/random.h"
#include "profile/characters/character_manager.h"
#include "profile/shop/shop_manager.h"
#include "profile/user/user_manager.h"
#include "services/notifications/notifications_manager.h"
#include "tests/support/analytics_recorder.h"
#include "tests/support/startup_fixture.h"

#include <set>

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

class CratesTest : public StartUpTest {
protected:
    // A failed start-up is fatal here, so the test body is skipped and the accessors below don't
    // dereference a missing instance. Seeding comes after start-up, so numbers drawn while
    // starting can't shift the sequence the test sees.
    void SetUp() override {
        ASSERT_TRUE(StartUp());
        engine::Random::Seed(1234);
    }
    UserManager& users() { return *UserManager::Instance(); }
    CratesSystem& crates() { return *CratesSystem::Instance(); }
    CratesSystemSettings& tables() { return *crates().settings.data; }
    CratesStats& counts() { return *users().Stats()->cratesStats; }
    // Needs the recycler's entry in crateSettingsMap: a crate without settings has no product, and
    // this would dereference null.
    int RecyclerPrice() { return crates().GetShopProduct(CrateType::Recycler)->price.at(0)->count; }

    // Fixed counts, so a crate's contents can be checked exactly.
    void FixCounts(float cards, float coins, float draws) {
        // Equal lower and upper bounds leave the roll a single possible outcome.
        tables().cardCountRange = {cards, cards};
        tables().coinCountRange = {coins, coins};
        for (auto& [_, crate] : tables().crateSettingsMap) {
            crate->multiply = 1.0f;
            crate->cardTypeRange = {draws, draws};
        }
    }
    // Also works on a character already owned: the level is simply overwritten, which lets a loop
    // reuse the same characters with new levels.
    void Own(CharacterId id, int level = 0) {
        users().AddCharacter(id);
        users().GetCharacter(id)->level = level;
    }
    // The guided first recycler crate is out of the way.
    void PastFirstRecycler() { counts().recyclerOpenCount = 1; }
    // Counts reward entries, not amounts: one entry of 10 cards adds 1.
    static int CountOf(const CratesResult& r, ItemType type) {
        int n = 0;
        for (const auto& i : r.reward.items) n += i->itemType == type ? 1 : 0;
        return n;
    }
};

TEST_F(CratesTest, TheFirstRecyclerCrateIsTheGuidedOne) {
    tables().newCharacterTables = {{CharacterRarity::Common, 100.0f}};  // would always give a character otherwise
    // Exactly one crate's price, so the balance must end at 0.
    users().SetBoltCount(RecyclerPrice());
    auto sink = std::make_shared<velkor::testing::AnalyticsRecorder>();
    Analytics::SetOutlets(sink, nullptr);

    auto task = crates().BuyOpenSaveCrate(CrateType::Recycler);
    // The whole purchase finishes inside the call; no frames have to be run before reading the
    // result.
    ASSERT_TRUE(task.IsCompleted());
    auto result = task.Result();
    ASSERT_TRUE(result);
    ASSERT_EQ(result->reward.items.size(), 2u);
    const auto& cards = *result->reward.items[0];
    const auto& coins = *result->reward.items[1];
    EXPECT_EQ(cards.itemType, ItemType::CharacterCard);
    EXPECT_EQ(cards.extraInfo, engine::EnumToString(users().SelectedCharacterId()));
    EXPECT_GE(cards.count, 20);
    EXPECT_LE(cards.count, 24);
    EXPECT_EQ(coins.itemType, ItemType::Coin);
    EXPECT_GE(coins.count, 200);
    EXPECT_LE(coins.count, 219);

    EXPECT_EQ(users().BoltCount(), 0);
    // Card and coin balances equal the reward amounts, which shows the reward was handed over once
    // and to the selected character.
    EXPECT_EQ(users().CurrentCharacter()->card, cards.count);
    EXPECT_EQ(users().CoinCount(), coins.count);
    EXPECT_EQ(counts().recyclerOpenCount, 1);
    EXPECT_EQ(counts().totalOpenCount, 1);

    auto open = std::find_if(sink->events.begin(), sink->events.end(), [](auto& e) { return e.first == "event_open_recycler"; });
    // Fatal on purpose, since the event is dereferenced next.
    ASSERT_NE(open, sink->events.end());
    std::map<std::string, std::string> params;
    // Parameter values are variants; turning each into text lets numbers and strings be compared
    // in one map.
    for (const auto& p : open->second)
        params[p.name] = std::visit([](auto& v) { return fmt::format("{}", v); }, p.value);
    // The whole map is compared, so an extra or missing parameter fails too. The event has the
    // character in lower case, unlike the enum name in the reward's extraInfo.
    const std::map<std::string, std::string> expected{{"type", "Recycler"},
                                                      {"card_1_type", "bomber"},
                                                      {"card_1_amount", std::to_string(cards.count)},
                                                      {"coin", std::to_string(coins.count)}};
    EXPECT_EQ(params, expected);

    // The second one is an ordinary crate.
    users().SetBoltCount(RecyclerPrice());
    // With the counter now at 1 the guided path no longer applies, and the 100 percent Common
    // chance set at the top takes effect.
    auto second = crates().BuyOpenSaveCrate(CrateType::Recycler).Result();
    ASSERT_TRUE(second);
    EXPECT_EQ(CountOf(*second, ItemType::Character), 1);
    EXPECT_EQ(counts().recyclerOpenCount, 2);
}

// Chances of different rarities are summed and scaled by multiply: 20 + 30 + 50 makes 100, and so
// does 50 * 2. At 100 in total, each of the 60 crates must hold a character.
TEST_F(CratesTest, NewCharacterChancesAddUpAcrossRarities) {
    PastFirstRecycler();
    struct Case {
        const char* name;
        std::map<CharacterRarity, float> chances;
        float multiply;
        bool alwaysCharacter;
    };
    // Bomber is owned: Cruiser (Common), Defender (Rare), Fighter (SuperRare) can be rolled.
    const std::vector<Case> cases{
        {"two rarities making 100", {{CharacterRarity::Common, 50}, {CharacterRarity::Rare, 50}}, 1.0f, true},
        {"three rarities making 100", {{CharacterRarity::Common, 20}, {CharacterRarity::Rare, 30}, {CharacterRarity::SuperRare, 50}}, 1.0f, true},
        {"multiply doubles the chances", {{CharacterRarity::SuperRare, 50}}, 2.0f, true},
        {"half the chance", {{CharacterRarity::SuperRare, 50}}, 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tables().newCharacterTables = c.chances;
        // Written for each case, so the doubled value doesn't leak into the next one.
        tables().crateSettingsMap.at(CrateType::Recycler)->multiply = c.multiply;
        std::set<std::string> rolled;
        int characters = 0;
        for (int i = 0; i < 60; ++i) {
            // The rolled character isn't given to the user here, so the same one can come up again
            // through all 60 rounds.
            auto r = crates().OpenCrates(CrateType::Recycler);
            ASSERT_TRUE(r);
            if (CountOf(*r, ItemType::Character) == 0) continue;
            EXPECT_EQ(r->reward.items.size(), 1u);  // a new character comes alone
            rolled.insert(r->reward.items[0]->extraInfo);
            ++characters;
        }
        if (c.alwaysCharacter) {
            EXPECT_EQ(characters, 60);
            // Each listed rarity has one character left to roll, so the number of distinct names
            // equals the number of rarities.
            EXPECT_EQ(rolled.size(), c.chances.size());
        } else {
            // About 30 of 60 are expected at 50 percent; the wide bounds only rule out a chance
            // that is ignored or doubled.
            EXPECT_GT(characters, 10);
            EXPECT_LT(characters, 50);
        }
        EXPECT_FALSE(rolled.contains("Bomber"));
    }
    EXPECT_EQ(counts().recyclerOpenCount, 1 + 4 * 60);  // character crates are counted too
}

TEST_F(CratesTest, OwnedTrophyRoadAndWaitingCharactersAreNeverRolled) {
    PastFirstRecycler();
    // Each rarity alone is certain to give a character, so a missing character can only come from
    // the exclusions.
    tables().newCharacterTables = {{CharacterRarity::Common, 100}, {CharacterRarity::Rare, 100}, {CharacterRarity::SuperRare, 100}, {CharacterRarity::Epic, 100}, {CharacterRarity::Legendary, 100}};
    users().AddUnlockableCharacter(CharacterId::Cruiser);  // earned, not yet unlocked
    Own(CharacterId::Defender);
    Own(CharacterId::Fighter);
    // Only Stealth and Jumper are left, and the trophy road gives those.
    for (int i = 0; i < 30; ++i) {
        auto r = crates().OpenCrates(CrateType::Star);
        ASSERT_TRUE(r);
        EXPECT_EQ(CountOf(*r, ItemType::Character), 0);
        EXPECT_GE(CountOf(*r, ItemType::CharacterCard), 1);
    }
}

// The weights steer which rarity is drawn, but not the fall-back: Common has weight 0 and still
// receives the cards once Jumper is maxed.
TEST_F(CratesTest, CardsFallBackToLowerRaritiesAndSurplusBecomesCoins) {
    PastFirstRecycler();
    tables().newCharacterTables.clear();
    FixCounts(10, 50, 2);
    // Legendary is drawn almost always; Common has weight 0.
    tables().characterCardTables = {{CharacterRarity::Common, 0.0f}, {CharacterRarity::Legendary, 1.0f}};

    struct Case {
        const char* name;
        int bomberLevel, jumperLevel;
        int bomberCards, jumperCards, coins;
    };
    // Level 9 takes no more cards, and 12, beyond it, is handled the same way. In the last case
    // all 10 cards become coins at 20 each: 50 + 200 = 250.
    const std::vector<Case> cases{
        {"drawn rarity takes the cards", 0, 0, 0, 10, 50},
        {"maxed legendary falls back to common", 0, 9, 10, 0, 50},
        {"everything maxed turns into coins", 9, 12, 0, 0, 50 + 10 * 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Own(CharacterId::Bomber, c.bomberLevel);
        Own(CharacterId::Jumper, c.jumperLevel);
        auto r = crates().OpenCrates(CrateType::Recycler);
        ASSERT_TRUE(r);
        std::map<std::string, int> cards;
        int coins = 0;
        for (const auto& i : r->reward.items) {
            // Summed per character, because the cards may be spread over several entries.
            if (i->itemType == ItemType::CharacterCard) cards[i->extraInfo] += i->count;
            if (i->itemType == ItemType::Coin) coins += i->count;
        }
        // A character without cards isn't in the map; operator[] then yields 0, which is what the
        // cases expect.
        EXPECT_EQ(cards["Bomber"], c.bomberCards);
        EXPECT_EQ(cards["Jumper"], c.jumperCards);
        EXPECT_EQ(coins, c.coins);
        EXPECT_EQ(r->reward.items.back()->itemType, ItemType::Coin);  // coins come last
    }
}

TEST_F(CratesTest, CratesThatCannotBeBoughtTakeNothing) {
    PastFirstRecycler();
    engine::LogCapture log;

    // No settings for the crate: no product either.
    auto star = tables().crateSettingsMap.at(CrateType::Star);
    // The settings were kept in star above, so the entry can be put back for the steps that
    // follow.
    tables().crateSettingsMap.erase(CrateType::Star);
    EXPECT_FALSE(crates().BuyOpenSaveCrate(CrateType::Star).Result());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't buy crate shopProduct is null."));
    tables().crateSettingsMap[CrateType::Star] = star;

    // Not enough bolts.
    users().SetBoltCount(RecyclerPrice() - 1);
    EXPECT_FALSE(crates().BuyOpenSaveCrate(CrateType::Recycler).Result());
    EXPECT_EQ(users().BoltCount(), RecyclerPrice() - 1);

    // A rarity the user owns has no card weight: refused before paying.
    users().SetBoltCount(RecyclerPrice());
    // Without character chances the crate has to draw cards, which leads to the missing weight.
    tables().newCharacterTables.clear();
    tables().characterCardTables.erase(CharacterRarity::Common);
    EXPECT_FALSE(crates().BuyOpenSaveCrate(CrateType::Recycler).Result());
    EXPECT_EQ(users().BoltCount(), RecyclerPrice());
    EXPECT_FALSE(crates().OpenCrates(CrateType::Recycler));
    // Refused crates aren't counted, and PastFirstRecycler changes just the recycler counter, so
    // the total is still 0.
    EXPECT_EQ(counts().totalOpenCount, 0);
}

TEST_F(CratesTest, TheFreeTavriCrateWaitsForItsTimerAndSchedulesTheNextOne) {
    EXPECT_FALSE(crates().BuyOpenSaveCrate(CrateType::Tavri).Result());  // a new profile waits a day

    auto product = crates().GetShopProduct(CrateType::Tavri);
    ASSERT_TRUE(product);
    // Dropping the stored cooldown makes the crate ready at once, without waiting out the day.
    users().RemoveCooldownInstance(product->CoolDownId());
    auto result = crates().BuyOpenSaveCrate(CrateType::Tavri).Result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->type, CrateType::Tavri);
    EXPECT_TRUE(product->IsCooldown());
    EXPECT_EQ(counts().tavriOpenCount, 1);
    EXPECT_EQ(counts().totalOpenCount, 1);

    // The start-up reminder is replaced by one for the new timer.
    auto* notifications = NotificationsManager::Instance();
    const auto& sent = notifications->center().Scheduled();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(notifications->_notificationID.at("tavri_crate_noti"), sent[0].id);
    EXPECT_EQ(sent[0].largeIcon, "icon_tavri");
    const auto fireTime = ISOStringToDateTime(sent[0].fireTime);
    ASSERT_TRUE(fireTime);
    // The tolerance of 0.05 hours is three minutes, enough for the time that passes between
    // scheduling and this check.
    EXPECT_NEAR((*fireTime - DateTime::UtcNow()).TotalHours(),
                product->GetCooldownInstance()->GetCoolTimeSpan().TotalHours(), 0.05);
}

TEST_F(CratesTest, OnlyRenewableCratesEndTheirTimerForAnAdvert) {
    auto star = crates().GetShopProduct(CrateType::Star);
    users().SetStarCount(3);
    ASSERT_TRUE(crates().BuyOpenSaveCrate(CrateType::Star).Result());
    ASSERT_TRUE(star->IsCooldown());
    // The last argument decides: with false the timer keeps running, with true it ends.
    EXPECT_FALSE(crates().RenewCrateByAds(CrateType::Star, false).Result());
    EXPECT_TRUE(star->IsCooldown());
    EXPECT_TRUE(crates().RenewCrateByAds(CrateType::Star, true).Result());
    EXPECT_FALSE(star->IsCooldown());
    // Tavri has been on its timer since start-up, so this refusal comes from the crate's kind and
    // not from a missing timer.
    EXPECT_FALSE(crates().RenewCrateByAds(CrateType::Tavri, true).Result());  // not renewable
    EXPECT_TRUE(crates().GetShopProduct(CrateType::Tavri)->IsCooldown());
}

}  // namespace
}  // namespace Velkor
