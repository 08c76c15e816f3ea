#pragma once

#include "engine/render/material.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>

namespace Velkor {

// One sky: our skies are gradients (top and horizon), drawn by the renderer's sky shader.
struct SkyboxData {
    glm::vec4 top{0.05f, 0.08f, 0.14f, 1.0f};
    glm::vec4 horizon{0.12f, 0.18f, 0.28f, 1.0f};
    glm::vec3 rotationSpeed{0.0f, 1.5f, 0.0f};
};

// Cross-fades the scene's sky from one to the next. It works on its own copy of the sky material,
// so the scene's stays as it was.
class SkyboxBlender : public engine::Component {
public:
    std::shared_ptr<engine::Material> originalMaterial;
    std::shared_ptr<engine::Material> skyboxMaterial;
    std::optional<SkyboxData> transitSkyBox;
    float blend = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Transit(const std::optional<SkyboxData>& data, float seconds);
    void SetBlend(float b);
    bool blending() const { return blendSpeed_ > 0.0f; }

private:
    float blendSpeed_ = 0.0f;
};

}  // namespace Velkor
