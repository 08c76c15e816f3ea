/*
 * Checks what a finished match pays and what the adverts after it can add. CalculateReward works
 * out trophies, star and bolts from a result; ApplyGameResult also pays them to the user and
 * counts the match in the statistics. ResultRewardOffers takes the resulting reward and either
 * renews a withheld star or multiplies what was earned. The fixture sets its own reward numbers,
 * and the tests compare balances before and after, so they do not depend on what a new user starts
 * with.
 */
#include "rules/results/game_reward_system.h"

#include "core/time/cooldown_instance.h"
#include "profile/crates/crates_system.h"
#include "profile/trophy/trophy_system.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "rules/results/result_reward_offers.h"
#include "tests/support/startup_fixture.h"

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

class GameRewardTest : public StartUpTest {
protected:
    void SetUp() override {
        // Comes first because the trophy settings changed below are reached through an instance
        // that the start-up creates.
        ASSERT_TRUE(StartUp());
        // Rank 1 starts at 10 trophies; a soccer win is +8, a loss -2.
        auto& t = *TrophySystem::Instance()->settings.data;
        // Bolts paid for each kill, so 3 kills give 15.
        t.killBoltCount = 5;
        t.rankUpBoltCount = 20;
        // Each entry is the trophy count at which a rank begins: 0 to 9 is rank 0, 10 to 29 rank
        // 1, and 30 or more rank 2.
        t.trophyRankTable = {0, 10, 30};
        auto team = std::make_shared<GameModeTrophyReward>();
        // The list is indexed by the rank in the match, counted from 0: the winners at 0 get 8 and
        // the losers at 1 get -2.
        team->items.push_back(std::make_shared<GameModeTrophyRewardItem>(GameModeTrophyRewardItem{1000, {8, -2}}));
        auto lms = std::make_shared<GameModeTrophyReward>();
        lms->items.push_back(std::make_shared<GameModeTrophyRewardItem>(GameModeTrophyRewardItem{1000, {9, 4, 1, -3}}));
        t.gameModeTrophyRewards = {{GameMode::TeamSoccer, team}, {GameMode::LastManStanding, lms}};
    }
    UserManager& users() { return *UserManager::Instance(); }
    std::shared_ptr<ShopProduct> starCrate() { return CratesSystem::Instance()->GetShopProduct(CrateType::Star); }
    // Starts the star crate's cooldown now by storing a fresh cooldown under the product's id.
    // While it runs, a win does not pay its star.
    void CoolStarCrate() {
        auto p = starCrate();
        users().SetCooldownInstance(p->CoolDownId(), std::make_shared<CooldownInstance>(p->cooldownData->MakeNewFromNow()));
    }
    // Builds a result for the current user and the selected character, whose balances the tests
    // read afterwards. The rank counts from 0 for first place, and -1 stands for unknown.
    std::shared_ptr<GameResult> Result(GameResultType type, int rank, int kills = 0, GameMode mode = GameMode::TeamSoccer) {
        auto r = std::make_shared<GameResult>();
        r->type = type;
        r->gameMode = mode;
        r->rank = rank;
        r->playTime = 90.5f;
        r->stats->kill = kills;
        r->uid = users().CurrentUser()->userId;
        r->characterId = users().SelectedCharacterId();
        return r;
    }
};

