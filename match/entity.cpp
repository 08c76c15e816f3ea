/*
 * Numbers each entity at construction, from the running match or else the application, and takes
 * it off the match's list on destruction.
 */
#include "match/entity.h"

#include "match/game_manager.h"

namespace Velkor {
namespace {
int NextEntityId() {
    if (auto* match = GameManager::Instance()) return match->TakeEntityId();
    return ApplicationEntityIds().Take();
}
}  // namespace

Entity::Entity() : entityId(NextEntityId()) {}

void Entity::OnDestroy() {
    if (auto* match = GameManager::Instance()) match->RemoveEntity(this);
}

}  // namespace Velkor
