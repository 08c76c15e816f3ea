/*
 * Ends a free-for-all that only computer pilots are still flying: one function detects that
 * situation, the other picks a leader and knocks out everyone else.
 */
#include "match/state/fight_out.h"

#include "arbiter/records/player_data.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"

namespace Velkor {

bool FightingOut(const GameManager& game) {
    int flying = 0;
    for (const Player* p : game.players) {
        if (p->playerState() == PlayerState::Die) continue;
        if (!PlayerData::IsComputerUid(p->uid)) return false;
        ++flying;
    }
    return flying > 1;
}

void DecideFightOut(GameManager& game) {
    Player* best = nullptr;
    std::vector<Player*> out;
    for (Player* p : game.players) {
        if (p->playerState() == PlayerState::Die) continue;
        if (!best || p->stats->kill > best->stats->kill) best = p;
    }
    for (Player* p : game.players)
        if (p != best && p->playerState() != PlayerState::Die) out.push_back(p);
    // The leader and the losers are fixed before the first knock-out, because OnPlayerDie notifies
    // the match and may change its state during this loop.
    for (Player* p : out) {
        // Out whatever shields it: the clock decided, not a shot.
        p->SetPlayerState(PlayerState::Die);
        p->stats->death += 1;
        game.OnPlayerDie(p, nullptr);
    }
}

}  // namespace Velkor
