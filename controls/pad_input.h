#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace Velkor {

class InputManager;

// A game controller: the left stick flies, the right stick aims a held ball and the skill, the
// south button captures while held and shoots when let go, the right shoulder holds the skill
// and fires it when let go (the right stick pushed to its edge is the skill's farthest point).
class PadInput : public engine::Component {
public:
    InputManager* inputManager = nullptr;

    void Update() override;

private:
    bool moving_ = false;
    bool captureDown_ = false;
    bool skillDown_ = false;
};

}  // namespace Velkor
