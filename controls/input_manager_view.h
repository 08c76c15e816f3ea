#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

namespace engine {
class LineRenderer;
class Material;
class MeshRenderer;
}  // namespace engine

namespace Velkor {

// The aiming guide of an area skill: a disc where it lands, and the projectile's arc to it.
class AreaGuide : public engine::Component {
public:
    engine::MeshRenderer* areaRenderer = nullptr;
    engine::LineRenderer* pathLineRenderer = nullptr;
    int pathResolution = 10;

    void Awake() override;
    void SetUp(glm::vec3 start, glm::vec3 end, float range, const std::string& areaMaterial, bool showPath,
               const std::string& pathMaterial, const std::string& pathHeightCurve, float pathHeightScale);
};

// Draws the skill-aiming guides in the arena: a line for a directional skill, the area guide for
// an area skill. Materials are named in the skills' settings.
class InputManagerView : public engine::Component {
public:
    engine::LineRenderer* lineRenderer = nullptr;
    AreaGuide* areaGuide = nullptr;

    // The guides' objects under `parent`, hidden.
    static InputManagerView* Create(engine::GameObject* parent);

    void Start() override;

    void ShowDirectionalGuide(glm::vec3 start, glm::vec3 end, float width, const std::string& material);
    void HideDirectionalGuide();
    void ShowAreaGuide(glm::vec3 start, glm::vec3 end, float range, const std::string& areaMaterial, bool showPath,
                       const std::string& pathMaterial, const std::string& pathHeightCurve, float pathHeightScale);
    void HideAreaGuide();
    void Hide();

    bool directionalGuideShown() const;
    bool areaGuideShown() const;
};

// The guides' material of that name: one per name for the application, additive, in the aiming
// colour unless the name is a "#RRGGBB" colour.
std::shared_ptr<engine::Material> GuideMaterial(const std::string& name);
// The height of a projectile's arc at t in [0, 1] by the curve's name; every name is the one
// parabola for now, 0 at both ends and 1 at the top.
float PathHeight(const std::string& curve, float t);

}  // namespace Velkor
