/*
 * Sorts contacts by the other object's tag: the ball's go to the match manager, a pilot's raise
 * that pilot's own counter.
 */
#include "match/arena/wall.h"

#include "engine/physics/collision.h"
#include "engine/scene/game_object.h"
#include "match/arena/game_layers.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"

namespace Velkor {

void Wall::OnEnable() {
    if (!gameManager) gameManager = GameManager::Instance();
}

void Wall::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject& other = collision.gameObject();
    if (other.CompareTag(GameTags::Ball)) {
        if (gameManager) gameManager->OnBallHitWall(collision);
    } else if (other.CompareTag(GameTags::Player) || other.CompareTag(GameTags::OtherPlayer)) {
        // The tagged body may sit below the pilot's object, so the search climbs the parents. Each
        // new contact adds 0.1.
        if (auto* pilot = other.GetComponentInParent<Player>()) pilot->wallHitWeight += 0.1f;
    }
}

}  // namespace Velkor
