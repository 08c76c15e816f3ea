#pragma once

#include "core/startup/bootstrap_initialized.h"

#include <memory>
#include <vector>

namespace Velkor {

class AIPlayerBase;
class GameManager;
class Player;
struct UserStats;

// Moves the computer players' levels during play so the match suits the person: a random bias
// leans towards helping a person who has been losing and challenging one who has been winning.
class AILevelManager : public BootstrapInitialized {
public:
    struct AIInfo {
        AIPlayerBase* aiPlayer = nullptr;
        int initialAILevel = 1;
    };

    class StrategyBase {
    public:
        StrategyBase(AILevelManager& manager, GameManager& game);
        virtual ~StrategyBase() = default;
        virtual void OnUpdate() {}

        AILevelManager* manager;
        GameManager* gameManager;
        Player* userPlayer;
        std::vector<AIInfo> allyAIs, enemyAIs;
    };

    class BattleRoyalStrategy : public StrategyBase {
    public:
        BattleRoyalStrategy(AILevelManager& manager, GameManager& game, int bias);
        int bias;
    };

    class TeamPlayStrategy : public StrategyBase {
    public:
        TeamPlayStrategy(AILevelManager& manager, GameManager& game, int bias);
        int bias;
        int GetTeamScoreGap() const;
        void OnUpdate() override;
    };

    GameManager* gameManager = nullptr;
    std::shared_ptr<UserStats> userStats;
    std::unique_ptr<StrategyBase> strategy;
    float updateTerm = 1.0f;  // seconds between strategy updates
    float elapsedTime = -1.0f;

    void OnBootstrapInitialized() override;
    void Update() override;

    // The bias drawn from the person's win rates: w is weighted from the two records' recent win rates.
    static int DrawBias(float totalWinRate, float modeWinRate, float draw, float scale);

private:
    void CreateStrategy();
};

}  // namespace Velkor
