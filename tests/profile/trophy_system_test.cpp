/*
 * Checks trophy ranks, the change per match and the trophy road against small tables that SetUp
 * puts in place of the authored ones. The current character's trophies are the shared input: they
 * select the match bracket, decide which road items can be claimed and drive the progress figures.
 * Claiming passes the reward to the profile, marks the index and may move the guide on.
 * SyncTrophyRoadClaim then brings the marks into line with what the profile holds.
 */
#include "profile/trophy/trophy_system.h"

#include "core/analytics/analytics.h"
#include "profile/crates/crates_system.h"
#include "profile/user/user_manager.h"
#include "tests/support/analytics_recorder.h"
#include "tests/support/startup_fixture.h"

#include <set>

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

// Each row pairs the highest trophy count it covers with the change for each finishing rank,
// starting at rank 0. With {100, {10, 5, 0, -3}}, first place gains 10 and fourth loses 3. Rows
// are given in rising order.
std::shared_ptr<GameModeTrophyReward> Brackets(std::vector<std::pair<int, std::vector<int>>> rows) {
    auto table = std::make_shared<GameModeTrophyReward>();
    for (auto& [max, changes] : rows)
        table->items.push_back(std::make_shared<GameModeTrophyRewardItem>(GameModeTrophyRewardItem{max, changes}));
    return table;
}

// The item's place in the road vector is the index that claims use; extra carries the enum name of
// a character, mode or crate.
std::shared_ptr<TrophyRoadItem> Road(int required, ItemType type, int count, std::string extra = {}) {
    auto item = std::make_shared<TrophyRoadItem>();
    item->requiredTrophyCount = required;
    item->reward = std::make_shared<ItemData>(ItemData{type, count, std::move(extra)});
    return item;
}

class TrophyTest : public StartUpTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartUp());
        auto& s = tables();
        // A rank is an index into this list and each number is the trophy count that reaches it:
        // 0, 100 and 250 give ranks 0, 1 and 2.
        s.trophyRankTable = {0, 100, 250};
        s.gameModeTrophyRewards = {{GameMode::LastManStanding, Brackets({{100, {10, 5, 0, -3}}, {300, {6, 2, -2, -6}}})},
                                   {GameMode::TeamSoccer, Brackets({{100, {8, -1}}, {300, {5, -4}}})}};
    }
    UserManager& users() { return *UserManager::Instance(); }
    TrophySystem& trophies() { return *TrophySystem::Instance(); }
    TrophySystemSettings& tables() { return *trophies().settings.data; }
    UserCharacterData& current() { return *users().CurrentCharacter(); }
};

TEST_F(TrophyTest, RanksFollowTheThresholds) {
    // The rank is the last threshold not above the count, so 249 is still rank 1 and 250 is rank
    // 2. Counts below the first threshold give -1.
    const std::vector<std::pair<int, int>> ranks{{-5, -1}, {0, 0}, {99, 0}, {100, 1}, {249, 1}, {250, 2}, {5000, 2}};
    for (auto [trophy, rank] : ranks) EXPECT_EQ(trophies().GetRank(trophy), rank) << trophy;
    // The reverse lookup does not fail outside the table: negative ranks need 0 trophies, and
    // ranks past the end answer 9999.
    const std::vector<std::pair<int, int>> required{{-1, 0}, {0, 0}, {1, 100}, {2, 250}, {3, 9999}, {40, 9999}};
    for (auto [rank, trophy] : required) EXPECT_EQ(trophies().GetRequiredTrophy(rank), trophy) << rank;
}

TEST_F(TrophyTest, ARankNeverFalls) {
    current().trophy = 0;
    current().rank = 0;
    // One gain may pass several thresholds: 260 clears both 100 and 250, so the rank goes from 0
    // straight to 2. Losses change only the trophies.
    current().AddTrophy(260);
    EXPECT_EQ(current().rank, 2);
    current().AddTrophy(-20);
    EXPECT_EQ(current().trophy, 240);
    EXPECT_EQ(current().rank, 2);
    current().AddTrophy(-300);  // no lower limit on trophies
    EXPECT_EQ(current().trophy, -60);
    EXPECT_EQ(current().rank, 2);
}

