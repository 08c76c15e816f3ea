#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace Velkor {

class InputManager;

// A game controller, as bound (the D-pad, (A) and RB unless rebound): the left stick or the move
// buttons fly, the right stick aims a held ball and the skill, the capture button captures while
// held and shoots when let go, the skill button holds the skill and fires it when let go (the right
// stick pushed to its edge is the skill's farthest point).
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
