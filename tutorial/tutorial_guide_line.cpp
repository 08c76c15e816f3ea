#include "tutorial/tutorial_guide_line.h"

#include "engine/scene/game_object.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/time/time.h"
#include "tutorial/tutorial_rules.h"

#include <algorithm>
#include <cmath>

namespace Velkor {

void TutorialTargetGuideLine::Awake() {
    if (!lineRenderer) lineRenderer = gameObject().GetComponent<engine::LineRenderer>();
    shown_ = false;
    Apply();
}

void TutorialTargetGuideLine::Show(Position from, Position to) {
    if (!from || !to) return;
    source = std::move(from);
    target = std::move(to);
    shown_ = true;
    fadeTo_ = 1.0f;
    Refresh();
}

void TutorialTargetGuideLine::Hide() { fadeTo_ = 0.0f; }

void TutorialTargetGuideLine::Refresh() {
    if (!source || !target) return;
    // Just above the floor, so the floor does not hide it.
    const glm::vec3 lift(0.0f, 0.1f, 0.0f);
    points_ = GuideLinePoints(source() + lift, target() + lift);
    Apply();
}

void TutorialTargetGuideLine::Update() {
    const float dt = engine::time().unscaledDeltaTime;
    const float step = dt / kFadeSeconds;
    alpha_ = fadeTo_ > alpha_ ? std::min(fadeTo_, alpha_ + step) : std::max(fadeTo_, alpha_ - step);
    if (fadeTo_ == 0.0f && alpha_ == 0.0f) shown_ = false;
    if (!shown_) return Apply();
    textureOffset.x -= engine::time().deltaTime * textureScrollSpeed;
    Refresh();  // draws the dashes at the new offset
}

void TutorialTargetGuideLine::Apply() {
    if (!lineRenderer) return;
    lineRenderer->SetEnabled(shown_);
    lineRenderer->useWorldSpace = true;
    // No textures here: the dashes are drawn as bright and dim stretches of the line, sampled finely
    // enough along it that each dash keeps its edges, and moved by the texture offset.
    lineRenderer->positions.clear();
    lineRenderer->pointColors.clear();
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const glm::vec3 a = points_[i], b = points_[i + 1];
        const float length = glm::length(b - a);
        const int samples = std::max(1, static_cast<int>(std::ceil(length / kDashSample)));
        for (int k = 0; k < samples; ++k) AddDashPoint(glm::mix(a, b, float(k) / float(samples)));
    }
    if (!points_.empty()) AddDashPoint(points_.back());
    const glm::vec4 colour(1.0f, 1.0f, 1.0f, 0.8f * alpha_);
    lineRenderer->startColor = lineRenderer->endColor = colour;
}

void TutorialTargetGuideLine::AddDashPoint(glm::vec3 at) {
    auto& drawn = lineRenderer->positions;
    const float along = drawn.empty() || points_.empty() ? 0.0f : glm::length(at - points_.front());
    drawn.push_back(at);
    lineRenderer->pointColors.push_back(glm::vec4(1.0f, 1.0f, 1.0f, GuideDashBrightness(along, textureOffset.x)));
}

}  // namespace Velkor
