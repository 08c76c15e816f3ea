/*
 * Composes each match moment from flashes and particle bursts under one root object with a timer.
 * Root places that object and starts the countdown, OneBurst and Lighter prepare settings and
 * colours, and the spawn functions attach the parts. The parts also end by themselves, and
 * whatever is left goes with the root. Part positions are given in world space, so they add the
 * moment's position themselves instead of relying on the root's.
 */
#include "view/look/match_effects.h"

#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "view/look/arena_look.h"
#include "view/look/effect_burst.h"
#include "view/look/flash_pulse.h"
#include "view/look/palette.h"
#include "view/look/view_assets.h"

#include <memory>

namespace Velkor {
namespace {

// The timer belongs to the root, so a caller that gives a part a longer life has to raise
// `seconds` with it, or the part is cut off.
engine::GameObject* Root(engine::GameObject* parent, const char* name, glm::vec3 at, float seconds) {
    auto* o = engine::GameObject::Create(name, parent);
    o->transform().SetPosition(at);
    o->AddComponent<TimedDestroy>()->seconds = seconds;
    return o;
}

glm::vec4 Faded(glm::vec4 c) { return glm::vec4(glm::vec3(c), 0.0f); }
// `k` is the share of white: 0.7 leaves 30% of the colour. The alpha is kept.
glm::vec4 Lighter(glm::vec4 c, float k) { return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), k), c.a); }

// All particles leave at time zero; the short duration only closes the emission. Callers set
// lifetime, speed and size afterwards, since those differ from effect to effect.
engine::ParticleSettings OneBurst(int count, glm::vec4 color, glm::vec3 direction, float spread) {
    engine::ParticleSettings s;
    s.duration = 0.05f;
    s.bursts = {{0.0f, count}};
    s.startColor = color;
    s.endColor = Faded(color);
    s.direction = direction;
    s.spreadDegrees = spread;
    return s;
}

// The walls' edges all in white, for a flash to colour; made when a moment needs it (rarely).
std::shared_ptr<const engine::MeshData> ArenaOutline(const ArenaLayout& arena) {
    // The outline is 1.6 wide against the edges' usual 0.35, which still fits on the default
    // 4-unit wall.
    return std::make_shared<engine::MeshData>(MakeArenaEdges(arena, Palette::White, 1.6f));
}

}  // namespace

glm::vec3 GoalMouth(const ArenaLayout& arena, Team goal) { return {goal == Team::Blue ? -arena.halfLength : arena.halfLength, 0.0f, 0.0f}; }

engine::GameObject* SpawnDeathEffect(engine::GameObject* parent, glm::vec3 at, glm::vec4 hull, glm::vec4 trim, std::uint32_t seed) {
    auto& assets = ViewAssets::Get();
    // The longest part is the debris: 0.05 of emission, up to 1.1 of life and the 0.1 margin make
    // 1.25 seconds, inside the root's 1.4.
    auto* root = Root(parent, "DeathEffect", at, 1.4f);
    const glm::vec3 c = at + glm::vec3(0.0f, 1.0f, 0.0f);
    SpawnFlash(root, "Flash", c, assets.sphere, Lighter(trim, 0.7f), glm::vec3(2.0f), glm::vec3(8.0f), 0.4f);
    // The ring mesh is flat in x-z with radius 1, so scaling x and z from 2 to 16 is its radius in
    // world units, and y stays at 1.
    SpawnFlash(root, "ShockRing", at + glm::vec3(0.0f, 0.15f, 0.0f), assets.ring, Lighter(trim, 0.3f), glm::vec3(2.0f, 1.0f, 2.0f),
               glm::vec3(16.0f, 1.0f, 16.0f), 0.6f);
    auto debris = OneBurst(26, Lighter(hull, 0.2f), {0.0f, 1.0f, 0.0f}, 75.0f);
    debris.lifetime = {0.6f, 1.1f};
    debris.speed = {8.0f, 20.0f};
    debris.size = {0.8f, 1.5f};
    debris.endSize = 0.4f;
    debris.gravity = {0.0f, -30.0f, 0.0f};
    debris.drag = 1.0f;
    SpawnParticles(root, "Debris", c, debris, seed);
    auto sparks = OneBurst(36, Lighter(trim, 0.4f), {0.0f, 0.3f, 0.0f}, 180.0f);
    sparks.lifetime = {0.3f, 0.6f};
    sparks.speed = {14.0f, 30.0f};
    sparks.size = {0.5f, 0.9f};
    sparks.drag = 3.0f;
    // The sparks get a seed derived from the debris' one, so the two emitters do not share a
    // random sequence: seed 1 gives 38. Unsigned arithmetic simply wraps for large seeds.
    SpawnParticles(root, "Sparks", c, sparks, seed * 31u + 7u);
    return root;
}

