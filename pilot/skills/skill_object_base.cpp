/*
 * Ties a skill object to its match, its caster and the room. Awake fetches the settings and the
 * game manager, and SetUp needs that manager to find the caster by uid. Announce then posts events
 * under the stored uid and the entity's id, so the order is Awake, SetUp, Announce.
 */
#include "pilot/skills/skill_object_base.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/records/game_events.h"
#include "engine/scene/game_object.h"
#include "match/entity.h"
#include "match/game_manager.h"
#include "rules/skills/skill_manager.h"

namespace Velkor {

void SkillObjectBase::Awake() {
    if (auto* skills = SkillManager::Instance()) settings = skills->Get(skillType);
    gameManager = GameManager::Instance();
}

void SkillObjectBase::OnDestroy() {
    // The manager is fetched anew instead of using the stored pointer, as it may already be gone
    // at teardown.
    if (auto* match = GameManager::Instance()) match->RemoveSkillObject(this);
}

void SkillObjectBase::SetUp(const std::string& ownerUid) {
    owner = ownerUid;
    ownerPlayer = gameManager ? gameManager->GetPlayer(ownerUid) : nullptr;
}

int SkillObjectBase::entityId() const {
    auto* entity = gameObject().GetComponent<Entity>();
    return entity ? entity->entityId : -1;
}

void SkillObjectBase::Announce(bool enable, GameObjectType type, glm::vec3 start, glm::vec3 end) const {
    GameEventEntity e(entityId());
    e.playerUid = owner;
    e.enable = enable;
    switch (type) {
        case GameObjectType::Laser: e.SetObject(GameObjectLaser{owner, start, end}); break;
        case GameObjectType::Emp: e.SetObject(GameObjectEmp{owner, start, end}); break;
        case GameObjectType::Bomb: e.SetObject(GameObjectBomb{owner, start, end}); break;
    }
    GameArbiter::PostToRoom(e);
}

}  // namespace Velkor
