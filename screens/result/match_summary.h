#pragma once

#include "arbiter/records/game_room_data.h"
#include "core/types/game_enums.h"

#include <string>
#include <vector>

namespace Velkor {

// One pilot's line in the result screen's table.
struct PilotResultLine {
    std::string uid;
    std::string displayName;
    CharacterId characterId = CharacterId::None;
    Team team = Team::None;
    int goals = 0, kills = 0, shots = 0, deaths = 0;
    bool user = false;
};

// What a finished match leaves to read: the final score and what each pilot did in it.
struct MatchSummary {
    bool teamMode = false;
    int blueScore = 0, redScore = 0;
    std::vector<PilotResultLine> pilots;  // seat order
    int best = -1;                        // index of the match's best player; -1: nobody did anything

    const PilotResultLine* bestPilot() const { return best >= 0 ? &pilots[static_cast<std::size_t>(best)] : nullptr; }
};

// The summary of a room's record. The best player has the most goals and kills together, then the
// fewest deaths, then the most shots; the earlier seat wins a tie. Somebody must have scored, shot
// down or shot something to be named.
MatchSummary SummariseMatch(const GameRoomData& room, const std::string& userUid, bool teamMode, int blueScore, int redScore);

}  // namespace Velkor
