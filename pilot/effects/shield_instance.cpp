/*
 * Turns a free ball that touches the bubble into a shot by the shielded pilot. The contact handler
 * filters out other objects and balls the pilot can't capture, asks DeflectedDirection for a flat
 * direction, then captures and shoots the ball in one go. Without a match, a ball or a pilot the
 * contact is ignored.
 */
#include "pilot/effects/shield_instance.h"

#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "match/arena/game_layers.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"

#include <algorithm>

namespace Velkor::PlayerEffect {

void ShieldInstance::OnEnable() {
    gameManager = GameManager::Instance();
    if (gameManager) ownedPlayer = gameManager->GetPlayer(owner);
    if (!sphereCollider) sphereCollider = gameObject().GetComponent<engine::SphereCollider>();
}

std::optional<glm::vec2> ShieldInstance::DeflectedDirection(glm::vec3 b, glm::vec3 v) const {
    const glm::vec3 s = transform().position();
    const glm::vec3 p(b.x, s.y, b.z);
    glm::vec2 out;
    if (v == glm::vec3(0.0f)) {
        out = {b.x - s.x, b.z - s.z};  // a resting ball is pushed straight out
    } else {
        const glm::vec3 scale = transform().lossyScale();
        const float radius = (sphereCollider ? sphereCollider->radius() : 0.5f) * std::max({scale.x, scale.y, scale.z});
        const glm::vec3 toP = p - s;
        const glm::vec3 n = glm::length(toP) > 0.0f ? glm::normalize(toP) : glm::vec3(0, 0, 1);
        const glm::vec3 c = s + n * radius;  // the bubble's point closest to the ball
        // Mirror where the ball was a second ago in the tangent plane at c.
        const glm::vec3 x = p - v;
        // The plane's offset cancels out, leaving the velocity mirrored about n. With the bubble
        // at the origin, radius 1, the ball at (1,0,0) and v = (-2,0,1): x = (3,0,-1), d = 2, q =
        // (1,0,-1), r = (3,0,1), so out = (2,1).
        const float d = glm::dot(x - c, n);
        const glm::vec3 q = x - n * d;
        const glm::vec3 r = c + (c - q) + n * d;
        out = {r.x - p.x, r.z - p.z};
    }
    // Zero for a resting ball right at the centre or a purely vertical velocity; normalizing that
    // would divide by zero.
    if (glm::length(out) <= 0.0f) return std::nullopt;
    return glm::normalize(out);
}

void ShieldInstance::OnBallEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(GameTags::Ball) || !gameManager || !gameManager->ball || !ownedPlayer) return;
    Ball& ball = *gameManager->ball;
    if (!ball.canCapture(ownedPlayer)) return;  // a held ball passes through
    auto dir = DeflectedDirection(ball.transform().position(), ball.velocity());
    if (!dir) return;
    ball.OnCaptured(ownedPlayer);
    ball.OnShoot(*dir, ownedPlayer->ballAccFactor());
}

}  // namespace Velkor::PlayerEffect
