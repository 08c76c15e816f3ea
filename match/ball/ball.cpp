/*
 * Moves the match ball through three states: Normal while free, Captured while a pilot holds it,
 * Goal once it has scored. A capture stops the ball, a shot frees it faster and larger, and Reset
 * restores the pose recorded in Awake. Update drops a holder who can no longer capture, then hands
 * the arbiter a snapshot of the ball.
 */
#include "match/ball/ball.h"

#include "arbiter/game_arbiter.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"

#include <glm/geometric.hpp>

namespace Velkor {

// Falls back to the built-in defaults while no manager or no settings are attached, so callers
// need no null check.
const BallSettings& Ball::settings() const {
    static const BallSettings defaults;
    return gameManager && gameManager->ballSettings ? *gameManager->ballSettings : defaults;
}

void Ball::Awake() {
    initialPos = transform().localPosition();
    initialScale = transform().localScale();
    body_ = gameObject().GetComponent<engine::Rigidbody>();
}

void Ball::Start() { Reset(); }

glm::vec3 Ball::velocity() const { return body_ ? body_->velocity() : glm::vec3(0.0f); }

void Ball::SetVelocity(glm::vec3 v) {
    if (body_) body_->SetVelocity(v);
}

void Ball::Reset() {
    SetVelocity(glm::vec3(0.0f));
    ballState = BallState::Normal;
    currentSpeed = settings().initialSpeed;
    capturedByUid.clear();
    movingElapsedTime = 0.0f;
    transform().SetLocalPosition(initialPos);
    transform().SetLocalScale(initialScale);
}

// Ignored unless the ball is free, so a second pilot cannot take it from its holder.
void Ball::OnCaptured(Player* player) {
    if (ballState != BallState::Normal || !player) return;
    ballState = BallState::Captured;
    capturedByUid = player->uid;
    SetVelocity(glm::vec3(0.0f));
    movingElapsedTime = 0.0f;
}

void Ball::OnShoot(glm::vec2 dir, float accFactor) {
    if (ballState != BallState::Captured) return;
    const BallSettings& s = settings();
    // Normalizing a zero vector would give NaN, so a shot without direction leaves the ball at
    // rest.
    const glm::vec2 d = glm::length(dir) > 0.0f ? glm::normalize(dir) : glm::vec2(0.0f);
    const float k = accFactor / s.accFactor;
    // With the default settings a shooter factor of 0.25 makes k 1 and adds 7.5, so 30 becomes
    // 37.5; a factor of 0.5 adds 15.
    currentSpeed = std::min(s.maxSpeed, currentSpeed + k * (s.initialSpeed * s.accFactor));
    SetVelocity({currentSpeed * d.x, 0.0f, currentSpeed * d.y});
    const glm::vec3 scale = transform().localScale();
    // The test comes before the growth, so the last step may pass maxScale.
    if (scale.x < s.maxScale) transform().SetLocalScale(scale + initialScale * s.scaleFactor * k);
    // capturedByUid stays set after the shot, because GameManager::ScoreGoal credits the goal
    // through it.
    ballState = BallState::Normal;
}

void Ball::OnGoal() {
    if (ballState != BallState::Normal) return;
    ballState = BallState::Goal;
    SetVelocity(glm::vec3(0.0f));
    movingElapsedTime = 0.0f;
}

float Ball::DistanceFrom(glm::vec3 position) const {
    const glm::vec3 p = transform().position();
    return glm::length(glm::vec2(p.x - position.x, p.z - position.z));
}

void Ball::Update() {
    if (ballState == BallState::Captured && !capturedByUid.empty()) {
        Player* holder = gameManager ? gameManager->GetPlayer(capturedByUid) : nullptr;
        // A holder who left the match or can no longer capture frees the ball, and clearing the
        // uid leaves no scorer.
        if (!holder || !holder->CanCapture()) {
            ballState = BallState::Normal;
            capturedByUid.clear();
        }
    }
    const glm::vec3 v = velocity();
    if (v.x != 0.0f || v.z != 0.0f) movingElapsedTime += engine::time().deltaTime;

    auto data = std::make_shared<BallData>();
    data->ballState = ballState;
    data->position = transform().position();
    data->velocity = v;
    data->localScale = transform().localScale();
    data->capturedUid = capturedByUid;
    if (auto& arbiter = GameArbiter::InMatch(); arbiter.LastUpdatedGameRoomData()) arbiter.SetBallData(std::move(data));
}

}  // namespace Velkor
