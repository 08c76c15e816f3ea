// Many runtimes share one process (a load run's devices, a server's rooms): what one of them sets
// for itself is not what another one sees, and tearing one down leaves the others' alone.
#include "arbiter/local/game_arbiter_local.h"
#include "core/time/game_clock.h"
#include "engine/io/resources.h"
#include "scenes/runtime/game_runtime.h"
#include "services/ads/ads_manager.h"
#include "services/notifications/notifications_manager.h"
#include "tests/support/started_runtime.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velkor {
namespace {

using velkor::testing::TempDir;

TEST(PerApplicationState, TwoRuntimesDoNotSeeEachOthers) {
    TempDir dirA, dirB;
    auto a = velkor::testing::StartedRuntime(dirA.path());
    auto b = velkor::testing::StartedRuntime(dirB.path());
    const DateTime clockA(2030, 1, 1, 0, 0, 0), clockB(2031, 6, 1, 0, 0, 0);
    int showsSeenByA = 0;
    {
        engine::Application::Scope scope(a->app());
        GameClock::SetSource([clockA] { return clockA; });
        GameArbiterLocal::SetDelay(0.25f);
        AdsManager::OnShowStarted().Subscribe([&showsSeenByA](AdsUnitId) { ++showsSeenByA; });
        EXPECT_EQ(NotificationsManager::DataDirectory(), dirA.path());
        ASSERT_NE(AdsManager::Instance(), nullptr);
        EXPECT_FALSE(AdsManager::Instance()->AdUnitIdMap.empty());
        AdsManager::Instance()->AdUnitIdMap.clear();
        NotificationsManager::Instance()->_channelId = "A's own";
    }
    {
        engine::Application::Scope scope(b->app());
        GameClock::SetSource([clockB] { return clockB; });
        EXPECT_EQ(GameClock::Now(), clockB);
        EXPECT_EQ(GameArbiterLocal::Delay(), 0.0f);
        AdsManager::OnShowStarted().Invoke(AdsUnitId::CoinCharge);
        EXPECT_EQ(NotificationsManager::DataDirectory(), dirB.path());
        EXPECT_FALSE(AdsManager::Instance()->AdUnitIdMap.empty());
        EXPECT_EQ(NotificationsManager::Instance()->_channelId, "Velkor");
    }
    EXPECT_EQ(showsSeenByA, 0);
    {
        engine::Application::Scope scope(a->app());
        EXPECT_EQ(GameClock::Now(), clockA);
        AdsManager::OnShowStarted().Invoke(AdsUnitId::CoinCharge);
        EXPECT_EQ(showsSeenByA, 1);
    }
    // A's user manager resets its clock as it goes; B's stays pointed where B put it.
    a.reset();
    engine::Application::Scope scope(b->app());
    EXPECT_EQ(GameClock::Now(), clockB);
}

}  // namespace
}  // namespace Velkor
