/*
 * Builds particle objects that carry their own countdown: SpawnBurst fills in the settings,
 * SpawnParticles adds the emitter and a TimedDestroy, and the latter's Update removes the object
 * when its time has run out.
 */
#include "view/look/effect_burst.h"

#include "engine/scene/game_object.h"
#include "engine/scene_render/particle_emitter.h"
#include "engine/time/time.h"
#include "view/look/view_assets.h"

namespace Velkor {

void TimedDestroy::Update() {
    seconds -= engine::time().deltaTime;
    if (seconds <= 0.0f) engine::Destroy(&gameObject());
}

engine::GameObject* SpawnParticles(engine::GameObject* parent, const char* name, glm::vec3 position, const engine::ParticleSettings& settings,
                                   std::uint32_t seed) {
    auto* o = engine::GameObject::Create(name, parent);
    o->transform().SetPosition(position);
    o->AddComponent<engine::ParticleEmitter>(settings, ViewAssets::Get().glow, seed);
    // The object must outlast the last particle born: SpawnBurst gives 0.1 + 0.5 + 0.1 = 0.7
    // seconds. Looping settings add no duration, so they end after one longest lifetime and the
    // margin.
    const float cycles = settings.loop ? 0.0f : settings.duration;
    o->AddComponent<TimedDestroy>()->seconds = cycles + settings.lifetime.max + 0.1f;
    return o;
}

engine::GameObject* SpawnBurst(engine::GameObject* parent, glm::vec3 position, glm::vec3 direction, glm::vec4 color, int count,
                               float spreadDegrees, std::uint32_t seed) {
    engine::ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0.0f, count}};
    s.lifetime = {0.25f, 0.5f};
    s.speed = {6.0f, 14.0f};
    s.size = {0.3f, 0.6f};
    s.drag = 3.0f;
    s.startColor = color;
    s.endColor = glm::vec4(glm::vec3(color), 0.0f);
    // A zero vector has no direction and normalizing it would divide by zero, so such a burst goes
    // straight up.
    s.direction = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0.0f, 1.0f, 0.0f);
    s.spreadDegrees = spreadDegrees;
    return SpawnParticles(parent, "Burst", position, s, seed);
}

}  // namespace Velkor
