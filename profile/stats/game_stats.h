#pragma once

#include "core/json/json_form.h"
#include "core/types/game_enums.h"
#include "core/types/game_result_type.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Velkor {

struct GameResultHistory {
    GameResultType gameResult = GameResultType::Draw;
    int rank = 0;
    float winWeight = 0.5f;
};
VELKOR_RECORD(GameResultHistory, gameResult, rank, winWeight)

// Lifetime counters of one kind of match. Times in milliseconds.
struct GameBasicStatsBase {
    std::int64_t playCount = 0;
    std::int64_t winCount = 0;
    std::int64_t drawCount = 0;
    std::int64_t loseCount = 0;
    std::int64_t playTime = 0;
    std::int64_t killCount = 0;
    std::int64_t deathCount = 0;
    std::int64_t assistCount = 0;
    std::int64_t shootCount = 0;
    std::int64_t skillUsedCount = 0;
    std::int64_t winningStreaks = 0;
    std::int64_t losingStreaks = 0;
};
VELKOR_RECORD(GameBasicStatsBase, playCount, winCount, drawCount, loseCount, playTime, killCount, deathCount,
              assistCount, shootCount, skillUsedCount, winningStreaks, losingStreaks)

struct GameBasicStats : GameBasicStatsBase {
    static constexpr int MaxRecentResultHistoryCount = 10;

    // Oldest first. A new player starts with three draws and two defeats, so the difficulty
    // control sees a win rate of 0.3 before the first match.
    std::vector<std::shared_ptr<GameResultHistory>> recentResultHistory;
    float recentWinRate = 0.3f;

    GameBasicStats();

    // Appends a result, drops the oldest entries beyond the maximum and refreshes recentWinRate.
    void PushResultHistory(GameResultType result, int rank, float winWeight);
    // Drops the oldest entries beyond MaxRecentResultHistoryCount; the win rate is left as it is.
    void TrimResultHistory();
};
VELKOR_RECORD_DERIVED(GameBasicStats, GameBasicStatsBase, recentResultHistory, recentWinRate)

struct TeamSoccerStats : GameBasicStats {
    std::int64_t goalCount = 0;
};
VELKOR_RECORD_DERIVED(TeamSoccerStats, GameBasicStats, goalCount)

struct CharacterStats : GameBasicStatsBase {};
VELKOR_RECORD_DERIVED(CharacterStats, GameBasicStatsBase)

struct CratesStats {
    std::int64_t totalOpenCount = 0;
    std::int64_t recyclerOpenCount = 0;
    std::int64_t starOpenCount = 0;
    std::int64_t tavriOpenCount = 0;
};
VELKOR_RECORD(CratesStats, totalOpenCount, recyclerOpenCount, starOpenCount, tavriOpenCount)

struct UserStats {
    std::shared_ptr<GameBasicStats> totalGameStats = std::make_shared<GameBasicStats>();
    std::shared_ptr<TeamSoccerStats> teamSoccerStats = std::make_shared<TeamSoccerStats>();
    std::shared_ptr<GameBasicStats> lastManStandingStats = std::make_shared<GameBasicStats>();
    std::shared_ptr<GameBasicStats> dodgeBallStats = std::make_shared<GameBasicStats>();
    std::int64_t adsWatchedCount = 0;
    std::shared_ptr<CratesStats> cratesStats = std::make_shared<CratesStats>();
    std::int64_t shipUpgradCount = 0;
    std::map<CharacterId, std::shared_ptr<CharacterStats>> characterStats;

    // The record of a mode with statistics; none (and an error line) for any other mode.
    std::shared_ptr<GameBasicStats> GetStatsByGameMode(GameMode mode) const;
};
VELKOR_RECORD(UserStats, totalGameStats, teamSoccerStats, lastManStandingStats, dodgeBallStats, adsWatchedCount,
              cratesStats, shipUpgradCount, characterStats)

}  // namespace Velkor
