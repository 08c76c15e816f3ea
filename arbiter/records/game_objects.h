#pragma once

#include "arbiter/records/record_enums.h"
#include "core/json/json_form.h"

#include <glm/vec3.hpp>

#include <string>

// Skill objects as carried by an Entity event. For a laser `start` and `end` are the beam's
// ends; for an emp or a bomb, where it leaves and where it lands.
namespace Velkor {

struct GameObjectLaser {
    static constexpr GameObjectType kObjectType = GameObjectType::Laser;
    std::string owner;  // uid of the pilot that used the skill
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
};
VELKOR_RECORD(GameObjectLaser, owner, start, end)

struct GameObjectEmp {
    static constexpr GameObjectType kObjectType = GameObjectType::Emp;
    std::string owner;
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
};
VELKOR_RECORD(GameObjectEmp, owner, start, end)

struct GameObjectBomb {
    static constexpr GameObjectType kObjectType = GameObjectType::Bomb;
    std::string owner;
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
};
VELKOR_RECORD(GameObjectBomb, owner, start, end)

template <class O>
concept GameObjectRecord = requires {
    { O::kObjectType } -> std::convertible_to<GameObjectType>;
};

}  // namespace Velkor
