#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class GameObject;
class MeshRenderer;
struct MeshData;
}  // namespace engine

namespace Velkor {

// A glowing shape that grows from `fromScale` to `toScale` and fades out over `seconds`, flaring
// `blinks` times on the way, then takes its object away: the flash of a burst, a shock ring, the
// arena's edges lighting up for a goal.
class FlashPulse : public engine::Component {
public:
    engine::MeshRenderer* renderer = nullptr;
    glm::vec3 fromScale{1.0f}, toScale{2.0f};
    glm::vec4 color{1.0f};
    float seconds = 0.3f;
    int blinks = 1;

    void Update() override;
    // Brightness at `t` (0 to 1 of its life): quick to flare, eased out.
    static float Brightness(float t, int blinks);

private:
    float age_ = 0.0f;
};

// A flash of `mesh` at world `position` under `parent` on the shared additive material.
engine::GameObject* SpawnFlash(engine::GameObject* parent, const char* name, glm::vec3 position,
                               std::shared_ptr<const engine::MeshData> mesh, glm::vec4 color, glm::vec3 fromScale,
                               glm::vec3 toScale, float seconds, int blinks = 1);

}  // namespace Velkor