engine::GameObject* SpawnMuzzleFlash(engine::GameObject* parent, glm::vec3 at, glm::vec2 direction, glm::vec4 trim, std::uint32_t seed) {
    auto& assets = ViewAssets::Get();
    auto* root = Root(parent, "MuzzleFlash", at, 0.6f);
    // The flat direction's y becomes the world's z. A zero direction falls back to +z, the way a
    // ship's nose points when unturned, and so avoids dividing by zero.
    const glm::vec3 d = glm::length(direction) > 0.0f ? glm::vec3(direction.x, 0.0f, direction.y) / glm::length(direction) : glm::vec3(0, 0, 1);
    // The flash takes the shot ball's colour while the cone below keeps the ship's trim. Both
    // start 0.8 ahead of `at`, towards the shot.
    SpawnFlash(root, "Flash", at + d * 0.8f, assets.sphere, Lighter(Palette::BallShot, 0.5f), glm::vec3(0.8f), glm::vec3(2.6f), 0.16f);
    auto cone = OneBurst(16, Lighter(trim, 0.5f), d, 18.0f);
    cone.lifetime = {0.15f, 0.3f};
    cone.speed = {18.0f, 32.0f};
    cone.size = {0.3f, 0.55f};
    cone.drag = 4.0f;
    SpawnParticles(root, "Cone", at + d * 0.8f, cone, seed);
    return root;
}

engine::GameObject* SpawnGoalEffect(engine::GameObject* parent, const ArenaLayout& arena, Team goalHit, glm::vec4 scorer, std::uint32_t seed) {
    auto& assets = ViewAssets::Get();
    const glm::vec3 mouth = GoalMouth(arena, goalHit);
    // The root stands at the mouth, but the rim's outline below is placed near the world's origin,
    // because its mesh already spans the whole arena.
    auto* root = Root(parent, "GoalEffect", mouth, 1.8f);
    // The blue goal lies at -x, so a burst out of it has to travel towards +x, and the other way
    // round for red.
    const float inwards = goalHit == Team::Blue ? 1.0f : -1.0f;
    SpawnFlash(root, "Flash", mouth + glm::vec3(0.0f, 1.5f, 0.0f), assets.sphere, Lighter(scorer, 0.5f), glm::vec3(2.0f),
               glm::vec3(arena.goalHalfWidth * 1.6f), 0.5f);
    auto burst = OneBurst(90, Lighter(scorer, 0.35f), {inwards, 0.6f, 0.0f}, 70.0f);
    burst.lifetime = {0.6f, 1.2f};
    burst.speed = {16.0f, 34.0f};
    burst.size = {0.9f, 1.6f};
    burst.drag = 1.5f;
    burst.gravity = {0.0f, -12.0f, 0.0f};
    SpawnParticles(root, "Burst", mouth + glm::vec3(0.0f, 1.0f, 0.0f), burst, seed);
    // The whole rim blinks in the scorer's colour, a little above the walls' own edges.
    SpawnFlash(root, "Edges", glm::vec3(0.0f, 0.05f, 0.0f), ArenaOutline(arena), scorer, glm::vec3(1.0f), glm::vec3(1.0f), 1.6f, 3);
    return root;
}

