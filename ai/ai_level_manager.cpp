/*
 * Adjusts computer players' levels around the level each one had when the strategy was built. The
 * first qualifying Update creates a strategy from the game mode and a bias drawn once; after that
 * Update counts down updateTerm and calls OnUpdate. Last-man-standing levels shift once, in the
 * constructor, while team levels are recomputed from the score on each call.
 */
#include "ai/ai_level_manager.h"

#include "ai/ai_player_base.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "profile/user/user_manager.h"

#include <algorithm>
#include <cmath>

namespace Velkor {

AILevelManager::StrategyBase::StrategyBase(AILevelManager& m, GameManager& game)
    : manager(&m), gameManager(&game), userPlayer(game.userPlayer) {
    for (IAiController* controller : game.aiPlayers) {
        auto* ai = dynamic_cast<AIPlayerBase*>(controller);
        if (!ai) continue;
        AIInfo info{ai, ai->aiLevel()};
        // With no pilot for the person (a server, a watcher) every computer player is an enemy.
        const bool enemy = ai->player && ai->player->IsEnemyAganist(userPlayer);
        (enemy ? enemyAIs : allyAIs).push_back(info);
    }
}

AILevelManager::BattleRoyalStrategy::BattleRoyalStrategy(AILevelManager& m, GameManager& game, int b)
    : StrategyBase(m, game), bias(b) {
    // Runs once, as this strategy inherits the empty OnUpdate. With a bias of 6 an enemy of level
    // 10 drops to 4; a negative bias raises it.
    for (auto& info : enemyAIs) info.aiPlayer->SetAiLevel(info.initialAILevel - bias);
}

AILevelManager::TeamPlayStrategy::TeamPlayStrategy(AILevelManager& m, GameManager& game, int b)
    : StrategyBase(m, game), bias(b) {}

int AILevelManager::TeamPlayStrategy::GetTeamScoreGap() const {
    if (!userPlayer) return 0;
    switch (userPlayer->teamId) {
        case Team::Red: return gameManager->teamRedScore - gameManager->teamBlueScore;
        case Team::Blue: return gameManager->teamBlueScore - gameManager->teamRedScore;
        default: return 0;
    }
}

void AILevelManager::TeamPlayStrategy::OnUpdate() {
    // Starting from the initial levels keeps repeated updates from piling up. With bias 4 and the
    // person's team one point ahead, adjust is 6: allies gain 6 levels and enemies lose 6.
    const int adjust = (bias - GetTeamScoreGap()) * 2;
    for (auto& info : allyAIs) info.aiPlayer->SetAiLevel(info.initialAILevel + adjust);
    for (auto& info : enemyAIs) info.aiPlayer->SetAiLevel(info.initialAILevel - adjust);
}

void AILevelManager::OnBootstrapInitialized() {
    gameManager = GameManager::Instance();
    if (auto* users = UserManager::Instance()) userStats = users->Stats();
    elapsedTime = updateTerm;
}

int AILevelManager::DrawBias(float totalWinRate, float modeWinRate, float draw, float scale) {
    // The mode's own record counts four times as much as the overall one. With both rates at 0.5,
    // a draw of 0.9 and a scale of 10 the bias is 4; a draw of 0.1 gives -4.
    const float w = std::clamp(totalWinRate * 0.19999999f + modeWinRate * 0.8f, 0.0f, 1.0f);
    return static_cast<int>(std::nearbyint((draw - w) * scale));  // halves go to the even neighbour
}

void AILevelManager::CreateStrategy() {
    const GameMode mode = gameManager->CurrentMode();
    std::shared_ptr<GameBasicStats> modeStats = userStats ? userStats->GetStatsByGameMode(mode) : nullptr;
    const float t = userStats && userStats->totalGameStats ? userStats->totalGameStats->recentWinRate : 0.0f;
    const float m = modeStats ? modeStats->recentWinRate : 0.0f;
    const float v = engine::Random::Value();
    if (mode == GameMode::LastManStanding) strategy = std::make_unique<BattleRoyalStrategy>(*this, *gameManager, DrawBias(t, m, v, 15.0f));
    else strategy = std::make_unique<TeamPlayStrategy>(*this, *gameManager, DrawBias(t, m, v, 10.0f));
}

void AILevelManager::Update() {
    if (!gameManager || gameManager->gameState() != GameState::Playing || elapsedTime <= 0.0f || gameManager->aiPlayers.empty())
        return;
    // Left until the first playing frame with computer players, because the strategy's constructor
    // copies their list and levels.
    if (!strategy) CreateStrategy();
    elapsedTime -= engine::time().deltaTime;
    if (elapsedTime < 0.0f) {
        strategy->OnUpdate();
        elapsedTime = updateTerm;
    }
}

}  // namespace Velkor
