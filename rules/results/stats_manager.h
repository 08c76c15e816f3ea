#pragma once

#include "profile/stats/game_stats.h"
#include "rules/results/game_result.h"

#include <string>

namespace Velkor {

// Lifetime statistics of the user's matches.
class StatsManager {
public:
    // Adds one match to the mode's record, the total and the character's record; pushes the user
    // properties and the first ten "funnel_play_" steps. Modes without statistics are not recorded.
    static void UpdateGameResult(const GameResult& result);
    static void UpdateUserProperty(const std::string& prefix, const GameBasicStats& stats);

    // Counters and streaks of one result.
    static void AccumulateGameResult(GameBasicStatsBase& stats, const GameResult& result);
    // The same plus the recent-history entry the difficulty control reads.
    static void AccumulateGameResult(GameBasicStats& stats, const GameResult& result);
    // Weight of a result in the recent history, for the seat count of the mode it was played in.
    static float WinWeight(const GameResult& result);
    static float WinWeight(const GameResult& result, GameMode mode, int seats);
};

}  // namespace Velkor
