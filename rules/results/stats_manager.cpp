/*
 * Folds a finished match into the user's lifetime records and mirrors the new totals to analytics.
 * UpdateGameResult picks a record by the played mode, then runs the same accumulation over that
 * record, the total and the character's record. The counters are handled on GameBasicStatsBase;
 * the GameBasicStats overload adds a history entry weighted by WinWeight. The records belong to
 * the profile and are changed in place, and UpdateGameResult starts no save itself, so the caller
 * has to save afterwards.
 */
#include "rules/results/stats_manager.h"

#include "core/analytics/analytics.h"
#include "core/util/saturating_add.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Velkor {

// Without a mode manager or a setting the seat count is 0, so the weight falls back to plain win
// or not.
float StatsManager::WinWeight(const GameResult& result) {
    const GameMode mode = result.PlayedMode();
    auto* modes = GameModeManager::Instance();
    auto setting = modes ? modes->GetModeSetting(mode) : nullptr;
    return WinWeight(result, mode, setting ? setting->PlayerCount() : 0);
}

// With 4 seats, rank 1 weighs 1 - 1/3, about 0.67, and rank 3 weighs 0; a rank past the last seat
// would go negative and is clamped to 0. Fewer than 2 seats is excluded because the divisor is
// seats - 1.
float StatsManager::WinWeight(const GameResult& result, GameMode mode, int seats) {
    // Graded by placing: the winner (rank 0) weighs 1, the first one out (rank seats - 1) 0. An
    // unknown place, or a mode of fewer than two seats, only tells a win from the rest.
    if (mode == GameMode::LastManStanding && result.rank >= 0 && seats >= 2)
        return std::clamp(1.0f - static_cast<float>(result.rank) / static_cast<float>(seats - 1), 0.0f, 1.0f);
    return result.win() ? 1.0f : 0.0f;
}

// A result without stats still counts as a match played; just the five combat counters are left
// alone.
void StatsManager::AccumulateGameResult(GameBasicStatsBase& stats, const GameResult& result) {
    if (result.stats) {
        const auto& s = *result.stats;
        SaturatingAddTo(stats.killCount, std::int64_t{s.kill});
        SaturatingAddTo(stats.deathCount, std::int64_t{s.death});
        SaturatingAddTo(stats.assistCount, std::int64_t{s.assist});
        SaturatingAddTo(stats.shootCount, std::int64_t{s.shoot});
        SaturatingAddTo(stats.skillUsedCount, std::int64_t{s.skillUsed});
    }
    // Lifetime counters stop at their limit rather than wrap.
    constexpr std::int64_t one = 1;
    SaturatingAddTo(stats.playCount, one);
    // Stored in thousandths: a playTime of 90.5 adds 90500.
    SaturatingAddTo(stats.playTime, static_cast<std::int64_t>(static_cast<double>(result.playTime) * 1000.0));
    switch (result.type) {
        case GameResultType::Win:
            SaturatingAddTo(stats.winCount, one);
            SaturatingAddTo(stats.winningStreaks, one);
            stats.losingStreaks = 0;
            break;
        case GameResultType::Defeated:
            SaturatingAddTo(stats.loseCount, one);
            SaturatingAddTo(stats.losingStreaks, one);
            stats.winningStreaks = 0;
            break;
        case GameResultType::Draw:
            SaturatingAddTo(stats.drawCount, one);
            stats.winningStreaks = 0;
            stats.losingStreaks = 0;
            break;
    }
}

void StatsManager::AccumulateGameResult(GameBasicStats& stats, const GameResult& result) {
    // The cast selects the base overload; without it this call would pick itself again and never
    // end.
    AccumulateGameResult(static_cast<GameBasicStatsBase&>(stats), result);
    stats.PushResultHistory(result.type, result.rank, WinWeight(result));
}

void StatsManager::UpdateGameResult(const GameResult& result) {
    auto* users = UserManager::Instance();
    auto stats = users ? users->Stats() : nullptr;
    if (!stats) return;

    std::shared_ptr<GameBasicStats> modeStats;
    std::string prefix;
    switch (result.PlayedMode()) {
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
            if (stats->teamSoccerStats && result.stats) SaturatingAddTo(stats->teamSoccerStats->goalCount, std::int64_t{result.stats->goal});
            break;
        // Returning here also keeps the match out of the total and the character's record.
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
    // playCount already includes this match, so the first one logs funnel_play_1 and the eleventh
    // logs nothing.
    if (total.playCount <= 10) Analytics::LogFunnel(fmt::format("funnel_play_{0}", total.playCount));

    if (result.characterId != CharacterId::None) {
        auto& character = stats->characterStats[result.characterId];
        if (!character) character = std::make_shared<CharacterStats>();
        AccumulateGameResult(*character, result);
    }
}

// Sends the lifetime values, not this match's increments. The prefix is joined on as it is:
// "battle_royale_" gives "battle_royale_win", "faster_than_light" gives "faster_than_lightwin",
// and the total goes out with no prefix.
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