engine::GameObject* SpawnResultEffect(engine::GameObject* parent, const ArenaLayout& arena, bool victory, glm::vec3 at, glm::vec4 color,
                                      std::uint32_t seed) {
    auto& assets = ViewAssets::Get();
    // Everything below is placed in world space, so the root can stay at the origin for both
    // outcomes.
    auto* root = Root(parent, victory ? "VictoryEffect" : "DefeatEffect", glm::vec3(0.0f), 3.5f);
    if (victory) {
        engine::ParticleSettings confetti;
        confetti.duration = 1.6f;
        confetti.rate = 90.0f;
        confetti.bursts = {{0.0f, 40}};
        confetti.lifetime = {1.4f, 2.0f};
        confetti.speed = {10.0f, 30.0f};
        confetti.size = {0.6f, 1.1f};
        confetti.endSize = 0.6f;
        confetti.startColor = Palette::Invincible;
        confetti.endColor = Faded(Lighter(color, 0.3f));
        confetti.direction = {0.0f, 1.0f, 0.0f};
        confetti.spreadDegrees = 65.0f;
        confetti.gravity = {0.0f, -22.0f, 0.0f};
        confetti.drag = 0.6f;
        // The cap leaves room for the whole shower: 1.6 seconds at 90 a second is 144, and the
        // opening burst of 40 makes 184.
        confetti.maxParticles = 220;
        SpawnParticles(root, "Confetti", at + glm::vec3(0.0f, 1.0f, 0.0f), confetti, seed);
        SpawnFlash(root, "Ring", at + glm::vec3(0.0f, 0.2f, 0.0f), assets.ring, Palette::Invincible, glm::vec3(2.0f, 1.0f, 2.0f),
                   glm::vec3(14.0f, 1.0f, 14.0f), 1.0f, 2);
    } else {
        engine::ParticleSettings smoke;
        // The smoke has no opening burst and rises steadily: 1.8 seconds of emission, up to 1.6 of
        // life and the 0.1 margin add up to the root's 3.5.
        smoke.duration = 1.8f;
        smoke.rate = 30.0f;
        smoke.lifetime = {1.0f, 1.6f};
        smoke.speed = {2.0f, 5.0f};
        smoke.size = {1.4f, 2.4f};
        smoke.endSize = 2.0f;
        smoke.startColor = Palette::Hex(0x6B7785, 0.7f);
        smoke.endColor = Palette::Hex(0x2C3E55, 0.0f);
        smoke.direction = {0.0f, 1.0f, 0.0f};
        smoke.spreadDegrees = 20.0f;
        SpawnParticles(root, "Smoke", at + glm::vec3(0.0f, 1.0f, 0.0f), smoke, seed);
        // The start and end scales are equal, so the rim stays on the walls and only its
        // brightness changes, with two blinks.
        SpawnFlash(root, "Edges", glm::vec3(0.0f, 0.05f, 0.0f), ArenaOutline(arena), Palette::Red, glm::vec3(1.0f), glm::vec3(1.0f), 2.0f, 2);
    }
    return root;
}

engine::GameObject* SpawnAppearEffect(engine::GameObject* parent, glm::vec3 at, glm::vec4 color, std::uint32_t seed) {
    auto& assets = ViewAssets::Get();
    auto* root = Root(parent, "AppearEffect", at, 0.9f);
    // The start scale is larger than the end scale, which makes this ring shrink from radius 9 to
    // 2 instead of spreading.
    SpawnFlash(root, "Ring", at + glm::vec3(0.0f, 0.15f, 0.0f), assets.ring, Lighter(color, 0.3f), glm::vec3(9.0f, 1.0f, 9.0f),
               glm::vec3(2.0f, 1.0f, 2.0f), 0.5f);
    auto rise = OneBurst(20, Lighter(color, 0.4f), {0.0f, 1.0f, 0.0f}, 25.0f);
    rise.lifetime = {0.4f, 0.8f};
    rise.speed = {5.0f, 12.0f};
    rise.size = {0.3f, 0.6f};
    rise.drag = 2.0f;
    SpawnParticles(root, "Rise", at + glm::vec3(0.0f, 0.3f, 0.0f), rise, seed);
    return root;
}

}  // namespace Velkor
