#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace Velkor {

// Trauma-based shake: trauma decays by one a second; the offsets it gives are smooth noise scaled
// by trauma to the power `TraumaExponent`. The follow camera adds the offsets to its pose.
class CameraShaker : public engine::Component {
public:
    float TraumaExponent = 1.0f;
    glm::vec3 MaximumAngularShake{5.0f};
    glm::vec3 MaximumTranslationShake{0.75f};

    void SetStress(float stress) { _trauma = glm::clamp(stress, 0.0f, 1.0f); }
    void InduceStress(float stress) { _trauma = glm::clamp(_trauma + stress, 0.0f, 1.0f); }
    float trauma() const { return _trauma; }
    glm::vec3 lastPosition() const { return _lastPosition; }
    glm::vec3 lastRotation() const { return _lastRotation; }

    void Update() override;
    // One frame at game time `t` seconds lasting `deltaTime`.
    void Step(float t, float deltaTime);

private:
    float _trauma = 0.0f;
    glm::vec3 _lastPosition{0.0f}, _lastRotation{0.0f};
};

}  // namespace Velkor
