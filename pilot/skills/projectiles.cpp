/*
 * Moves a projectile straight ahead each frame until the distance covered passes the distance to
 * its target, then lets Emit finish it. Emit snaps it to the landing point, runs the subclass's
 * OnEmit and destroys the object. SetUp must come before the first Update, since a target distance
 * still at zero counts as arrived.
 */
#include "pilot/skills/projectiles.h"

#include "core/math/math.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "match/game_manager.h"
#include "pilot/effects/player_effect_instance.h"
#include "pilot/player/player.h"

namespace Velkor {

void ProjectileBase::SetUp(const std::string& ownerUid, glm::vec3 from, glm::vec3 to, float speed) {
    SkillObjectBase::SetUp(ownerUid);
    start = from;
    end = to;
    projectileSpeed = speed;
    const glm::vec3 d = to - from;
    targetDistance = glm::length(d);
    // A zero distance keeps a zero direction, as dividing by it would give NaN.
    direction = targetDistance > 0.0f ? d / targetDistance : glm::vec3(0.0f);
    movedDistance = 0.0f;
    glm::vec3 euler = transform().localEulerAngles();
    euler.y = Math::Vector2toDegree({direction.x, direction.z});
    transform().SetLocalEulerAngles(euler);
    transform().SetPosition(start);
}

void ProjectileBase::ProcessProjectile() {
    if (emitted_) return;
    const glm::vec3 step = direction * projectileSpeed * engine::time().deltaTime;
    // The landing test below is strict: with distance 10 and steps of 2.5, the fourth step reaches
    // exactly 10 and flies on, and the fifth lands.
    movedDistance += glm::length(step);
    transform().SetPosition(transform().position() + step);
    // Aimed at its own start (an Emp on the caster) it has no way to go: it lands at once.
    if (targetDistance <= 0.0f || targetDistance < movedDistance) Emit();
}

void ProjectileBase::Emit() {
    if (emitted_) return;
    // Set before OnEmit so that a repeated call cannot apply the effect twice.
    emitted_ = true;
    transform().SetPosition(end);
    try {
        OnEmit();
    } catch (const std::exception& e) {
        engine::Log::Error("[ProjectileBase:Emit] {0}", e.what());
    }
    engine::Destroy(&gameObject());
}

void ProjectileBase::SetUp(const std::string& ownerUid, glm::vec3 from, glm::vec3 to) {
    SetUp(ownerUid, from, to, settings ? settings->projectileSpeed : 0.0f);
}

std::vector<Player*> ProjectileBase::EnemiesInArea() const {
    std::vector<Player*> hit;
    if (!gameManager || !settings) return hit;
    // The two ranges add up: area 5 and collide range 1 hit an enemy 5.5 away but not one at 6.
    for (Player* enemy : gameManager->GetAliveEnemies(ownerPlayer))
        if (glm::length(enemy->bodyTransform().position() - end) < AreaRange() + enemy->collideRange()) hit.push_back(enemy);
    return hit;
}

bool ProjectileBase::IsInWarn(glm::vec3 point, float range) const {
    return settings && glm::length(end - point) < AreaRange() + range;
}

void Emp::OnEmit() {
    // The settings need no check in this loop, because EnemiesInArea returns an empty list without
    // them.
    for (Player* enemy : EnemiesInArea())
        enemy->AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Root, settings->rootedDurationInSec, owner));
}

void Bomb::OnEmit() {
    for (Player* enemy : EnemiesInArea()) enemy->TryKill(ownerPlayer);
}

}  // namespace Velkor
