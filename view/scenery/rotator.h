#pragma once

#include "engine/scene/component.h"
#include "engine/time/time.h"

#include <glm/glm.hpp>

namespace Velkor {

// Spins its object at a constant rate (degrees per second), in the late or the ordinary update.
class Rotator : public engine::Component {
public:
    glm::vec3 speed{0.0f, 1.0f, 0.0f};
    bool lateUpdate = true;

    void Update() override {
        if (!lateUpdate) Spin();
    }
    void LateUpdate() override {
        if (lateUpdate) Spin();
    }

private:
    void Spin() { transform().SetLocalEulerAngles(transform().localEulerAngles() + speed * engine::time().deltaTime); }
};

}  // namespace Velkor
