/*
 * Keeps a short history of recent results and the win rate derived from it, and picks the
 * statistics record that belongs to a game mode. A push appends at the back, trims from the front
 * and then averages what is left, so the rate afterwards describes exactly the stored entries.
 */
#include "profile/stats/game_stats.h"

#include "engine/log/log.h"

#include <cstddef>

namespace Velkor {

GameBasicStats::GameBasicStats() {
    // The seeds average (3 × 0.5 + 2 × 0) / 5 = 0.3, which matches the initial recentWinRate;
    // change both together.
    for (int i = 0; i < 3; ++i)
        recentResultHistory.push_back(std::make_shared<GameResultHistory>(GameResultHistory{GameResultType::Draw, 0, 0.5f}));
    for (int i = 0; i < 2; ++i)
        recentResultHistory.push_back(std::make_shared<GameResultHistory>(GameResultHistory{GameResultType::Defeated, 0, 0.0f}));
}

void GameBasicStats::PushResultHistory(GameResultType result, int rank, float winWeight) {
    recentResultHistory.push_back(std::make_shared<GameResultHistory>(GameResultHistory{result, rank, winWeight}));
    TrimResultHistory();
    float sum = 0.0f;
    for (const auto& entry : recentResultHistory)
        if (entry) sum += entry->winWeight;
    // An empty entry adds nothing to the sum but still counts in the divisor. The size is at least
    // 1 here because a result was just appended.
    recentWinRate = sum / static_cast<float>(recentResultHistory.size());
}

void GameBasicStats::TrimResultHistory() {
    const auto keep = static_cast<std::size_t>(MaxRecentResultHistoryCount);
    if (recentResultHistory.size() > keep)
        recentResultHistory.erase(recentResultHistory.begin(),
                                  recentResultHistory.end() - static_cast<std::ptrdiff_t>(keep));
}

std::shared_ptr<GameBasicStats> UserStats::GetStatsByGameMode(GameMode mode) const {
    switch (mode) {
        case GameMode::LastManStanding: return lastManStandingStats;
        case GameMode::TeamSoccer: return teamSoccerStats;
        case GameMode::DodgeBall: return dodgeBallStats;
        default:
            engine::Log::Error("Can't find stats by gameMode{0}", engine::EnumToString(mode));
            return nullptr;
    }
}

}  // namespace Velkor
