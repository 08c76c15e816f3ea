#pragma once

#include "core/types/game_enums.h"
#include "engine/scene/component.h"
#include "match/ball/ball_settings.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Rigidbody;
}

namespace Velkor {

class GameManager;
class Player;

// The one ball of a match. It only sets its velocity; bouncing off walls is the physics body's own.
class Ball : public engine::Component {
public:
    GameManager* gameManager = nullptr;
    float currentSpeed = 0.0f;  // speed of the next shot; grows with every shot
    BallState ballState = BallState::Normal;
    std::string capturedByUid;  // who holds it or shot it last; empty when nobody
    glm::vec3 initialPos{0.0f};
    glm::vec3 initialScale{1.0f};
    // Seconds the ball has been moving since it was last captured, scored or reset.
    float movingElapsedTime = 0.0f;

    const BallSettings& settings() const;
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 v);

    bool canCapture(const Player*) const { return ballState == BallState::Normal; }
    void OnCaptured(Player* player);
    // `dir` on the ground plane (x, z); `accFactor` the shooter's ball acceleration factor.
    void OnShoot(glm::vec2 dir, float accFactor);
    void OnGoal();
    float DistanceFrom(glm::vec3 position) const;
    void Reset();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Rigidbody* body_ = nullptr;
};

}  // namespace Velkor
