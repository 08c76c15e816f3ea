#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {
class LineRenderer;
}

namespace Velkor {

// The dashed line on the floor from the person's ship to where the step wants it to go. It follows
// both ends every frame; headless it keeps its points and its state all the same.
class TutorialTargetGuideLine : public engine::Component {
public:
    using Position = std::function<glm::vec3()>;
    engine::LineRenderer* lineRenderer = nullptr;  // none: nothing drawn
    Position target, source;
    glm::vec2 textureOffset{0.0f};
    float textureScrollSpeed = 1.0f;

    void Show(Position from, Position to);
    void Hide();
    void Refresh();

    bool shown() const { return shown_; }
    float alpha() const { return alpha_; }
    const std::vector<glm::vec3>& points() const { return points_; }

    void Awake() override;
    void Update() override;

    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kDashSample = 0.25f;  // units between the drawn line's points

private:
    void Apply();
    void AddDashPoint(glm::vec3 at);

    std::vector<glm::vec3> points_;
    bool shown_ = false;
    float alpha_ = 0.0f, fadeTo_ = 0.0f;
};

}  // namespace Velkor
