/*
 * Draws a line between two moving points and fades it in and out. Show stores a callback for each
 * end, Update moves the alpha and reads both callbacks again through Refresh, and Apply copies the
 * result to the renderer. Hide only turns the fade round, so the callbacks are still called until
 * the alpha reaches 0 and must stay valid that long.
 */
#include "tutorial/tutorial_guide_line.h"

#include "engine/scene/game_object.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/time/time.h"
#include "tutorial/tutorial_rules.h"

#include <algorithm>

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
    // A frame of 0.02 s moves the alpha by 0.2. The clamp makes it land exactly on its goal, which
    // the comparison with 0 below relies on.
    alpha_ = fadeTo_ > alpha_ ? std::min(fadeTo_, alpha_ + step) : std::max(fadeTo_, alpha_ - step);
    if (fadeTo_ == 0.0f && alpha_ == 0.0f) shown_ = false;
    if (!shown_) return Apply();
    textureOffset.x -= engine::time().deltaTime * textureScrollSpeed;
    Refresh();
}

void TutorialTargetGuideLine::Apply() {
    if (!lineRenderer) return;
    lineRenderer->SetEnabled(shown_);
    lineRenderer->useWorldSpace = true;
    lineRenderer->positions = points_;
    const glm::vec4 colour(1.0f, 1.0f, 1.0f, 0.8f * alpha_);
    lineRenderer->startColor = lineRenderer->endColor = colour;
}

}  // namespace Velkor
