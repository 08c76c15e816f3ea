/*
 * Spawns short spark effects that remove themselves. SpawnBurst sets up an emitter that throws all
 * its particles at once, then adds a TimedDestroy to the same object, which counts down in game
 * time and destroys it.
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

engine::GameObject* SpawnBurst(engine::GameObject* parent, glm::vec3 position, glm::vec3 direction, glm::vec4 color, int count,
                               float spreadDegrees, std::uint32_t seed) {
    auto* o = engine::GameObject::Create("Burst", parent);
    o->transform().SetPosition(position);
    engine::ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0.0f, count}};
    s.lifetime = {0.25f, 0.5f};
    s.speed = {6.0f, 14.0f};
    s.size = {0.3f, 0.6f};
    s.drag = 3.0f;
    s.startColor = color;
    // The end colour keeps the hue and drops only alpha.
    s.endColor = glm::vec4(glm::vec3(color), 0.0f);
    // A zero direction can't be normalised, so such a burst goes straight up.
    s.direction = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0.0f, 1.0f, 0.0f);
    s.spreadDegrees = spreadDegrees;
    o->AddComponent<engine::ParticleEmitter>(s, ViewAssets::Get().glow, seed);
    // The longest spark lives 0.5 s, so the object goes after 0.6 s, past the last one.
    o->AddComponent<TimedDestroy>()->seconds = s.lifetime.max + 0.1f;
    return o;
}

}  // namespace Velkor
