#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {
class GameObject;
struct ParticleSettings;
}  // namespace engine

namespace Velkor {

// Takes its object away once `seconds` of game time have passed: one-shot effects clean up.
class TimedDestroy : public engine::Component {
public:
    float seconds = 1.0f;
    void Update() override;
};

// A one-shot particle effect at world `position` under `parent`, gone by itself once its last particle
// has faded. The effect's randomness is its own `seed`, never the match's.
engine::GameObject* SpawnParticles(engine::GameObject* parent, const char* name, glm::vec3 position, const engine::ParticleSettings& settings,
                                   std::uint32_t seed);

// A one-shot burst of sparks at `position`, thrown along `direction` within `spreadDegrees`, gone
// by itself once the last spark has faded.
engine::GameObject* SpawnBurst(engine::GameObject* parent, glm::vec3 position, glm::vec3 direction, glm::vec4 color, int count,
                               float spreadDegrees, std::uint32_t seed);

}  // namespace Velkor
