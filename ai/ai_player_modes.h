#pragma once

#include "ai/ai_player_base.h"

namespace Velkor {

// A free-for-all hunter: circles the ball, takes it, shoots at the nearest enemy.
class AIPlayerLMS : public AIPlayerBase {
public:
    void UpdateDecisionData() override;
};

// Dodge ball plays by the same rules.
class AIPlayerDB : public AIPlayerLMS {};

// Team soccer: guards its goal as the ball threatens it, attacks the enemy goal with the ball.
class AIPlayerTS : public AIPlayerBase {
public:
    void UpdateDecisionData() override;
    // How threatening the ball is to our goal (0 to 1, or 2 when it is heading in) and whether it is.
    std::pair<float, bool> RateThreat() const;
};

// The tutorial's scripted opponent: catches the person's shot once, then heads for its goal post.
class AIPlayerTutorial : public AIPlayerBase {
public:
    bool hasCaptured = false;
    void Update() override;
    void UpdateDecisionData() override;
};

// Adds the rule every hunter and team player shares: flee a danger zone in proportion to the rest.
void AddDangerRule(AIPlayerBase& ai);

}  // namespace Velkor
