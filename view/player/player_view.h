#pragma once

#include "arbiter/records/player_data.h"
#include "core/types/game_enums.h"
#include "engine/scene/component.h"
#include "view/match/step_smoother.h"
#include "view/player/own_ship_prediction.h"
#include "view/player/view_effect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace Velkor {

class CharacterView;
class GameManagerView;

// One pilot on screen, following its seat's dynamic record; it decides nothing about the match.
class PlayerView : public engine::Component {
public:
    // Identity, set by the match view when it makes the view.
    std::string uid;
    std::string _displayName;
    Team teamId = Team::None;
    CharacterId characterId = CharacterId::None;
    bool isCurrentUser = false;
    std::string lookId;  // the look the intro names it by ("green" is the person's own)
    std::shared_ptr<PlayerInGameStats> stats = std::make_shared<PlayerInGameStats>();
    glm::vec4 color{1.0f};  // the team's (or the rival's own) colour
    std::string teamMark;   // its shape, shown by the name with the colour-blind aid on
    glm::vec4 deactiveColor{1.0f};
    float speed = 10.0f;         // the ship's top speed, for the move ratio
    float captureRange = 10.0f;  // size of the team ring
    float maxSkillGauge = 100.0f;
    GameManagerView* gameManager = nullptr;

    // Scene parts: the body (moved and hidden), the label's anchor, the ring under the ship.
    engine::GameObject* modelObjectHolder = nullptr;
    engine::GameObject* headUIHolder = nullptr;
    engine::MeshRenderer* teamIndicator = nullptr;
    engine::GameObject* captureEffect = nullptr;
    engine::GameObject* userIndicator = nullptr;  // the person's own ring, pulsing gently
    CharacterView* characterView = nullptr;

    bool visibleInternal = true;
    glm::vec2 lastNoneZeroDirection{0.0f};
    float currentSpeed = 0.0f;
    glm::vec3 targetPostion{0.0f};
    float skillGauge = 0.0f;
    std::map<PlayerEffectId, ViewEffect> effects;

    const std::string& displayName() const;
    glm::vec2 direction() const { return _direction; }
    void SetDirection(glm::vec2 d) {
        _direction = d;
        if (d != glm::vec2(0.0f)) lastNoneZeroDirection = d;
    }
    PlayerState playerState() const { return _playerState; }
    void SetPlayerState(PlayerState state);

    bool visible() const;
    bool sameTeamToCurrentUser() const;
    bool CanPlay() const;
    bool CanRotate() const;
    bool CanUseSkill() const;
    bool CanMove() const;
    bool CanCapture() const;
    bool IsEnemyAganist(const PlayerView* other) const;
    bool IsVisibleFrom(const PlayerView* other) const;

    void Start() override;
    void Reset();
    // Called every frame by the match view.
    void OnLateUpdate(float deltaTime);
    void ReceivePlayerInfo(const PlayerData& seat);
    void OnGoal(Team goalTeamId);
    void OnWin();
    void OnDefeat();
    // The intro's entrance: the ship dissolves in.
    void Show();

    void AddEffect(const ViewEffect& effect);
    void RemoveEffect(PlayerEffectId kind);
    void RemoveAllEffects();
    bool HasEffect(PlayerEffectId kind) const { return effects.count(kind) != 0; }
    void SetShowDurationEffect(PlayerEffectId kind, bool onlyCurrentUser);
    void SetVisibleInternal(bool on) {
        visibleInternal = on;
        RefreshVisibility();
    }
    void RefreshVisibility();
    // Where the body is drawn this frame, between the last two fixed steps; the person's own ship in
    // a room far away, ahead of the record from their stick.
    glm::vec3 shownPosition() const;
    bool flyingAhead() const { return flyingAhead_; }
    const OwnShipPrediction& prediction() const { return ahead_; }

private:
    void Enter(PlayerState state);
    void Exit(PlayerState state);
    void MovePlayer();
    void Turn();
    void FlyAhead(const PlayerData& seat);
    engine::GameObject* MakeEffectObject(PlayerEffectId kind);
    void BlitzBurst();
    // Where one-shot effects go (they outlive the ship's own objects), and their sparks' seed.
    engine::GameObject* EffectParent() const;
    std::uint32_t EffectSeed();
    void Sound(const std::string& clip);

    glm::vec2 _direction{0.0f};
    PlayerState _playerState = PlayerState::None;
    StepSmoother smoothed_;
    OwnShipPrediction ahead_;
    bool flyingAhead_ = false;
    glm::vec2 aheadInput_{0.0f};
    bool started_ = false;
    std::uint32_t effectsMade_ = 0;
};

}  // namespace Velkor
