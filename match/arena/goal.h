#pragma once

#include "core/math/box_volume.h"
#include "core/types/game_enums.h"
#include "engine/scene/component.h"

#include <string>

namespace engine {
class GameObject;
}

namespace Velkor {

class GameManager;

// A goal volume: the ball entering it is reported to the match, which decides what it is worth.
class Goal : public engine::Component {
public:
    GameManager* gameManager = nullptr;
    Team teamId = Team::None;  // whose goal this is
    engine::GameObject* goalNearPost = nullptr;
    engine::GameObject* goalFarPost = nullptr;
    std::string goalEffect;  // the effect the view plays on a goal
    BoxVolume boxColliderForTest;
    int goalEffectPlays = 0;

    const std::string& displayName() const;
    void OnGoal() { ++goalEffectPlays; }

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Velkor
