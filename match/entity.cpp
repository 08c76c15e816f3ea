#include "match/entity.h"

#include "match/game_manager.h"

namespace Velkor {
namespace {
int g_nextEntityId = 0;
}

Entity::Entity() : entityId(g_nextEntityId++) {}

void Entity::OnDestroy() {
    if (auto* match = GameManager::Instance()) match->RemoveEntity(this);
}

}  // namespace Velkor
