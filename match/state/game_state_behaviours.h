/*
 * Splits a match into states, each a class built on GameStateBehaviour, directly or through
 * ResultBehaviour, that overrides just the hooks it needs. The hooks do nothing by default, so a
 * notification a state does not override has no effect in it. The states keep little data of their
 * own and work on the match through the shared game pointer.
 */
#pragma once

#include "arbiter/records/game_room_data.h"
#include "core/types/game_enums.h"
#include "core/types/game_result_type.h"
#include "engine/task/task.h"

#include <memory>

namespace Velkor {

class GameManager;
class Goal;
class Player;

// One state of the match. The match drives OnUpdate every frame and OnFixedUpdate every physics
// step, and hands the match's notifications to the current state first.
class GameStateBehaviour {
public:
    explicit GameStateBehaviour(GameManager& owner) : game(&owner) {}
    virtual ~GameStateBehaviour() = default;

    float elapsedTimeFixed = 0.0f;  // physics-step seconds in this state
    float elapsedTime = 0.0f;       // frame seconds in this state
    // Not owned: the match must outlive its states.
    GameManager* game;

    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnEnter(GameState /*previous*/) {}
    virtual void OnExit(GameState /*next*/) {}
    virtual void OnPlayerDie(Player* /*player*/) {}
    virtual void OnPlayerShoot(Player* /*player*/) {}
    virtual void OnBallHitGoal(Goal* /*goal*/) {}
};

// Waits for the program's start-up and then creates the arbiter, working from the physics step
// while the states after it use the frame update.
class InitializingBehaviour : public GameStateBehaviour {
public:
    using GameStateBehaviour::GameStateBehaviour;
    // Empty until start-up has finished; its completion is the signal to go on.
    engine::Task<void> gameArbiterInitTask;
    void OnEnter(GameState) override;
    void OnFixedUpdate() override;

private:
    engine::Task<void> CreateArbiter();
    bool started_ = false;
};

// Polls one room search and leaves either for the match or for the main menu.
class FindingBehaviour : public GameStateBehaviour {
public:
    using GameStateBehaviour::GameStateBehaviour;
    engine::Task<std::shared_ptr<GameRoomData>> findingRoomTask;
    void OnEnter(GameState) override;
    void OnUpdate() override;

private:
    // Set when the menu has been requested, so that it is requested once per entry.
    bool leaving_ = false;
};

// Has work for the owner alone: it fills free seats with computer pilots until the mode's count is
// reached.
class WaitingBehaviour : public GameStateBehaviour {
public:
    using GameStateBehaviour::GameStateBehaviour;
    void OnUpdate() override;

private:
    void AddComputerPlayer(GameRoomData& room, int seats);
};

// Arranges the seats on entry, then waits for every one of them to report ready.
class ReadyBehaviour : public GameStateBehaviour {
public:
    using GameStateBehaviour::GameStateBehaviour;
    void OnEnter(GameState) override;
    void OnUpdate() override;
};

class CountDownBehaviour : public GameStateBehaviour {
public:
    using GameStateBehaviour::GameStateBehaviour;
    // Seconds; the match starts on the first frame past this time.
    float initialCountDown = 5.0f;
    void OnEnter(GameState) override;
    void OnUpdate() override;
};

// Applies the mode's rules to deaths, shots and goals, and runs the match clock.
class PlayingBehaviour : public GameStateBehaviour {
public:
    using GameStateBehaviour::GameStateBehaviour;
    void OnEnter(GameState) override;
    void OnUpdate() override;
    void OnPlayerDie(Player* player) override;
    void OnPlayerShoot(Player* player) override;
    void OnBallHitGoal(Goal* goal) override;

private:
    float fightOutTime_ = 0.0f;  // seconds since the last person went out
};

// One class serves win, defeat and draw; type matters only if the match has not yet decided its
// winners on entry.
class ResultBehaviour : public GameStateBehaviour {
public:
    ResultBehaviour(GameManager& owner, GameResultType t) : GameStateBehaviour(owner), type(t) {}
    GameResultType type;
    void OnEnter(GameState) override;
    void OnUpdate() override;
    void OnPlayerDie(Player* player) override;

private:
    // The person is out of a free-for-all and the rest fly on to its end.
    bool fightingOut_ = false;
};

class WinBehaviour : public ResultBehaviour {
public:
    explicit WinBehaviour(GameManager& owner) : ResultBehaviour(owner, GameResultType::Win) {}
};
class DefeatBehaviour : public ResultBehaviour {
public:
    explicit DefeatBehaviour(GameManager& owner) : ResultBehaviour(owner, GameResultType::Defeated) {}
};
class DrawBehaviour : public ResultBehaviour {
public:
    explicit DrawBehaviour(GameManager& owner) : ResultBehaviour(owner, GameResultType::Draw) {}
};

// Puts pilots and ball back in place, then returns to Playing after countDown seconds.
class ResetBehaviour : public GameStateBehaviour {
public:
    using GameStateBehaviour::GameStateBehaviour;
    float countDown = 4.0f;
    void OnEnter(GameState) override;
    void OnUpdate() override;
};

// Takes the pilots out of play for countDown seconds and hands over to Reset.
class GoalBehaviour : public GameStateBehaviour {
public:
    using GameStateBehaviour::GameStateBehaviour;
    float countDown = 3.0f;
    void OnEnter(GameState) override;
    void OnUpdate() override;
    void OnExit(GameState) override;
};

}  // namespace Velkor
