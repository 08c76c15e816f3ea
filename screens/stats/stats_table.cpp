/*
 * Turns a UserStats into the text of the stats page. StatsTable sets four blocks of counters side
 * by side and runs one formatter per line across them; StatsFooter makes the line beneath. A
 * missing block is replaced by a default one, so an empty profile still gives a full table.
 */
#include "screens/stats/stats_table.h"

#include <fmt/format.h>

#include <functional>

namespace Velkor {

std::string WinShare(const GameBasicStatsBase& s) {
    if (s.playCount <= 0) return "-";
    // Adding half of playCount rounds to the nearest whole: 2 wins in 3 matches give (200 + 1) / 3
    // = 67, where plain division gives 66.
    return fmt::format("{0} %", (s.winCount * 100 + s.playCount / 2) / s.playCount);
}

std::string PlayTimeText(std::int64_t milliseconds) {
    // Negative times count as 0. 7500000 ms is 7500 s: 2 hours and 125 % 60 = 5 minutes, so "2h
    // 05m".
    const std::int64_t seconds = std::max<std::int64_t>(0, milliseconds) / 1000;
    if (seconds >= 3600) return fmt::format("{0}h {1:02}m", seconds / 3600, seconds / 60 % 60);
    return fmt::format("{0}m {1:02}s", seconds / 60, seconds % 60);
}

std::vector<StatsLine> StatsTable(const UserStats& stats) {
    static const GameBasicStats none;
    const GameBasicStatsBase* columns[4] = {stats.totalGameStats.get(), stats.lastManStandingStats.get(), stats.teamSoccerStats.get(),
                                            stats.dodgeBallStats.get()};
    for (auto*& c : columns)
        if (!c) c = &none;
    auto line = [&](const char* label, const std::function<std::string(const GameBasicStatsBase&)>& value) {
        StatsLine out{label, {}};
        for (std::size_t i = 0; i < 4; ++i) out.values[i] = value(*columns[i]);
        return out;
    };
    auto count = [](std::int64_t GameBasicStatsBase::*field) {
        return [field](const GameBasicStatsBase& s) { return std::to_string(s.*field); };
    };
    std::vector<StatsLine> table{
        line("Matches", count(&GameBasicStatsBase::playCount)),
        line("Wins", count(&GameBasicStatsBase::winCount)),
        line("Draws", count(&GameBasicStatsBase::drawCount)),
        line("Defeats", count(&GameBasicStatsBase::loseCount)),
        line("Win rate", WinShare),
        line("Kills", count(&GameBasicStatsBase::killCount)),
        line("Deaths", count(&GameBasicStatsBase::deathCount)),
        line("Shots", count(&GameBasicStatsBase::shootCount)),
        line("Skills used", count(&GameBasicStatsBase::skillUsedCount)),
        line("Time played", [](const GameBasicStatsBase& s) { return PlayTimeText(s.playTime); }),
    };
    // Goals are counted in soccer only; the other columns have none to show.
    StatsLine goals{"Goals", {"-", "-", "-", "-"}};
    // Without soccer stats the totals column keeps its dash too, since its figure is the soccer
    // one.
    if (stats.teamSoccerStats) goals.values[0] = goals.values[2] = std::to_string(stats.teamSoccerStats->goalCount);
    // Index 8 puts Goals between Shots and Skills used; adding or removing a line before that
    // point means changing it.
    table.insert(table.begin() + 8, goals);
    return table;
}

std::string StatsFooter(const UserStats& stats) {
    const std::int64_t crates = stats.cratesStats ? stats.cratesStats->totalOpenCount : 0;
    return fmt::format("Crates opened {0}   \u00b7   Upgrades {1}   \u00b7   Adverts watched {2}", crates, stats.shipUpgradCount,
                       stats.adsWatchedCount);
}

}  // namespace Velkor
