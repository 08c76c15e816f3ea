/*
 * Passes the ball's entry into the trigger volume on to the match manager, and ignores whatever
 * does not carry the ball's tag.
 */
#include "match/arena/goal.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "match/arena/game_layers.h"
#include "match/game_manager.h"

namespace Velkor {

const std::string& Goal::displayName() const { return gameObject().name(); }

void Goal::OnEnable() {
    // A manager assigned beforehand is kept.
    if (!gameManager) gameManager = GameManager::Instance();
}

void Goal::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(GameTags::Ball) && gameManager) gameManager->OnBallHitGoal(this);
}

}  // namespace Velkor
