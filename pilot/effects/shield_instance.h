#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine {
class SphereCollider;
}

namespace Velkor {

class GameManager;
class Player;

namespace PlayerEffect {

// The bubble of a shielded pilot: a free ball that enters it leaves along the mirrored direction as
// the shielded pilot's own shot.
class ShieldInstance : public engine::Component {
public:
    engine::SphereCollider* sphereCollider = nullptr;
    GameManager* gameManager = nullptr;
    std::string owner;
    Player* ownedPlayer = nullptr;

    void SetUp(const std::string& ownerUid) { owner = ownerUid; }
    void OnBallEnter(engine::Collider& other);
    // The direction a ball at `ballPosition` moving at `velocity` leaves the bubble; none when zero.
    std::optional<glm::vec2> DeflectedDirection(glm::vec3 ballPosition, glm::vec3 velocity) const;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override { OnBallEnter(other); }
};

}  // namespace PlayerEffect
}  // namespace Velkor
