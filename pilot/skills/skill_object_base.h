#pragma once

#include "arbiter/records/game_objects.h"
#include "engine/scene/component.h"
#include "rules/skills/skill_settings.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace Velkor {

class GameManager;
class Player;

// A skill's object in the arena (a charging laser, a flying EMP or bomb). It lives on an object that
// also carries the match's Entity, and the computer players ask it about its danger zone.
class SkillObjectBase : public engine::Component {
public:
    Skills::SkillId skillType = Skills::SkillId::Laser;
    std::shared_ptr<const Skills::SkillBaseSettings> settings;
    std::string owner;  // the caster's uid
    GameManager* gameManager = nullptr;
    Player* ownerPlayer = nullptr;

    explicit SkillObjectBase(Skills::SkillId type) : skillType(type) {}

    // Whether `point` is inside the object's danger zone widened by `range`.
    virtual bool IsInWarn(glm::vec3 point, float range) const = 0;

    void SetUp(const std::string& ownerUid);
    int entityId() const;
    // Announces the object's spawn (enable) or removal to the room.
    void Announce(bool enable, GameObjectType type, glm::vec3 start, glm::vec3 end) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Velkor
