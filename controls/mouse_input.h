#pragma once

#include "engine/math/plane.h"
#include "engine/scene/component.h"

namespace Velkor {

class GameManagerView;
class InputManager;

// On a desktop that steers with the mouse: the ship flies towards the cursor, and the primary
// button captures while held and shoots when let go.
class MouseInput : public engine::Component {
public:
    InputManager* inputManager = nullptr;
    GameManagerView* gameManager = nullptr;
    engine::Plane plane;
    bool wasDown = false;

    void Start() override;
    void Update() override;
};

}  // namespace Velkor
