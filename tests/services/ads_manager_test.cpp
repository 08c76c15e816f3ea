/*
 * Drives the adverts manager through loading, showing, early closing and failure, with test time
 * moved forward by hand. Start builds settings with a short load delay and advert length, adds the
 * manager to a game object and initialises it; LoadAll then steps past the load delay. Show hands
 * back a task whose result says whether the reward was earned, and the tests check both when it
 * completes and with what. A static event, counted by the fixture, tells how many shows were
 * started.
 */
#include "services/ads/ads_manager.h"

#include "engine/scene/game_object.h"
#include "tests/support/test_app.h"

namespace Velkor {
namespace {

using velkor::testing::AppTest;

constexpr float kLoad = 0.5f;    // seconds
constexpr float kAdvert = 2.0f;  // seconds

class AdsTest : public AppTest {
protected:
    AdsTest() {
        // The event is static and outlives the fixture while the handler captures this, so the
        // token is kept for the destructor to unsubscribe with.
        showStartedToken = AdsManager::OnShowStarted().Subscribe([this](AdsUnitId) { showsStarted++; });
    }
    ~AdsTest() override { AdsManager::OnShowStarted().Unsubscribe(showStartedToken); }

    // The returned reference is to a component on a game object, not to anything the fixture
    // holds. Its adverts are requested but not yet loaded, so a test that needs one ready calls
    // LoadAll first.
    AdsManager& Start(bool failToLoad = false, bool withRenewStarCrate = true) {
        auto s = std::make_shared<AdsManagerSettings>();
        s->adUnitIds = {{AdsUnitId::CoinCharge, "unit/coin"},
                        {AdsUnitId::DoubleRewardsVictory, "unit/victory"},
                        {AdsUnitId::DoubleRewardsDefeated, "unit/defeated"}};
        if (withRenewStarCrate) s->adUnitIds[AdsUnitId::RenewStarCrate] = "unit/renew";
        s->loadDelaySeconds = kLoad;
        s->advertSeconds = kAdvert;
        s->failToLoad = failToLoad;
        auto* m = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
        m->settings = s;
        // Initialisation must finish without any time passing. Completion is tested before the
        // result is asked for.
        auto init = m->InitializeAsync(nullptr);
        EXPECT_TRUE(init.IsCompleted() && init.Result());
        return *m;
    }
    // Lets the requested adverts load.
    void LoadAll() { Seconds(kLoad + 0.1f); }

