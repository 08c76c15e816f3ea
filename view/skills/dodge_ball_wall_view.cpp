#include "view/skills/dodge_ball_wall_view.h"

#include "engine/scene_render/mesh_renderer.h"
#include "engine/time/time.h"

#include <cmath>

namespace Velkor {

void DodgeBallWallView::Update() {
    if (pulseTime_ < 0.0f) {
        if (!remainTime || !playing || !playing() || remainTime() > 10.0f) return;
        pulseTime_ = 0.0f;
        tintColor = {0.5f, 0.5f, 0.5f, 0.5f};
    } else if (pulsing()) {
        pulseTime_ += engine::time().deltaTime;
    }
    if (!pulsing()) {
        tintColor.a = 0.5f;
    } else {
        // Down to 0.2 over half a second and back up over the next half.
        const float phase = std::fmod(pulseTime_, 1.0f);
        tintColor.a = 0.5f - 0.3f * (phase < 0.5f ? phase * 2.0f : (1.0f - phase) * 2.0f);
    }
    // A tint of 0.5 is the edge's own colour; the pulse dims it to 40 % and back.
    if (renderer && renderer->material) renderer->material->SetColor("_TintColor", glm::vec4(glm::vec3(tintColor) * (4.0f * tintColor.a), 1.0f));
}

}  // namespace Velkor
