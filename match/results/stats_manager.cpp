/*
 * Folds one finished match into the user's stored statistics and mirrors the new totals to
 * analytics. UpdateGameResult is the way in: it picks the mode's record, then feeds the same
 * result to that record, to the overall total and to the played character's record. The
 * AccumulateGameResult overloads do the adding, and WinWeight grades the result for the history.
 * Mode and total are sent on through UpdateUserProperty only after they have been updated, so
 * analytics sees this match included.
 */
#include "match/results/stats_manager.h"

#include "core/analytics/analytics.h"
#include "profile/user/user_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Velkor {

float StatsManager::WinWeight(const GameResult& result) {
    if (result.gameMode == GameMode::LastManStanding) {
        // Any of the top four places counts as a full win; an unknown place (-1) would read as
        // place 0 through integer division, so it counts only when the match was won.
        if (result.rank < 0) return result.win() ? 1.0f : 0.0f;
        // Places count from 0: ranks 0 to 3 divide to 0 and weigh 1, ranks 4 to 7 divide to 1 and
        // weigh 0, and the clamp keeps rank 8 and beyond from going negative.
        return std::clamp(1.0f - static_cast<float>(result.rank / 4), 0.0f, 1.0f);
    }
    return result.win() ? 1.0f : 0.0f;
}

void StatsManager::AccumulateGameResult(GameBasicStatsBase& stats, const GameResult& result) {
    // A result without detailed numbers still counts as a match played below.
    if (result.stats) {
        const auto& s = *result.stats;
        stats.killCount += s.kill;
        stats.deathCount += s.death;
        stats.assistCount += s.assist;
        stats.shootCount += s.shoot;
        stats.skillUsedCount += s.skillUsed;
    }
    stats.playCount += 1;
    // Scaled before the fraction is cut, so 90.25 is stored as 90250.
    stats.playTime += static_cast<std::int64_t>(static_cast<double>(result.playTime) * 1000.0);
    // A win or a defeat ends the opposite streak, and a draw ends both.
    switch (result.type) {
        case GameResultType::Win:
            stats.winCount += 1;
            stats.winningStreaks += 1;
            stats.losingStreaks = 0;
            break;
        case GameResultType::Defeated:
            stats.loseCount += 1;
            stats.losingStreaks += 1;
            stats.winningStreaks = 0;
            break;
        case GameResultType::Draw:
            stats.drawCount += 1;
            stats.winningStreaks = 0;
            stats.losingStreaks = 0;
            break;
    }
}

void StatsManager::AccumulateGameResult(GameBasicStats& stats, const GameResult& result) {
    // The cast picks the base overload; without it this function would call itself without end.
    AccumulateGameResult(static_cast<GameBasicStatsBase&>(stats), result);
    stats.PushResultHistory(result.type, result.rank, WinWeight(result));
}

void StatsManager::UpdateGameResult(const GameResult& result) {
    auto* users = UserManager::Instance();
    auto stats = users ? users->Stats() : nullptr;
    if (!stats) return;

    std::shared_ptr<GameBasicStats> modeStats;
    std::string prefix;
    switch (result.gameMode) {
        case GameMode::LastManStanding:
            modeStats = stats->lastManStandingStats;
            prefix = "faster_than_light";  // no underscore: the names were shipped this way
            break;
        case GameMode::DodgeBall:
            modeStats = stats->dodgeBallStats;
            prefix = "battle_royale_";
            break;
        case GameMode::TeamSoccer:
            modeStats = stats->teamSoccerStats;
            prefix = "tavri_ball_";
            // Goals are added here because the shared accumulation does not touch them.
            if (stats->teamSoccerStats && result.stats) stats->teamSoccerStats->goalCount += result.stats->goal;
            break;
        default:
            return;  // tutorial and test lab matches are not recorded
    }
    if (modeStats) {
        AccumulateGameResult(*modeStats, result);
        UpdateUserProperty(prefix, *modeStats);
    }

    if (!stats->totalGameStats) stats->totalGameStats = std::make_shared<GameBasicStats>();
    auto& total = *stats->totalGameStats;
    AccumulateGameResult(total, result);
    UpdateUserProperty("", total);
    // The total already includes this match, so the first logs funnel_play_1, the tenth
    // funnel_play_10 and the eleventh nothing.
    if (total.playCount <= 10) Analytics::LogFunnel(fmt::format("funnel_play_{0}", total.playCount));

    if (result.characterId != CharacterId::None) {
        // The reference is to the map's own slot, so a record made on first use is stored there.
        auto& character = stats->characterStats[result.characterId];
        if (!character) character = std::make_shared<CharacterStats>();
        AccumulateGameResult(*character, result);
    }
}

// Sends running totals, not this match's increments. The prefix is joined as it stands, so
// DodgeBall wins go out as "battle_royale_win".
void StatsManager::UpdateUserProperty(const std::string& prefix, const GameBasicStats& stats) {
    Analytics::SetUserProperty(prefix + "play_count", stats.playCount);
    Analytics::SetUserProperty(prefix + "win", stats.winCount);
    Analytics::SetUserProperty(prefix + "draw", stats.drawCount);
    Analytics::SetUserProperty(prefix + "lose", stats.loseCount);
    Analytics::SetUserProperty(prefix + "play_time", stats.playTime);
    Analytics::SetUserProperty(prefix + "kill", stats.killCount);
    Analytics::SetUserProperty(prefix + "death", stats.deathCount);
    Analytics::SetUserProperty(prefix + "assist", stats.assistCount);
    Analytics::SetUserProperty(prefix + "shoot", stats.shootCount);
    Analytics::SetUserProperty(prefix + "skill", stats.skillUsedCount);
}

}  // namespace Velkor
