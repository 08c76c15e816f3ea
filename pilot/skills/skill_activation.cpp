/*
 * Turns a skill cast into its effect on the match. The caster's skill id selects both the settings
 * and one cast routine. Stealth and Shield only put a timed effect on the caster, Blitz adds one
 * and moves the caster, while Laser, Emp and Bomb spawn objects that act later in their own
 * updates. Each spawned object is registered with the match, then set up, then announced with the
 * same end points. The boolean result says whether the cast counts as used, and the routines
 * differ in what they report when a spawn fails.
 */
#include "pilot/skills/skill_activation.h"

#include "core/math/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/templates.h"
#include "engine/util/assert.h"
#include "match/arena/map_manager.h"
#include "match/entity.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "pilot/skills/laser.h"
#include "pilot/skills/projectiles.h"
#include "rules/skills/skill_manager.h"

namespace Velkor {
namespace {

using Skills::SkillId;

// Instantiates a skill object's template, registers it with the match, and returns its component.
template <typename T>
T* Spawn(const Skills::SkillBaseSettings& settings, const std::string& name, GameManager* match) {
    auto* object = engine::Templates::Instantiate(settings.entityPrefab);
    if (!object) return nullptr;
    object->SetName(name);
    auto* skillObject = object->GetComponent<T>();
    // A template without the expected component is destroyed here, before registration, so the
    // match never holds a half-built skill object.
    if (!skillObject) {
        engine::Destroy(object);
        return nullptr;
    }
    if (match) {
        match->AddEntity(object->GetComponent<Entity>());
        match->AddSkillObject(skillObject);
    }
    return skillObject;
}

void AddSelfEffect(Player& caster, PlayerEffectId kind, float seconds) {
    caster.AddEffect(std::make_shared<PlayerEffectInstance>(kind, seconds, caster.uid));
}

// Here target is a direction from the caster, not a point as in the Emp and Blitz casts; its
// height is ignored.
bool CastLaser(Player& caster, const Skills::SkillBaseSettings& s, glm::vec3 target) {
    const glm::vec3 p = caster.bodyTransform().position();
    const auto hit = MapManager::GetWallHitData(p, {target.x, target.z});
    if (!hit) return false;
    // Both ends shift by 6 units along the aim, so the beam keeps the length of the wall distance:
    // a wall 10 units ahead gives a beam from 6 to 16.
    const glm::vec3 offset = glm::normalize(glm::vec3(target.x, 0.0f, target.z)) * 6.0f;
    const glm::vec3 start = p + offset, end = hit->point + offset;
    auto* laser = Spawn<Laser>(s, "Laser by " + caster.displayName(), caster.gameManager);
    if (!laser) return false;
    laser->SetUp(caster.uid, start, end);
    // Rooting comes after the spawn check, so a failed cast leaves the caster free to move. It
    // lasts as long as the beam's charge.
    AddSelfEffect(caster, PlayerEffectId::RootedChanneling, s.warnDurationInSec);
    laser->Announce(true, GameObjectType::Laser, start, end);
    return true;
}

bool CastEmp(Player& caster, const Skills::SkillBaseSettings& s, glm::vec3 target) {
    const glm::vec3 p = caster.bodyTransform().position();
    glm::vec3 d = target - p;
    // Farther targets are pulled in along the same line: with a maximum of 8, a target 20 away
    // lands at 8.
    if (glm::length(d) > s.maxDistanceFromPlayer) d = glm::normalize(d) * s.maxDistanceFromPlayer;
    auto* emp = Spawn<Emp>(s, "Emp by " + caster.displayName(), caster.gameManager);
    // Unlike the laser, a failed spawn still counts as a used skill.
    if (!emp) return true;
    emp->SetUp(caster.uid, p, p + d);
    emp->Announce(true, GameObjectType::Emp, p, p + d);
    return true;
}

bool CastBombs(Player& caster, const Skills::SkillBaseSettings& s) {
    const glm::vec3 p = caster.bodyTransform().position();
    const int n = s.bombCount;
    for (int i = 0; i < n; ++i) {
        // Spreads the bombs evenly around the caster: four land at 0, 90, 180 and 270 degrees. A
        // count of zero never reaches this division.
        const float angle = 360.0f / static_cast<float>(n) * static_cast<float>(i);
        const glm::vec2 ab = glm::normalize(Math::DegreeToVector2(angle)) * s.bombPlaceRadius;
        const glm::vec3 end = p + glm::vec3(ab.x, 0.0f, ab.y);
        auto* bomb = Spawn<Bomb>(s, "Bomb by " + caster.displayName(), caster.gameManager);
        if (!bomb) continue;
        bomb->SetUp(caster.uid, p, end);
        bomb->Announce(true, GameObjectType::Bomb, p, end);
    }
    return true;
}

bool CastBlitz(Player& caster, const Skills::SkillBaseSettings& s, glm::vec3 target) {
    // Applied before the wall check, so it stays on the caster even when the cast returns false.
    AddSelfEffect(caster, PlayerEffectId::Blitz, s.durationInSec);
    const glm::vec3 p = caster.bodyTransform().position();
    const glm::vec2 h(target.x - p.x, target.z - p.z);
    const float l = glm::length(h);
    glm::vec2 landing(target.x, target.z);
    auto* map = MapManager::Instance();
    if (auto hit = map ? map->GetWallHitData(p, h) : std::nullopt) {
        const float range = caster.collideRange();
        if (hit->distance <= range) return false;  // too close to a wall: stays put, still frozen
        // Stops the body one collide range short of the wall. With the wall at 10 and a range of
        // 1, a target at 9.5 or 12 lands at 9, while one at 5 is kept.
        if (hit->distance < l + range) landing = glm::vec2(p.x, p.z) + glm::normalize(h) * (hit->distance - range);
    }
    const glm::vec3 to(landing.x, p.y, landing.y);
    caster.bodyTransform().SetPosition(to);
    // The physics body is moved along with the transform so the two agree on the new position.
    if (caster.rigidbody) caster.rigidbody->SetPosition(to);
    return true;
}

}  // namespace

bool ActivateSkill(Player& caster, glm::vec3 target) {
    auto* skills = SkillManager::Instance();
    VELKOR_ASSERT(skills, "a skill cast before the skills were loaded");
    // A stored profile may name a skill this game does not have: nothing is cast.
    auto settings = skills->Get(caster.skillId());
    if (!settings) return false;
    switch (caster.skillId()) {
        case SkillId::Stealth: AddSelfEffect(caster, PlayerEffectId::Stealth, settings->durationInSec); return true;
        case SkillId::Shield: AddSelfEffect(caster, PlayerEffectId::Shield, settings->durationInSec); return true;
        case SkillId::Laser: return CastLaser(caster, *settings, target);
        case SkillId::Emp: return CastEmp(caster, *settings, target);
        case SkillId::Bomb: return CastBombs(caster, *settings);
        case SkillId::Blitz: return CastBlitz(caster, *settings, target);
    }
    return false;
}

}  // namespace Velkor
