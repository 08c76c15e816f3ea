#pragma once

#include "core/types/game_enums.h"
#include "core/types/game_result_type.h"

#include <memory>
#include <string>

namespace Velkor {

class GameManagerView;
class PlayerView;

// What the match view does in one game state. The simulation decides the states; these only show
// them, count the score as this device sees it and judge this person's result.
class BaseBehaviour {
public:
    explicit BaseBehaviour(GameManagerView* game) : game(game) {}
    virtual ~BaseBehaviour() = default;

    float elapsedTime = 0.0f;
    GameManagerView* game;

    void Enter(GameState previous) {
        elapsedTime = 0.0f;
        OnEnter(previous);
    }
    void Exit(GameState next) { OnExit(next); }
    void Update(float deltaTime) {
        elapsedTime += deltaTime;
        OnUpdate();
    }

    virtual void OnUpdate() {}
    virtual void OnEnter(GameState) {}
    virtual void OnExit(GameState) {}
    virtual void OnPlayerDie(PlayerView*, const std::string& /*attackPlayerUid*/) {}
    virtual void OnPlayerShoot(PlayerView*) {}
    virtual void OnBallHitGoal(Team /*goalTeam*/) {}
};

// One behaviour per game state, indexed by the state's value.
std::unique_ptr<BaseBehaviour> MakeViewBehaviour(GameState state, GameManagerView* game);

}  // namespace Velkor
