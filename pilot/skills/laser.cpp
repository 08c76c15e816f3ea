/*
 * SetUp lays the beam's box from start to end and starts a timer for the warning time. If the
 * timer runs out, Emit kills the enemies touching the box; if the caster can no longer play before
 * that, Update cancels the beam. Either path first clears emitPending_, which shuts out the other,
 * and then destroys the object.
 */
#include "pilot/skills/laser.h"

#include "core/math/math.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"

#include <algorithm>

namespace Velkor {

void Laser::SetUp(const std::string& ownerUid, glm::vec3 beamStart, glm::vec3 beamEnd) {
    SkillObjectBase::SetUp(ownerUid);
    start = beamStart;
    end = beamEnd;
    const float len = glm::length(end - start);
    const float width = settings ? settings->width : 1.0f;
    // The centre sits half a length ahead in local z, so a beam of length 40 has its centre at 20
    // and covers z from 0 to 40.
    boxCollider = BoxVolume{&transform(), glm::vec3(0.0f, 0.0f, len / 2.0f), glm::vec3(width, 10.0f, len)};
    glm::vec3 euler = transform().localEulerAngles();
    euler.y = Math::Vector2toDegree({end.x - start.x, end.z - start.z});
    transform().SetLocalEulerAngles(euler);
    transform().SetPosition(start);
    emitPending_ = true;
    emit_ = StartCoroutine(
        &gameObject(), [this] { Emit(); }, settings ? settings->warnDurationInSec : 0.0f);
}

void Laser::Update() {
    if (emitPending_ && ownerPlayer && !ownerPlayer->CanPlay()) Cancel();
}

void Laser::Cancel() {
    if (!emitPending_) return;
    emitPending_ = false;
    emit_.Stop();
    Announce(false, GameObjectType::Laser, start, end);
    engine::Destroy(&gameObject());
}

glm::vec3 Laser::ClosestPoint(glm::vec3 point) const {
    const glm::vec3 local = transform().InverseTransformPoint(point) - boxCollider.center;
    const glm::vec3 half = boxCollider.size * 0.5f;
    // A point inside the box clamps to itself and so has distance zero. With width 4, a point 5 to
    // the side clamps to 2, which leaves a distance of 3 on an unscaled transform.
    const glm::vec3 clamped = glm::clamp(local, -half, half);
    return transform().TransformPoint(clamped + boxCollider.center);
}

void Laser::Emit() {
    if (!emitPending_) return;
    emitPending_ = false;
    try {
        if (gameManager)
            for (Player* enemy : gameManager->GetAliveEnemies(ownerPlayer)) {
                const glm::vec3 p = enemy->bodyTransform().position();
                if (glm::length(ClosestPoint(p) - p) < enemy->collideRange()) enemy->TryKill(ownerPlayer);
            }
    } catch (const std::exception& e) {
        // Logging the error here lets the object still be destroyed below.
        engine::Log::Error("[Laser:Emit] {0}", e.what());
    }
    engine::Destroy(&gameObject());
}

bool Laser::IsInWarn(glm::vec3 point, float range) const { return glm::length(ClosestPoint(point) - point) < range; }

}  // namespace Velkor
