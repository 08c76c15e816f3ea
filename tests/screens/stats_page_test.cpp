// The stats page: the profile's totals and each mode's counters, opened from the main menu.
#include "profile/user/user_manager.h"
#include "screens/menu/main_menu_ui.h"
#include "screens/stats/stats_table.h"
#include "screens/stats/stats_ui.h"
#include "tests/screens/screens_fixture.h"

#include <gtest/gtest.h>

namespace Velkor {
namespace {

// Finds a table line by its label, so the checks below don't depend on the order of lines. A
// missing label is recorded as a failure and an empty static line is returned, so the caller's
// comparison still has something to read. A match is a reference into the table and is valid only
// as long as the table is.
const StatsLine& Line(const std::vector<StatsLine>& table, const std::string& label) {
    for (const auto& l : table)
        if (l.label == label) return l;
    static const StatsLine none;
    ADD_FAILURE() << "no line " << label;
    return none;
}

TEST(StatsTable, EveryModesCountersBesideTheTotals) {
    UserStats s;
    s.totalGameStats->playCount = 7;
    s.totalGameStats->winCount = 4;
    s.totalGameStats->killCount = 19;
    s.totalGameStats->playTime = 3'725'000;  // 1 h 2 min 5 s
    s.lastManStandingStats->playCount = 3;
    s.lastManStandingStats->winCount = 1;
    s.teamSoccerStats->playCount = 4;
    s.teamSoccerStats->winCount = 3;
    s.teamSoccerStats->goalCount = 6;
    s.dodgeBallStats->killCount = 2;
    s.cratesStats->totalOpenCount = 5;
    s.shipUpgradCount = 2;
    const auto table = StatsTable(s);
    using V = std::array<std::string, 4>;
    // The columns are the total, last man standing, team soccer and dodge ball, in that order.
    EXPECT_EQ(Line(table, "Matches").values, (V{"7", "3", "4", "0"}));
    EXPECT_EQ(Line(table, "Wins").values, (V{"4", "1", "3", "0"}));
    // Win rate is wins over matches in whole percent: 4 of 7 gives 57, 1 of 3 gives 33. With no
    // matches there is nothing to divide by, so a dash stands there.
    EXPECT_EQ(Line(table, "Win rate").values, (V{"57 %", "33 %", "75 %", "-"}));
    EXPECT_EQ(Line(table, "Kills").values, (V{"19", "0", "0", "2"}));
    // The total's 6 comes from the soccer record, the only one given goals here.
    EXPECT_EQ(Line(table, "Goals").values, (V{"6", "-", "6", "-"}));
    EXPECT_EQ(Line(table, "Time played").values[0], "1h 02m");
    EXPECT_EQ(Line(table, "Time played").values[1], "0m 00s");
    // 125,900 ms is 2 minutes and 5.9 seconds; the fraction is dropped, not rounded up.
    EXPECT_EQ(PlayTimeText(125'900), "2m 05s");
    const std::string footer = StatsFooter(s);
    EXPECT_NE(footer.find("Crates opened 5"), std::string::npos);
    EXPECT_NE(footer.find("Upgrades 2"), std::string::npos);
    // A profile missing a mode's record still lists it, as zeros.
    s.dodgeBallStats.reset();
    EXPECT_EQ(Line(StatsTable(s), "Matches").values[3], "0");
}

using StatsPage = velkor::testing::ScreensTest;

TEST_F(StatsPage, TheMainMenusButtonOpensItWithTheProfilesNumbers) {
    ASSERT_TRUE(StartIn("NewMainMenu"));
    UserManager::Instance()->Stats()->totalGameStats->playCount = 12;
    UserManager::Instance()->Stats()->lastManStandingStats->winCount = 5;
    auto* menu = Screen<NewMainMenuUI>("NewMainMenuUI");
    ASSERT_NE(menu, nullptr);
    Click(menu->statsButton);
    Run(2);
    auto* stats = StatsUI::Instance();
    ASSERT_TRUE(stats->showing());
    EXPECT_EQ(Line(stats->lines, "Matches").values[0], "12");
    EXPECT_EQ(Line(stats->lines, "Wins").values[1], "5");
    Back();
    Run(2);
    EXPECT_FALSE(stats->showing());
}

}  // namespace
}  // namespace Velkor
