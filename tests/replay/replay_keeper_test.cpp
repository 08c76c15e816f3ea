// The data directory keeps the last matches' replays, newest first, within their count and size.
#include "scenes/replay/replay_keeper.h"

#include "engine/io/files.h"
#include "tests/support/test_app.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Velkor {
namespace {

using velkor::testing::TempDir;
namespace fs = std::filesystem;

// The minute sets the date, zero-padded so that text order is time order, and the result: odd is
// Win, even is Defeat. The padding goes into the first tick's id to make the file bigger.
Replay ReplayOf(int minute, const std::string& mode, std::size_t padding = 0) {
    Replay r;
    r.summary = {"0.1.0", mode, fmt::format("2027-01-03T01:{:02}:00.0000000Z", minute), minute % 2 ? "Win" : "Defeat", 0.0, false, {}};
    r.ticks.push_back({0, {1, 2}, {{"", {{"id", std::string(padding, 'x')}}}}});
    r.ticks.push_back({1500000, {1, 3}, {}});
    r.summary.lengthSeconds = 1.5;
    return r;
}

TEST(ReplayKeeper, TheOldestGoFirstPastTheCountAndOtherFilesStay) {
    TempDir dir;
    // At most 3 replays; 1 MiB is far more than these small ones take, so the count alone decides.
    ReplayKeeper keeper(dir.path(), {3, 1 << 20});
    fs::create_directories(keeper.dir());
    ASSERT_TRUE(engine::WriteFileAtomically(keeper.dir() / "notes.txt", "mine"));
    ASSERT_TRUE(engine::WriteFileAtomically(keeper.dir() / "broken.vreplay", "not one"));
    std::string why;
    // Kept out of date order to show that age goes by the match's date: with 1, 5 and 2 there, 4
    // pushes out 1 and 3 pushes out 2, leaving 5, 4, 3. Going by order of arrival would leave 2,
    // 4, 3.
    for (int minute : {1, 5, 2, 4, 3}) ASSERT_FALSE(keeper.Keep(ReplayOf(minute, "DodgeBall"), why).empty()) << why;
    const auto list = keeper.List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].summary.date, "2027-01-03T01:05:00.0000000Z");
    EXPECT_EQ(list[1].summary.date, "2027-01-03T01:04:00.0000000Z");
    EXPECT_EQ(list[2].summary.date, "2027-01-03T01:03:00.0000000Z");
    EXPECT_EQ(list[0].summary.mode, "DodgeBall");
    EXPECT_EQ(list[0].summary.result, "Win");
    EXPECT_DOUBLE_EQ(list[0].summary.lengthSeconds, 1.5);
    EXPECT_EQ(engine::ReadFile(keeper.dir() / "notes.txt").value_or(""), "mine");
    EXPECT_EQ(engine::ReadFile(keeper.dir() / "broken.vreplay").value_or(""), "not one");
}

TEST(ReplayKeeper, PastTheSizeTheOldestGoButTheMatchJustPlayedStays) {
    TempDir dir;
    ReplayKeeper keeper(dir.path(), {20, 25000});
    std::string why;
    // Each replay carries 10000 bytes of padding, so two fit in 25000 and three don't: 3 pushes
    // out 1, then 4 pushes out 2.
    for (int minute = 1; minute <= 4; ++minute) ASSERT_FALSE(keeper.Keep(ReplayOf(minute, "TeamSoccer", 10000), why).empty()) << why;
    auto list = keeper.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].summary.date, "2027-01-03T01:04:00.0000000Z");
    EXPECT_EQ(list[1].summary.date, "2027-01-03T01:03:00.0000000Z");
    // Bigger than the cap alone: kept, and every other goes.
    ASSERT_FALSE(keeper.Keep(ReplayOf(9, "TeamSoccer", 40000), why).empty()) << why;
    list = keeper.List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].summary.date, "2027-01-03T01:09:00.0000000Z");
}

TEST(ReplayKeeper, TwoMatchesEndingInTheSameMomentAreBothKept) {
    TempDir dir;
    ReplayKeeper keeper(dir.path());
    std::string why;
    const auto a = keeper.Keep(ReplayOf(1, "LastManStanding"), why);
    const auto b = keeper.Keep(ReplayOf(1, "LastManStanding"), why);
    // A failed Keep returns an empty path, which would differ as well, so the count below is
    // needed to show that both are there.
    EXPECT_NE(a, b);
    EXPECT_EQ(keeper.List().size(), 2u);
}

}  // namespace
}  // namespace Velkor