TEST_F(TrophyTest, TheBracketIsChosenByTheCharactersTrophies) {
    struct Case {
        GameMode mode;
        bool teamMode;
        int trophy, rank, change;
    };
    // A bracket includes its upper bound: fourth place loses 3 at 100 trophies and 6 at 101. Above
    // the last bracket, at 301, the change is 0 for any rank. DodgeBall has no table in SetUp, so
    // as a team mode it uses the TeamSoccer figures: 8 for a win at 50 and -4 for a loss at 200.
    const std::vector<Case> cases{
        {GameMode::LastManStanding, false, 0, 0, 10},
        {GameMode::LastManStanding, false, 100, 3, -3},
        {GameMode::LastManStanding, false, 101, 3, -6},
        {GameMode::LastManStanding, false, 300, 1, 2},
        {GameMode::LastManStanding, false, 301, 0, 0},
        {GameMode::LastManStanding, false, 301, 3, 0},
        {GameMode::TeamSoccer, true, 50, 1, -1},
        {GameMode::DodgeBall, true, 50, 0, 8},
        {GameMode::DodgeBall, true, 200, 1, -4},
    };
    for (const auto& c : cases) {
        current().trophy = c.trophy;
        EXPECT_EQ(trophies().GetTrophyReward(c.mode, c.rank, c.teamMode), c.change)
            << engine::EnumToString(c.mode) << " at " << c.trophy << " rank " << c.rank;
    }
    engine::LogCapture log;
    current().trophy = 0;
    // The TeamSoccer rows list only ranks 0 and 1, so 2 and -1 fall outside at either end; both
    // give 0 instead of reading past the list.
    EXPECT_EQ(trophies().GetTrophyReward(GameMode::TeamSoccer, 2, true), 0);  // rank past the list
    EXPECT_EQ(trophies().GetTrophyReward(GameMode::TeamSoccer, -1, true), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[TrophySystem:GetTrophyReward] no trophy change for rank 2"));
}

TEST_F(TrophyTest, ClaimingTheRoad) {
    tables().trophyRoadRewards = {Road(0, ItemType::Character, 1, "Stealth"), Road(10, ItemType::GameMode, 1, "DodgeBall"),
                                  Road(20, ItemType::Crates, 1, "Tavri"), Road(30, ItemType::Custom, 0, "Question"),
                                  Road(40, ItemType::Coin, 150)};
    users().userData->stats->cratesStats->recyclerOpenCount = 1;
    users().SetGuideStep(UserGuideStep::PathOfHonorForNewCharacter);
    // 25 trophies cover the items requiring 0, 10 and 20 but not the one at 30, so the refusal
    // further down has something to refuse.
    current().trophy = 25;
    auto sink = std::make_shared<velkor::testing::AnalyticsRecorder>();
    Analytics::SetOutlets(sink, nullptr);

    // The first character, and the guide moves on.
    auto first = trophies().ClaimTrophyRoad(0).Result();
    ASSERT_TRUE(first);
    EXPECT_TRUE(users().IsUnlockableCharacter(CharacterId::Stealth));
    EXPECT_TRUE(users().IsClaimedTrophyRoad(0));
    EXPECT_EQ(users().GetGuideStep(), UserGuideStep::UnlockNewCharacter);
    EXPECT_FALSE(trophies().ClaimTrophyRoad(0).Result());  // once only

    // A mode stays claimed while it is only unlockable.
    ASSERT_TRUE(trophies().ClaimTrophyRoad(1).Result());
    EXPECT_TRUE(users().IsUnlockableGameMode(GameMode::DodgeBall));
    EXPECT_TRUE(trophies().SyncTrophyRoadClaim(1));
    EXPECT_EQ(users().GetGuideStep(), UserGuideStep::UnlockNewCharacter);  // not the step it waits for

    // A crate on the road opens even while the shop's crate cools down, and costs nothing.
    auto tavri = CratesSystem::Instance()->GetShopProduct(CrateType::Tavri);
    ASSERT_TRUE(tavri->IsCooldown());
    // The start date is copied before the claim, because comparing it afterwards is what shows
    // that the road's crate did not restart the shop timer.
    const auto cooldownStart = tavri->GetCooldownInstance()->startDateString;
    auto crate = trophies().ClaimTrophyRoad(2).Result();
    ASSERT_TRUE(crate);
    EXPECT_FALSE(crate->items.empty());
    // A crate from the road still counts as an opened crate.
    EXPECT_EQ(users().Stats()->cratesStats->tavriOpenCount, 1);
    EXPECT_EQ(tavri->GetCooldownInstance()->startDateString, cooldownStart);

    // Not enough trophies yet.
    EXPECT_FALSE(trophies().CanClaimTrophyRoad(3));
    EXPECT_FALSE(trophies().ClaimTrophyRoad(3).Result());

    // A placeholder gives nothing but counts as claimed.
    current().trophy = 45;
    engine::LogCapture log;
    ASSERT_TRUE(trophies().ClaimTrophyRoad(3).Result());
    EXPECT_TRUE(users().IsClaimedTrophyRoad(3));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't give item to user Custom"));

    // Falling below a claimed requirement does not unclaim it.
    const int coins = users().CoinCount();
    ASSERT_TRUE(trophies().ClaimTrophyRoad(4).Result());
    EXPECT_EQ(users().CoinCount(), coins + 150);
    // 5 is below the requirements of items 1 to 4, so the marks alone must keep them claimed.
    current().trophy = 5;
    for (int i : {1, 2, 3, 4}) EXPECT_TRUE(trophies().SyncTrophyRoadClaim(i)) << i;
    EXPECT_EQ(users().ClaimedTrophyRoadIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
    // The road has five items, so index 7 lies past its end and is refused.
    EXPECT_FALSE(trophies().ClaimTrophyRoad(7).Result());

    int claims = 0;
    for (const auto& [name, params] : sink->events)
        if (name == "event_trophy_road_claim") {
            ASSERT_EQ(params.size(), 1u);
            EXPECT_EQ(params[0].name, "road_index");
            // The running counter checks order as well as number: the events must carry 0, 1, 2,
            // 3, 4. The refused claims along the way must not have sent one.
            EXPECT_EQ(std::get<std::int64_t>(params[0].value), claims++);
        }
    EXPECT_EQ(claims, 5);
}

TEST_F(TrophyTest, ClaimMarksFollowTheProfileForCharactersAndModes) {
    // All requirements are 0, so trophies play no part and only the profile's contents decide each
    // mark.
    tables().trophyRoadRewards = {Road(0, ItemType::Character, 1, "Stealth"), Road(0, ItemType::GameMode, 1, "DodgeBall"),
                                  Road(0, ItemType::Character, 1, "Jumper")};
    users().AddClaimedTrophyRoad(0);              // marked but neither owned nor unlockable
    users().UnlockGameMode(GameMode::DodgeBall);  // unlocked elsewhere, never marked
    users().AddCharacter(CharacterId::Jumper);
    // Sync works in both directions: it removes mark 0, whose character the profile lacks, and
    // adds marks 1 and 2 for things gained elsewhere. The list therefore goes from {0} to {1, 2}.
    EXPECT_FALSE(trophies().SyncTrophyRoadClaim(0));
    EXPECT_TRUE(trophies().SyncTrophyRoadClaim(1));
    EXPECT_TRUE(trophies().SyncTrophyRoadClaim(2));
    EXPECT_EQ(users().ClaimedTrophyRoadIndices(), (std::vector<int>{1, 2}));
}

TEST_F(TrophyTest, RoadProgressFigures) {
    tables().trophyRoadRewards = {Road(10, ItemType::Coin, 1), Road(100, ItemType::Coin, 1), Road(300, ItemType::Coin, 1)};
    current().trophy = 5;
    // This figure is the way from the given item to the one after it. At 5 trophies item 0 itself,
    // at 10, is not reached, so the result is held at 0 and does not go negative.
    EXPECT_FLOAT_EQ(*trophies().GetTrophyRoadProgress(0), 0.0f);
    auto next = trophies().GetNextTrophyRoadReward();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->index, 0);
    // Progress towards the first unclaimed item starts from 0 when nothing precedes it: 5 of 10 is
    // 0.5.
    EXPECT_FLOAT_EQ(next->progress, 0.5f);
    EXPECT_EQ(next->ProgressText(), "5 / 10");
    EXPECT_FALSE(next->canClaim);

    current().trophy = 200;
    users().AddClaimedTrophyRoad(0);
    users().AddClaimedTrophyRoad(1);
    // 200 is past item 1 at 100, so the first stretch is capped at 1. The second runs from 100 to
    // 300, and (200 - 100) / (300 - 100) = 0.5.
    EXPECT_FLOAT_EQ(*trophies().GetTrophyRoadProgress(0), 1.0f);
    EXPECT_FLOAT_EQ(*trophies().GetTrophyRoadProgress(1), 0.5f);
    EXPECT_FALSE(trophies().GetTrophyRoadProgress(2));  // nothing after the last item
    next = trophies().GetNextTrophyRoadReward();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->index, 2);
    // Measured from the previous item's 100 trophies; counted from zero it would be 200 / 300,
    // about 0.67.
    EXPECT_FLOAT_EQ(next->progress, 0.5f);

    users().AddClaimedTrophyRoad(2);
    EXPECT_FALSE(trophies().GetNextTrophyRoadReward());
}

