#pragma once

#include "engine/scene/component.h"

namespace Velkor {

class GameManager;

// Reports the ball's contacts to the match, and counts pilots bumping into it.
class Wall : public engine::Component {
public:
    GameManager* gameManager = nullptr;  // found when first enabled

    void OnEnable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace Velkor
