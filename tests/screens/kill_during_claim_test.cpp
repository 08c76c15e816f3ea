// A program killed in the middle of opening crates leaves each opening whole or not there at all:
// the price and what it bought are stored together or not at all.
#include "engine/io/resources.h"
#include "profile/crates/crates_system.h"
#include "profile/user/user_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Velkor {
namespace {

constexpr int kPrice = 40;      // a recycler crate, in bolts
constexpr int kBudget = 40000;  // what the player starts with

// The parent and each child build their runtimes with these same options over one directory, so
// each start reads what the one before it stored.
RuntimeOptions At(const std::filesystem::path& dir) {
    RuntimeOptions o;
    o.dataDir = dir;
    o.newAccountId = "pilot";
    return o;
}

TEST(KillDuringClaim, EachCrateOpeningIsStoredWholeOrNotAtAll) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    velkor::testing::TempDir dir;
    {
        // This block ends the first runtime before any fork, so the child starts with no live
        // runtime copied from its parent.
        GameRuntime runtime(At(dir.path()));
        ASSERT_TRUE(runtime.RunStartUp());
        engine::Application::Scope scope(runtime.app());
        UserManager::Instance()->SetBoltCount(kBudget);
        ASSERT_TRUE(UserManager::Instance()->SaveUserDataAsync().Result());
    }
    for (int round = 0; round < 3; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not fall back into the test body: it loops until it is killed, or leaves
        // through _exit, which runs no destructors or exit handlers.
        if (child == 0) {
            ::close(ready[0]);
            GameRuntime runtime(At(dir.path()));
            if (!runtime.RunStartUp()) ::_exit(1);
            engine::Application::Scope scope(runtime.app());
            for (int n = 1;; ++n) {
                auto opened = CratesSystem::Instance()->BuyOpenSaveCrate(CrateType::Recycler);
                runtime.RunUntil([&] { return opened.IsCompleted(); });
                if (!opened.IsCompleted() || !opened.Result()) ::_exit(2);
                char one = 1;
                // One byte goes out after the third opening, and the loop carries on so that the
                // kill can land inside a later one.
                if (n == 3 && ::write(ready[1], &one, 1) != 1) ::_exit(1);
            }
        }
        ::close(ready[1]);
        char got = 0;
        // If the child ends early, its end of the pipe closes and read returns 0, which fails here
        // instead of waiting for ever.
        ASSERT_EQ(::read(ready[0], &got, 1), 1);  // three openings stored, more under way
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(1000 * (round + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

        GameRuntime runtime(At(dir.path()));
        ASSERT_TRUE(runtime.RunStartUp());
        engine::Application::Scope scope(runtime.app());
        auto* users = UserManager::Instance();
        const auto opened = users->Stats()->cratesStats->recyclerOpenCount;
        // The count carries over between rounds, so at least 3, 6 and then 9 openings must be
        // stored.
        EXPECT_GE(opened, 3 * (round + 1));
        // Five stored openings, for example, must leave 39800 bolts, since 39800 + 40 x 5 = 40000.
        EXPECT_EQ(users->BoltCount() + kPrice * opened, kBudget) << "a price without its crate, or a crate without its price";
    }
}

}  // namespace
}  // namespace Velkor
