#pragma once

#include "arbiter/records/player_in_game_stats.h"
#include "core/types/game_enums.h"
#include "engine/scene/component.h"
#include "pilot/effects/player_effect_instance.h"
#include "pilot/player/player_behaviours.h"
#include "profile/characters/character_settings.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace Velkor {

class GameManager;
struct PlayerSettings;

// One pilot on the simulation side. Whoever flies it (the person, a computer player, the network)
// steers it only through its seat in the arbiter: a streamed direction and a list of input events.
class Player : public engine::Component {
public:
    GameManager* gameManager = nullptr;
    std::shared_ptr<const CharacterSettings> characterSettings;
    // The ship's body: carries the physics body and both sphere volumes; hidden while dead.
    engine::GameObject* modelObjectHolder = nullptr;
    Team teamId = Team::None;
    glm::vec2 lastNoneZeroDirection{0.0f};
    int powerLevel = 0;
    float currentSpeed = 0.0f;
    std::optional<float> customShootingTime;
    std::vector<std::unique_ptr<BaseBehaviour>> behaviours;  // indexed by PlayerState 0..6
    BaseBehaviour* playerBehaviour = nullptr;
    glm::vec3 initialPos{0.0f};
    glm::vec3 initialRot{0.0f};
    engine::Rigidbody* rigidbody = nullptr;
    engine::SphereCollider* wallCollider = nullptr;
    engine::SphereCollider* ballCollider = nullptr;
    std::string uid;
    float skillGauge = 0.0f;
    float skillCooldownRemainTime = 0.0f;
    int nextInputEventIndex = 0;
    std::map<PlayerEffectId, std::shared_ptr<PlayerEffectInstance>> effects;
    std::function<bool()> canReleaseFunc = [] { return true; };
    std::shared_ptr<PlayerInGameStats> stats = std::make_shared<PlayerInGameStats>();
    float wallHitWeight = 0.0f;

    Player();
    ~Player() override;

    // Builds the ship's body under this object: physics body, wall sphere and ball trigger.
    engine::GameObject* BuildBody();
    // "Player" for the person on this device, "OtherPlayer" for every other pilot.
    void SetBodyTag(const std::string& tag);

    glm::vec2 direction() const { return direction_; }
    void SetDirection(glm::vec2 d);
    // The seat's stick as the ship flies it: a direction, never longer than 1 (no control sends a
    // longer one, and a longer one would fly the ship faster); not finite reads as no stick.
    static glm::vec2 StickDirection(glm::vec2 stick);
    PlayerState playerState() const { return playerState_; }
    void SetPlayerState(PlayerState state);
    const std::string& displayName() const;
    void SetDisplayName(std::string name) { displayName_ = std::move(name); }

    const PlayerSettings& setting() const;
    float speed() const;
    float ballAccFactor() const;
    float captureRange() const;
    float collideRange() const;
    Skills::SkillId skillId() const;
    float maxSkillGauge() const;
    float chargeSkillPerSecond() const;
    float skillCooldownDuration() const;
    float capturingTime() const;
    float captureCooltime() const;
    float shootCooltime() const;
    float chargeSkillPerShoot() const;
    float shootingTime() const;
    // The body's transform (its position and heading are the pilot's).
    engine::Transform& bodyTransform() const;
    glm::vec2 DirectionOrForward() const;

    bool CanPlay() const;
    bool IsInvincible() const;
    bool CanDie() const;
    bool IsBallHitable() const;
    bool CanUseSkill() const;
    bool CanMove() const;
    bool CanCapture() const;
    bool CanRelease() const { return canReleaseFunc ? canReleaseFunc() : true; }

    void Reset();
    void OnPlay();
    void OnGoal();
    void OnWin();
    void OnDefeat();
    void StopPlayer();
    void EnterCapturing();
    void ReleaseCapturing();
    void UseSkill(glm::vec3 target);
    void TryKill(Player* attackPlayer);
    void AddEffect(std::shared_ptr<PlayerEffectInstance> effect);
    void RemoveEffect(PlayerEffectId type, bool sendEvent);
    bool HasEffect(PlayerEffectId type) const { return effects.contains(type); }
    void AddSkillGauge(float gauge);
    void PlaceRandomPosInCircle(float radius);
    bool IsEnemyAganist(const Player* other) const;
    bool IsVisibleFrom(const Player* other) const;
    void SendPlayerInfo();
    void HandleInput();

    // The ball entered the body's trigger volume (routed from the body).
    void OnBallTouch(engine::Collider& other);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Back into play after a death: reset, Idle, placed, invincible for a while.
    void Respawn(float invincibleSeconds, bool randomPlacement);

private:
    void RunDownEffects(float dt);
    void CreateShieldBubble(PlayerEffectInstance& effect);

    glm::vec2 direction_{0.0f};
    std::string displayName_;
    PlayerState playerState_ = PlayerState::None;
};

}  // namespace Velkor