TEST_F(GameRewardTest, RewardsByOutcome) {
    struct Case {
        const char* name;
        GameResultType type;
        int rank, kills;
        GameMode mode;
        int trophy, star, killBolt;
    };
    // Bolts are kills * 5 whatever the outcome, and in these rows only the win pays a star.
    // Trophies come from the mode's list: third place has rank 2, and entry 2 of {9, 4, 1, -3} is
    // 1. A draw or an unknown rank skips the list and gives 0.
    const std::vector<Case> cases{
        {"soccer win", GameResultType::Win, 0, 3, GameMode::TeamSoccer, 8, 1, 15},
        {"soccer loss", GameResultType::Defeated, 1, 1, GameMode::TeamSoccer, -2, 0, 5},
        {"dodge ball uses the soccer table", GameResultType::Defeated, 1, 0, GameMode::DodgeBall, -2, 0, 0},
        {"draw gives no trophies", GameResultType::Draw, 0, 2, GameMode::TeamSoccer, 0, 0, 10},
        {"unknown rank gives no trophies", GameResultType::Defeated, -1, 0, GameMode::LastManStanding, 0, 0, 0},
        {"last man standing third", GameResultType::Defeated, 2, 4, GameMode::LastManStanding, 1, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reward = GameRewardSystem::CalculateReward(Result(c.type, c.rank, c.kills, c.mode));
        EXPECT_EQ(reward.trophy, c.trophy);
        EXPECT_EQ(reward.star, c.star);
        EXPECT_EQ(reward.killBolt, c.killBolt);
        EXPECT_EQ(reward.rankUpBolt, 0);
    }
}

TEST_F(GameRewardTest, AWinWithThreeKillsThenTheMultiplyAdvert) {
    // From 0 trophies the win reaches 8, short of rank 1 at 10, so no rank-up bolts mix with the
    // 15 for the kills.
    users().CurrentCharacter()->trophy = 0;
    const int bolts = users().BoltCount(), stars = users().StarCount();
    const int playsBefore = static_cast<int>(users().Stats()->totalGameStats->playCount);
    // Counts the calls, so a report that is skipped or made twice fails.
    int reports = 0;
    auto reward = GameRewardSystem::ApplyGameResult(Result(GameResultType::Win, 0, 3),
                                                    [&](const GameResult&, const GameRewardResult& r) {
                                                        ++reports;
                                                        EXPECT_EQ(r.killBolt, 15);
                                                        // The report reads the statistics from before this match.
                                                        EXPECT_EQ(users().Stats()->totalGameStats->playCount, playsBefore);
                                                    });
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reward.killBolt, 15);
    EXPECT_EQ(reward.star, 1);
    EXPECT_EQ(reward.rankUpBolt, 0);
    EXPECT_EQ(reward.trophy, 8);
    EXPECT_EQ(users().CurrentCharacter()->trophy, 8);
    EXPECT_EQ(users().BoltCount(), bolts + 15);
    EXPECT_EQ(users().StarCount(), stars + 1);
    EXPECT_EQ(users().Stats()->totalGameStats->playCount, playsBefore + 1);

    ResultRewardOffers offers(reward);
    EXPECT_EQ(offers.DoubleRewardsPlacement(), "DoubleRewardsVictory");
    EXPECT_EQ(ResultRewardOffers::DoubleRewardsLabel(), "GET <color=red>5x</color> REWARDS");
    EXPECT_FALSE(offers.starRefreshShown());
    EXPECT_FALSE(offers.CanDoubleRewards(false));  // no advert ready
    ASSERT_TRUE(offers.CanDoubleRewards(true));
    EXPECT_FALSE(offers.ApplyDoubleRewards(false));  // closed early: nothing, offered again
    EXPECT_TRUE(offers.CanDoubleRewards(true));
    EXPECT_TRUE(offers.ApplyDoubleRewards(true));
    // 5x is the total, not an addition: 15 bolts were paid with the result, so the advert adds 4 *
    // 15 = 60 and the gain is 75. The star goes from 1 to 5 in the same way.
    EXPECT_EQ(users().BoltCount(), bolts + 75);
    EXPECT_EQ(users().StarCount(), stars + 5);
    EXPECT_FALSE(offers.CanDoubleRewards(true));  // once per result
    // Applying refuses by itself, so a caller that skips CanDoubleRewards cannot be paid twice.
    EXPECT_FALSE(offers.ApplyDoubleRewards(true));
    EXPECT_EQ(users().BoltCount(), bolts + 75);
}

TEST_F(GameRewardTest, RankUpsPayBoltsAndKeepTheOldRecord) {
    auto& character = *users().CurrentCharacter();
    character.trophy = 25;  // rank 1; a win takes it to 33, rank 2
    character.rank = 1;
    const int bolts = users().BoltCount();
    // Receives a copy of the character from before the result. The reference above sees the new
    // values, so the old trophies and rank can be read only here.
    std::optional<UserCharacterData> before;
    // The report function may be empty. Without kills, the 20 bolts below can come only from the
    // rank-up.
    auto reward = GameRewardSystem::ApplyGameResult(Result(GameResultType::Win, 0, 0), {}, &before);
    EXPECT_EQ(reward.rankUpBolt, 20);
    EXPECT_EQ(users().BoltCount(), bolts + 20);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->trophy, 25);
    EXPECT_EQ(before->rank, 1);
    EXPECT_EQ(character.rank, 2);

    // A loss below the threshold keeps the rank and pays nothing for it.
    character.trophy = 31;
    reward = GameRewardSystem::ApplyGameResult(Result(GameResultType::Defeated, 1, 0));
    // 31 - 2 = 29 is one short of the 30 where rank 2 begins.
    EXPECT_EQ(character.trophy, 29);
    EXPECT_EQ(character.rank, 2);
    EXPECT_EQ(reward.rankUpBolt, 0);
}

