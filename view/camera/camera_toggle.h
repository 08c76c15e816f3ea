#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace Velkor {

class CameraFollow;
class CameraShaker;

// Switches between the follow camera and a fixed overview (which shakes as the follow camera does);
// the choice is the player's setting.
class CameraToggle : public engine::Component {
public:
    CameraFollow* cameraFollow = nullptr;
    CameraShaker* cameraShaker = nullptr;  // its offsets are added to the overview too
    glm::vec3 initialPosition{0.0f};
    glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float flightSeconds = 1.0f;
    // Stores the choice (the profile's dynamic-camera setting); the view layer cannot reach it.
    std::function<void(bool dynamicCamera)> storeSetting;

    void Awake() override;
    void Update() override;
    void On();
    void Off();
    void SetToggle(bool on) { on ? On() : Off(); }
    bool flying() const { return flightLeft_ > 0.0f; }

private:
    glm::vec3 fromPosition_{0.0f};
    glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float flightLeft_ = 0.0f;
};

}  // namespace Velkor