TEST_F(TrophyTest, TheShippedRoadIsComplete) {
    ASSERT_TRUE(Restart());  // the authored tables, not the ones SetUp put in
    const auto& road = trophies().GetTrophyRoadRewards();
    ASSERT_GE(road.size(), 20u);
    std::set<std::string> characters, modes;
    std::set<ItemType> kinds;
    // Starting below zero lets the first item require 0 trophies while the strict comparison still
    // rejects two items with the same requirement.
    int previous = -1;
    for (const auto& item : road) {
        EXPECT_GT(item->requiredTrophyCount, previous);
        previous = item->requiredTrophyCount;
        kinds.insert(item->reward->itemType);
        if (item->reward->itemType == ItemType::Character) characters.insert(item->reward->extraInfo);
        if (item->reward->itemType == ItemType::GameMode) modes.insert(item->reward->extraInfo);
        if (item->reward->itemType == ItemType::Crates) {
            const auto type = engine::TryParseEnum<CrateType>(item->reward->extraInfo);
            // The crate name is plain text in the table, so a misspelt one would come to light
            // only on claiming; here it must parse and have settings.
            ASSERT_TRUE(type) << item->reward->extraInfo;
            EXPECT_TRUE(CratesSystem::Instance()->GetCrateSettings(*type));
        }
    }
    EXPECT_EQ(characters, (std::set<std::string>{"Jumper", "Stealth"}));
    EXPECT_EQ(modes, (std::set<std::string>{"DodgeBall", "LastManStanding"}));
    // Exact equality also keeps Custom placeholders, which give nothing when claimed, off the
    // authored road.
    EXPECT_EQ(kinds, (std::set<ItemType>{ItemType::Coin, ItemType::Crates, ItemType::Character, ItemType::GameMode}));
    // The guide waits for a character at index 0 and a mode at index 1.
    EXPECT_EQ(road[0]->reward->itemType, ItemType::Character);
    EXPECT_EQ(road[1]->reward->itemType, ItemType::GameMode);
}

}  // namespace
}  // namespace Velkor
