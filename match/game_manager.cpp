#include "match/game_manager.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/records/game_events.h"
#include "engine/physics/collision.h"
#include "pilot/player/player.h"

namespace Velkor {

Player* GameManager::GetPlayer(const std::string& uid) const {
    for (Player* p : players)
        if (p && p->uid == uid) return p;
    return nullptr;
}

void GameManager::OnPlayerDie(Player* player, Player* attackPlayer) {
    deaths.emplace_back(player, attackPlayer);
    if (auto* arbiter = GameArbiter::Instance(); arbiter && arbiter->LastUpdatedGameRoomData()) {
        GameEventPlayerDie e;
        e.playerUid = player ? player->uid : std::string();
        e.attackPlayerUid = attackPlayer ? attackPlayer->uid : std::string();
        arbiter->AddGameEvent(e);
    }
}

void GameManager::OnPlayerShoot(Player* player) {
    if (auto* arbiter = GameArbiter::Instance(); arbiter && arbiter->LastUpdatedGameRoomData()) {
        GameEventPlayerShoot e;
        e.playerUid = player ? player->uid : std::string();
        arbiter->AddGameEvent(e);
    }
}

void GameManager::OnBallHitWall(const engine::Collision& collision) {
    if (auto* arbiter = GameArbiter::Instance(); arbiter && arbiter->LastUpdatedGameRoomData()) {
        GameEventHitWall e;
        e.position = collision.point;
        e.normal = collision.normal;
        arbiter->AddGameEvent(e);
    }
}

void GameManager::OnBallHitGoal(Goal* goal) { goalsEntered.push_back(goal); }

}  // namespace Velkor
