#pragma once

#include <glm/vec3.hpp>

namespace Velkor {

class Player;

// One state of a pilot's state machine. The pilot drives OnFixedUpdate every physics step and
// hands capture and skill input to the behaviour of its current state.
class BaseBehaviour {
public:
    explicit BaseBehaviour(Player& owner) : player(&owner) {}
    virtual ~BaseBehaviour() = default;

    float elapsedTime = 0.0f;  // seconds since the state was entered
    Player* player;

    virtual void OnFixedUpdate() {}
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void EnterCapturing() {}
    virtual void ReleaseCapturing() {}
    // Performs the character's skill; whether it was used.
    virtual bool UseSkill(glm::vec3 target);

    void Enter();
    void Exit() { OnExit(); }
    void FixedStep(float dt);
    void StopPlayer();
    void MovePlayer();
    void ChargeSkill();
};

class IdleBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    void OnEnter() override;
    void OnFixedUpdate() override;
    void EnterCapturing() override;
};

class CapturingBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    void OnFixedUpdate() override;
    void ReleaseCapturing() override;
};

class CaptureCooltimeBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    void OnEnter() override;
    void OnFixedUpdate() override;
};

class ShootingBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    void OnEnter() override;
    void OnFixedUpdate() override;
    void ReleaseCapturing() override { Release(); }

private:
    void Release();
};

class ShootCooltimeBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    void OnEnter() override;
    void OnFixedUpdate() override;
};

class DieBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    void OnEnter() override;
    void OnFixedUpdate() override;
    bool UseSkill(glm::vec3) override { return false; }
};

class NotPlayingBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    void OnEnter() override;
    bool UseSkill(glm::vec3) override { return false; }
};

}  // namespace Velkor
