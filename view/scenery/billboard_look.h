#pragma once

#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

namespace Velkor {

// Turns its object to face the main camera every frame.
class BillboardLook : public engine::Component {
public:
    engine::GameObject* camera = nullptr;
    void LateUpdate() override;
};

}  // namespace Velkor
