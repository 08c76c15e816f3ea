/*
 * Turns a match's room, result and reward into named analytics events with a flat map of values.
 * Both reports first drop the modes that are not reported, then start from the same common keys
 * out of the user's stats and add numbered keys per seat, this person's seat coming first. The end
 * report sends its full event and then narrower ones built from the same outcome. Nothing is kept
 * between calls: mode settings and user are looked up through their singletons each time, with
 * fallbacks when one is missing.
 */
#include "view/match/match_analytics.h"

#include "core/analytics/analytics.h"
#include "core/util/string_extensions.h"
#include "engine/util/enum_names.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <vector>

namespace Velkor {
namespace {

using Parameters = std::map<std::string, AnalyticsValue>;

bool Reported(GameMode mode) { return mode != GameMode::Tutorial && mode != GameMode::TestLab; }

// The display name wins over the enum name, so changing a mode's display name also changes its
// event names: "Dodge Ball" gives "dodge_ball".
std::string KeyOf(GameMode mode) {
    auto* modes = GameModeManager::Instance();
    auto settings = modes ? modes->GetModeSetting(mode) : nullptr;
    return ModeKey(settings ? settings->displayName : engine::EnumToString(mode));
}

std::int64_t ModePlayCount(const UserStats& stats, GameMode mode) {
    auto s = stats.GetStatsByGameMode(mode);
    return s ? s->playCount : 0;
}

// The keys every report starts with.
Parameters Common(GameMode mode, const std::string& userUid) {
    Parameters p;
    auto* users = UserManager::Instance();
    auto stats = users ? users->Stats() : nullptr;
    const std::int64_t total = stats && stats->totalGameStats ? stats->totalGameStats->playCount : 0;
    // The total is read at the moment of the call, so a start and an end report share an id only
    // while the stored count stays the same. User "u1" with 12 plays gives "u1_12".
    p["id"] = fmt::format("{0}_{1}", userUid, total);
    p["total_play_count"] = total;
    p["total_mode_play_count"] = stats ? ModePlayCount(*stats, mode) : std::int64_t{0};
    return p;
}

// The room's seats with the person's first, the others in room order.
std::vector<std::shared_ptr<PlayerData>> Units(const GameRoomData& room, const std::string& userUid) {
    std::vector<std::shared_ptr<PlayerData>> units;
    // Two passes keep the room order among the others. Null seats are skipped, so the numbering
    // has no gaps; when the person has no seat here, unit 1 is simply the room's first seat.
    for (const auto& p : room.players)
        if (p && p->uid == userUid) units.push_back(p);
    for (const auto& p : room.players)
        if (p && p->uid != userUid) units.push_back(p);
    return units;
}

std::string Unit(std::size_t n, const char* suffix) { return fmt::format("unit_{0}_{1}", n, suffix); }

}  // namespace

std::string ModeKey(const std::string& displayName) {
    std::string key = ToLowerAscii(displayName);
    std::replace(key.begin(), key.end(), ' ', '_');
    return key;
}

void LogMatchStart(const GameRoomData& room, GameMode mode, const std::string& userUid) {
    if (!Reported(mode)) return;
    Parameters p = Common(mode, userUid);
    const auto units = Units(room, userUid);
    for (std::size_t i = 0; i < units.size(); ++i) {
        p[Unit(i + 1, "pilot")] = engine::EnumToString(units[i]->characterId);
        p[Unit(i + 1, "rank")] = units[i]->characterRank;
    }
    Analytics::LogEvent("event_play_" + KeyOf(mode) + "_start", p);
}

void LogMatchEnd(const GameRoomData& room, GameMode mode, const std::string& userUid, const GameResult& result,
                 const GameRewardResult& reward, int teamBlueScore, int teamRedScore) {
    if (!Reported(mode)) return;
    const std::string key = KeyOf(mode);
    const std::string outcome = ToLowerAscii(engine::EnumToString(result.type));
    Parameters p = Common(mode, userUid);
    p["result"] = outcome;
    const auto units = Units(room, userUid);
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A seat without a dynamic record or stats reports the values of a fresh
        // PlayerInGameStats, so each unit still carries all its keys.
        const auto& d = units[i]->dynamic;
        const PlayerInGameStats none;
        const PlayerInGameStats& s = d && d->stats ? *d->stats : none;
        p[Unit(i + 1, "kill_count")] = s.kill;
        p[Unit(i + 1, "death_count")] = s.death;
        p[Unit(i + 1, "goal_count")] = s.goal;
        p[Unit(i + 1, "skill_count")] = s.skillUsed;
        p[Unit(i + 1, "shoot_count")] = s.shoot;
    }
    auto* modes = GameModeManager::Instance();
    auto settings = modes ? modes->GetModeSetting(mode) : nullptr;
    // Missing settings count as no team mode, and the scores are then left out.
    if (settings && settings->teamMode) {
        p["blue_team_score"] = teamBlueScore;
        p["red_team_score"] = teamRedScore;
    }
    p["rank"] = std::to_string(result.rank);
    p["earn_parts"] = reward.killBolt;
    p["earn_pilot_trophy"] = reward.trophy;
    p["earn_star"] = reward.star;
    // Seconds become whole milliseconds, the fraction cut off: 12.5 is sent as 12500.
    p["total_play_time"] = static_cast<std::int64_t>(result.playTime * 1000.0f);

    Analytics::LogEvent("event_play_" + key + "_end", p);
    Analytics::LogEvent("event_play_" + key + "_" + outcome);
    auto* users = UserManager::Instance();
    const CharacterId character = users ? users->SelectedCharacterId() : result.characterId;
    Analytics::LogEvent(fmt::format("event_{0}_{1}", engine::EnumToString(character), outcome));
    auto stats = users ? users->Stats() : nullptr;
    const std::int64_t modePlays = stats ? ModePlayCount(*stats, mode) : 0;
    // Counts 0 to 4 get an extra event with the number in its name, such as "_end_3", carrying the
    // same values as the full end report. Missing stats count as 0 and so send it too.
    if (modePlays <= 4) Analytics::LogEvent(fmt::format("event_play_{0}_end_{1}", key, modePlays), p);
    if (reward.rankUpBolt > 0) {
        auto current = users ? users->CurrentCharacter() : nullptr;
        Parameters r;
        r["game_mode"] = ToLowerAscii(engine::EnumToString(mode));
        r["pilot"] = ToLowerAscii(engine::EnumToString(current ? current->id : character));
        r["rank"] = current ? current->rank : 0;
        Analytics::LogEvent("event_rank_up", r);
    }
}

}  // namespace Velkor