TEST_F(GameRewardTest, AStarWithheldByTheStarCrateCanBeRenewed) {
    // The cooldown has to run before the result is applied, since that is when the star is
    // withheld.
    CoolStarCrate();
    const int stars = users().StarCount();
    auto reward = GameRewardSystem::ApplyGameResult(Result(GameResultType::Win, 0, 1));
    EXPECT_EQ(reward.star, 0);
    EXPECT_EQ(users().StarCount(), stars);

    ResultRewardOffers offers(reward);
    EXPECT_TRUE(offers.starRefreshShown());
    EXPECT_FALSE(offers.CanDoubleRewards(true));  // not while the star offer shows
    EXPECT_FALSE(offers.ApplyStarRenew(false));
    // An advert closed early leaves the cooldown running, so the offer can still be taken.
    EXPECT_TRUE(starCrate()->IsCooldown());

    EXPECT_TRUE(offers.ApplyStarRenew(true));
    EXPECT_EQ(offers.reward().star, 1);
    EXPECT_EQ(users().StarCount(), stars + 1);
    // Renewing ends the crate's cooldown as well as paying the star, so the reason for withholding
    // it is gone too.
    EXPECT_FALSE(users().GetCooldownInstance(starCrate()->CoolDownId()));
    EXPECT_FALSE(offers.ApplyStarRenew(true));  // exactly one star
    EXPECT_EQ(users().StarCount(), stars + 1);
    EXPECT_TRUE(offers.CanDoubleRewards(true));  // the multiply offer returns
}

TEST_F(GameRewardTest, NoStarRenewOutsideAWithheldWin) {
    CoolStarCrate();
    // This loss still earns 2 * 5 = 10 bolts, but a loss has no star to withhold, so the running
    // cooldown opens no star offer.
    ResultRewardOffers loss(GameRewardSystem::CalculateReward(Result(GameResultType::Defeated, 1, 2)));
    EXPECT_FALSE(loss.starRefreshShown());
    EXPECT_FALSE(loss.ApplyStarRenew(true));
    EXPECT_EQ(loss.DoubleRewardsPlacement(), "DoubleRewardsDefeated");
    // Without kills the reward is just -2 trophies, and trophies alone do not open the multiply
    // offer.
    ResultRewardOffers nothing(GameRewardSystem::CalculateReward(Result(GameResultType::Defeated, 1, 0)));
    EXPECT_FALSE(nothing.CanDoubleRewards(true));  // nothing earned to multiply
}

TEST_F(GameRewardTest, TheTutorialGivesNothing) {
    // Compares the user's data as JSON text, so a change in any written field fails, statistics
    // included, and not just in the balances.
    const auto before = ToJsonText(*users().userData);
    auto reward = GameRewardSystem::ApplyGameResult(Result(GameResultType::Win, 0, 5, GameMode::Tutorial));
    EXPECT_EQ(reward.killBolt, 0);
    EXPECT_EQ(reward.star, 0);
    EXPECT_EQ(ToJsonText(*users().userData), before);
}

TEST_F(GameRewardTest, AResultWithoutAModeCountsForTheModeBeingPlayed) {
    struct Case {
        GameMode current;
        bool counted;
    };
    // The result names no mode, so the current one decides: dodge ball pays 2 * 5 = 10 bolts and
    // counts one match, while the tutorial pays and counts nothing.
    for (const Case& c : {Case{GameMode::DodgeBall, true}, Case{GameMode::Tutorial, false}}) {
        SCOPED_TRACE(engine::EnumToString(c.current));
        GameModeManager::Instance()->SetCurrentMode(c.current);
        // Read again for each row, because the first row changes the balance and the statistics.
        const int bolts = users().BoltCount();
        const auto played = users().Stats()->dodgeBallStats->playCount;
        const auto total = users().Stats()->totalGameStats->playCount;
        auto reward = GameRewardSystem::ApplyGameResult(Result(GameResultType::Win, 0, 2, GameMode::None));
        // Rewards and statistics follow one rule: both or neither.
        EXPECT_EQ(users().BoltCount() - bolts, c.counted ? 10 : 0);
        EXPECT_EQ(reward.killBolt, c.counted ? 10 : 0);
        EXPECT_EQ(users().Stats()->dodgeBallStats->playCount - played, c.counted ? 1 : 0);
        EXPECT_EQ(users().Stats()->totalGameStats->playCount - total, c.counted ? 1 : 0);
    }
}

}  // namespace
}  // namespace Velkor
