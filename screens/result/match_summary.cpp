/*
 * Turns a room's record into the result table: each occupied seat becomes one line, copied in seat
 * order, and a second pass over those lines picks the best player. A seat without stats keeps
 * zeros, so it is listed but can't be best.
 */
#include "screens/result/match_summary.h"

#include <tuple>

namespace Velkor {

MatchSummary SummariseMatch(const GameRoomData& room, const std::string& userUid, bool teamMode, int blueScore, int redScore) {
    MatchSummary out;
    out.teamMode = teamMode;
    out.blueScore = blueScore;
    out.redScore = redScore;
    for (const auto& seat : room.players) {
        if (!seat) continue;
        PilotResultLine line;
        line.uid = seat->uid;
        line.displayName = seat->displayName;
        line.characterId = seat->characterId;
        line.team = seat->team;
        line.user = !userUid.empty() && seat->uid == userUid;
        if (const auto& stats = seat->dynamic ? seat->dynamic->stats : nullptr) {
            line.goals = stats->goal;
            line.kills = stats->kill;
            line.shots = stats->shoot;
            line.deaths = stats->death;
        }
        out.pilots.push_back(std::move(line));
    }
    // Deaths are negated so that fewer compare higher: (4, -1, 9) beats (4, -2, 20). The strict
    // comparison below leaves a tie with the earlier seat.
    auto merit = [](const PilotResultLine& p) { return std::make_tuple(p.goals + p.kills, -p.deaths, p.shots); };
    for (std::size_t i = 0; i < out.pilots.size(); ++i) {
        const auto& p = out.pilots[i];
        if (p.goals + p.kills + p.shots == 0) continue;
        if (out.best < 0 || merit(p) > merit(out.pilots[static_cast<std::size_t>(out.best)])) out.best = static_cast<int>(i);
    }
    return out;
}

}  // namespace Velkor
