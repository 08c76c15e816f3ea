/*
 * Runs a flash from its age alone: SpawnFlash fills in a FlashPulse and its renderer, then each
 * Update derives scale and tint from the share of life passed and destroys the object at the end.
 */
#include "view/look/flash_pulse.h"

#include "engine/scene/game_object.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/time/time.h"
#include "view/look/view_assets.h"

#include <algorithm>
#include <cmath>

namespace Velkor {

float FlashPulse::Brightness(float t, int blinks) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float fade = (1.0f - t) * (1.0f - t);
    if (blinks <= 1) return fade;
    // Each blink falls and rises once, starting bright; the whole fades out.
    const float wave = 0.5f + 0.5f * std::cos(t * float(blinks) * 6.2831853f);
    // The dips stop at 35% of the fade, so a blink never goes fully dark. With 3 blinks the first
    // dip is at t = 1/6, where the wave is 0 and the brightness about 0.69 * 0.35 = 0.24.
    return fade * (0.35f + 0.65f * wave);
}

void FlashPulse::Update() {
    age_ += engine::time().deltaTime;
    // A life of zero or less counts as over, which avoids the division and ends the flash on its
    // first update.
    const float t = seconds > 0.0f ? age_ / seconds : 1.0f;
    if (t >= 1.0f) {
        engine::Destroy(&gameObject());
        return;
    }
    // Growth is fast at first and slows down: at half its life the shape has covered 0.875 of the
    // way.
    const float grow = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    transform().SetLocalScale(glm::mix(fromScale, toScale, grow));
    // The material adds light: fading the colour is fading the flash.
    if (renderer) renderer->tint = glm::vec4(glm::vec3(color) * Brightness(t, blinks), 1.0f);
}

engine::GameObject* SpawnFlash(engine::GameObject* parent, const char* name, glm::vec3 position,
                               std::shared_ptr<const engine::MeshData> mesh, glm::vec4 color, glm::vec3 fromScale,
                               glm::vec3 toScale, float seconds, int blinks) {
    auto* o = engine::GameObject::Create(name, parent);
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(fromScale);
    auto* flash = o->AddComponent<FlashPulse>();
    flash->renderer = o->AddComponent<engine::MeshRenderer>(std::move(mesh), ViewAssets::Get().glow);
    flash->renderer->tint = color;
    flash->fromScale = fromScale;
    flash->toScale = toScale;
    flash->color = color;
    flash->seconds = seconds;
    flash->blinks = blinks;
    return o;
}

}  // namespace Velkor