    int showsStarted = 0;
    engine::Event<AdsUnitId>::Token showStartedToken = 0;
};

TEST_F(AdsTest, StartUpLoadsEveryPlacementAfterTheNetworksDelay) {
    auto& ads = Start();
    EXPECT_FLOAT_EQ(ads.adMobManager().network().appVolume(), 0.01f);
    EXPECT_TRUE(ads.adMobManager().network().pauseAppOnAdvert());
    // One entry for each of the four unit ids exists as soon as loading is requested, so an entry
    // does not mean that the advert is ready.
    EXPECT_EQ(ads.adMobManager().rewardedAds.size(), 4u);
    EXPECT_FALSE(ads.IsReady(AdsUnitId::CoinCharge, false));
    LoadAll();
    for (AdsUnitId id : {AdsUnitId::CoinCharge, AdsUnitId::RenewStarCrate, AdsUnitId::DoubleRewardsVictory,
                         AdsUnitId::DoubleRewardsDefeated})
        EXPECT_TRUE(ads.IsReady(id, false)) << engine::EnumToString(id);
}

TEST_F(AdsTest, ShowWhileNothingIsLoadedAnswersNoAtOnceAndCountsNothing) {
    auto& ads = Start();
    auto shown = ads.Show(AdsUnitId::CoinCharge);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(shown.Result());
    EXPECT_EQ(showsStarted, 0);
    EXPECT_TRUE(ads.showingAds.empty());
}

TEST_F(AdsTest, WatchingToTheEndEarnsTheRewardOnceAndReloads) {
    auto& ads = Start();
    LoadAll();
    auto shown = ads.Show(AdsUnitId::DoubleRewardsVictory);
    EXPECT_EQ(showsStarted, 1);
    EXPECT_FALSE(shown.IsCompleted());
    // 1.8 seconds in, the 2 second advert is still running; the next 0.3 bring it to 2.1, just
    // past its end.
    Seconds(kAdvert - 0.2f);
    EXPECT_FALSE(shown.IsCompleted());
    Seconds(0.3f);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(shown.Result());  // the closed event after the reward changes nothing
    EXPECT_TRUE(ads.showingAds.empty());

    // The spent advert is gone; a fresh one loads for the next showing.
    EXPECT_FALSE(ads.IsReady(AdsUnitId::DoubleRewardsVictory, false));
    LoadAll();
    EXPECT_TRUE(ads.IsReady(AdsUnitId::DoubleRewardsVictory, false));
}

TEST_F(AdsTest, ClosingEarlyEarnsNothing) {
    auto& ads = Start();
    LoadAll();
    auto shown = ads.Show(AdsUnitId::CoinCharge);
    Seconds(kAdvert / 2);
    // The network's advert on screen is closed directly, as a player would close it, without going
    // through the manager.
    auto showing = ads.adMobManager().network().Showing();
    ASSERT_TRUE(showing);
    EXPECT_EQ(showing->unitId(), "unit/coin");
    showing->Close();
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(shown.Result());
    // 3 seconds after the show, the original end at 2 seconds has passed, and the answer given at
    // the close must still stand.
    Seconds(kAdvert);  // the advert's end no longer counts
    EXPECT_FALSE(shown.Result());
    LoadAll();
    EXPECT_TRUE(ads.IsReady(AdsUnitId::CoinCharge, false));
}

TEST_F(AdsTest, ASecondShowOfThePlacementAnswersTheFirstNo) {
    auto& ads = Start();
    LoadAll();
    auto first = ads.Show(AdsUnitId::RenewStarCrate);
    // The second call takes over the placement, so the first task is answered no at once although
    // its advert is on screen. The second cannot be shown over it and is answered no as well.
    auto second = ads.Show(AdsUnitId::RenewStarCrate);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_FALSE(first.Result());
    ASSERT_TRUE(second.IsCompleted());  // that advert is already on screen
    EXPECT_FALSE(second.Result());
    // Both calls found a loaded advert and count as started, even though the second never reached
    // the screen. A show with nothing loaded counts nothing.
    EXPECT_EQ(showsStarted, 2);
    EXPECT_TRUE(ads.showingAds.empty());
}

TEST_F(AdsTest, OnlyOneAdvertIsOnScreenAtATime) {
    auto& ads = Start();
    LoadAll();
    auto coin = ads.Show(AdsUnitId::CoinCharge);
    auto defeated = ads.Show(AdsUnitId::DoubleRewardsDefeated);
    ASSERT_TRUE(defeated.IsCompleted());
    EXPECT_FALSE(defeated.Result());
    EXPECT_TRUE(ads.IsReady(AdsUnitId::DoubleRewardsDefeated, false));  // still there for later
    // The refused show must not have disturbed the first: the coin advert runs to its end and
    // still earns its reward.
    Seconds(kAdvert + 0.1f);
    ASSERT_TRUE(coin.IsCompleted());
    EXPECT_TRUE(coin.Result());
}

TEST_F(AdsTest, APlacementWithoutAUnitIdIsNeverReady) {
    // The capture has to exist before Start, because the missing id is logged during
    // initialisation.
    engine::LogCapture log;
    auto& ads = Start(/*failToLoad=*/false, /*withRenewStarCrate=*/false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AdsManager:GetAdmobAdUnitId] Can't find AdsUnitId RenewStarCrate"));
    LoadAll();
    EXPECT_FALSE(ads.IsReady(AdsUnitId::RenewStarCrate, true));
    auto shown = ads.Show(AdsUnitId::RenewStarCrate);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(shown.Result());
    EXPECT_FALSE(ads.IsReady(AdsUnitId::None, false));
    EXPECT_EQ(showsStarted, 0);
}

TEST_F(AdsTest, WhenAdvertsFailToLoadNothingIsOfferedAndLoadingIsRetried) {
    auto& ads = Start(/*failToLoad=*/true);
    LoadAll();
    EXPECT_TRUE(ads.adMobManager().rewardedAds.empty());  // failed requests are dropped
    // Passing true also asks for a new load when nothing is ready, which puts the dropped entry
    // back for the next check. With false the call just reports.
    EXPECT_FALSE(ads.IsReady(AdsUnitId::CoinCharge, true));
    EXPECT_EQ(ads.adMobManager().rewardedAds.count("unit/coin"), 1u);  // asked again
    // The second request fails too, so a retry does not make the placement ready.
    LoadAll();
    EXPECT_FALSE(ads.IsReady(AdsUnitId::CoinCharge, false));
    auto shown = ads.Show(AdsUnitId::CoinCharge);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(shown.Result());
}

}  // namespace
}  // namespace Velkor
