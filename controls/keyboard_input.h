#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <cstddef>

namespace Velkor {

class GameManagerView;
class InputManager;

// The keyboard beside the mouse or the sticks, as bound (WASD, Space and E unless rebound): the
// move keys or the arrows fly, the capture key captures while held and shoots when let go (the shot
// leaning toward the enemy or target nearest the heading), the skill key or the right mouse button
// aims the skill at the cursor while held and fires it when let go.
class KeyboardInput : public engine::Component {
public:
    InputManager* inputManager = nullptr;
    GameManagerView* gameManager = nullptr;
    // The cursor this far from the ship or farther aims a skill like a stick pushed to its edge;
    // an area skill uses its own farthest distance instead, so the cursor reaches it.
    float aimReach = 20.0f;

    void Start() override;
    void Update() override;

    // The skill's stick-like offset for the cursor at `cursor` on the arena, `from` the pilot.
    glm::vec2 SkillOffset(glm::vec3 from, glm::vec3 cursor) const;

private:
    bool moving_ = false;
    bool captureDown_ = false;
    bool skillDown_ = false;
    bool skillAimed_ = false;  // the cursor moved during this skill press
    glm::vec2 pressCursor_{0.0f};
};

}  // namespace Velkor
