#pragma once

#include "profile/stats/game_stats.h"

#include <array>
#include <string>
#include <vector>

namespace Velkor {

// The stats page's table: one line per counter, the profile's totals and then each mode's.
struct StatsLine {
    std::string label;
    std::array<std::string, 4> values;  // total, last man standing, team soccer, dodge ball
};

// The modes in the table's column order, after the totals.
inline constexpr std::array<GameMode, 3> kStatsModes{GameMode::LastManStanding, GameMode::TeamSoccer, GameMode::DodgeBall};

std::vector<StatsLine> StatsTable(const UserStats& stats);
// The line under the table: crates opened, upgrades, adverts watched.
std::string StatsFooter(const UserStats& stats);

// "57 %" of wins among matches played; "-" before the first match.
std::string WinShare(const GameBasicStatsBase& s);
// Milliseconds as "2h 05m", or "4m 10s" under an hour.
std::string PlayTimeText(std::int64_t milliseconds);

}  // namespace Velkor
