#pragma once

#include "ai/decision_data.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "match/ai_controller.h"

#include <glm/glm.hpp>

#include <optional>

namespace Velkor {

class GameManager;
class Goal;
class Player;

// A computer player flying one pilot. Like a person's controls it only writes to the arbiter: a
// streamed direction and capture, release and skill events. A decision step runs at intervals that
// shrink with the level; between steps the steering turns towards the last chosen heading.
class AIPlayerBase : public engine::Component, public IAiController {
public:
    static constexpr int MinLevel = 1;
    static constexpr int MaxLevel = 35;

    Player* player = nullptr;
    float targetAngle = 0.0f;  // degrees
    bool pressedCapture = false;
    std::optional<float> prevTargetAngle = 0.0f;
    int aiLevel_ = 1;
    // Whether it tells the match its seat is ready as it starts; off when the person's own view
    // does (after its intro).
    bool sendsReady = true;
    DecisionData decisionData;

    GameManager* gameManager() const;

    void SetAiLevel(int level) override;
    int aiLevel() const override { return aiLevel_; }
    float AiLevelRatio(int maxLevel) const;
    float AiLevelRatioReverse(int maxLevel) const { return 1.0f - AiLevelRatio(maxLevel); }
    // Seconds between decision steps at the current level.
    float DecisionInterval() const;

    void UpdateCommonCondition();
    void DoAction(const ActionWeightItem& item);
    void PressCapture();
    void ReleaseCapture();
    void DirectionTo(glm::vec3 dir, float randomRange);
    glm::vec2 RandomDirectionTo(glm::vec2 dir, float range) const;
    Goal* GetOurGoal(const Player* pilot) const;
    Goal* GetEnemyGoal(const Player* pilot) const;
    bool GoodToUseSkill() const;
    void UseSkill();
    void UseUrgentSkill(glm::vec2 dir);
    void UseBlitzSkill(glm::vec2 dir);
    bool IsInDanger(glm::vec3 point) const;
    glm::vec2 GetOutOfDangerDirection() const;

    virtual void UpdateDecisionData() = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The running decision loop (ends with an error only if something inside it failed).
    const engine::Task<void>& decisionLoop() const { return loop_; }

protected:
    // Steering of one frame; variants may add to it.
    void Steer();

private:
    engine::Task<void> DecisionLoop();
    void SendSkill(glm::vec3 target);

    engine::Task<void> loop_;
};

}  // namespace Velkor
