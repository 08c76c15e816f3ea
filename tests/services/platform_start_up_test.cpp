#include "core/update/update_manager.h"
#include "services/ads/ads_manager.h"
#include "services/notifications/notifications_manager.h"
#include "tests/support/startup_fixture.h"

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

// The three platform services inside the game's real start-up, with the shipped settings.
TEST_F(StartUpTest, PlatformServicesStartWithTheGame) {
    engine::LogCapture log;
    ASSERT_TRUE(StartUp());

    // No version service is configured in the shipped settings: no request, and no update offered.
    auto* updates = UpdateManager::Instance();
    ASSERT_TRUE(updates);
    EXPECT_EQ(updates->SERVER_URL(), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[UpdateManager:OnInitializeAsync] no version service is configured."));
    EXPECT_FALSE(updates->CanUpdate());
    EXPECT_FALSE(updates->IsMandatoryUpdate());

    // The new profile's reminder is kept in this run's data directory.
    auto* notifications = NotificationsManager::Instance();
    ASSERT_TRUE(notifications);
    ASSERT_EQ(notifications->center().Scheduled().size(), 1u);
    const int reminder = notifications->center().Scheduled()[0].id;
    EXPECT_TRUE(std::filesystem::exists(dataDir.path() / NotificationsManager::kKeptFileName));

    auto* ads = AdsManager::Instance();
    ASSERT_TRUE(ads);
    Seconds(2.0f);
    for (AdsUnitId id : {AdsUnitId::CoinCharge, AdsUnitId::RenewStarCrate, AdsUnitId::DoubleRewardsVictory,
                         AdsUnitId::DoubleRewardsDefeated})
        EXPECT_TRUE(ads->IsReady(id, false)) << engine::EnumToString(id);

    // The reminder is still there after a restart.
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(NotificationsManager::Instance()->center().Find(reminder));
}

}  // namespace
}  // namespace Velkor
