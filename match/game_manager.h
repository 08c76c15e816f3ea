#pragma once

#include "core/startup/singleton.h"
#include "core/types/game_enums.h"
#include "match/ball/ball_settings.h"
#include "match/modes/game_mode_settings.h"
#include "match/state/game_state_behaviours.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
struct Collision;
}  // namespace engine

namespace Velkor {

class Ball;
class Entity;
class Goal;
class IAiController;
class MapManager;
class Player;
class SkillObjectBase;
struct PlayerData;
struct PlayerSettings;

// The simulation side of one match: finds a room, lets computer players fill it, seats the pilots,
// counts down, plays by the mode's rules and ends in a result. The owner's device does the deciding.
class GameManager : public Singleton<GameManager> {
public:
    // The computer-player controller for a seat of a mode; set by whoever provides them. None
    // attaches nothing.
    using AiControllerFactory = std::function<IAiController*(Player& pilot, GameMode mode)>;
    static inline AiControllerFactory aiControllerFactory;

    Ball* ball = nullptr;
    std::vector<Player*> players;  // seat order
    std::vector<IAiController*> aiPlayers;
    Goal* blueGoal = nullptr;
    Goal* redGoal = nullptr;
    Player* userPlayer = nullptr;
    MapManager* map = nullptr;
    Team lastGoalTeamId = Team::None;
    std::shared_ptr<const PlayerSettings> playerSettings;
    std::shared_ptr<const BallSettings> ballSettings;
    std::vector<std::unique_ptr<GameStateBehaviour>> behaviours;  // one per GameState 0..10
    GameStateBehaviour* gameBehaviour = nullptr;
    float timeScale = 1.0f;
    std::shared_ptr<const TeamSoccerSettings> teamSoccerSettings;
    std::shared_ptr<const DodgeBallSettings> dodgeBallSettings;
    int teamBlueScore = 0;
    int teamRedScore = 0;
    float remainTime = -1.0f;  // seconds; negative: no clock, or it ran out
    bool suddenDeath = false;
    engine::GameObject* playersParent = nullptr;
    engine::GameObject* entitiesParent = nullptr;
    std::vector<Entity*> entities;
    std::vector<SkillObjectBase*> skillObjects;

    GameManager();
    ~GameManager() override;

    GameState gameState() const { return gameState_; }
    void SetGameState(GameState state);
    float pauseTime() const { return pauseTime_; }
    void SetPauseTime(float seconds);
    void SetTimeScale(float scale);

    Player* GetPlayer(const std::string& uid) const;
    const std::vector<Player*>& GetPlayers() const { return players; }
    std::vector<Player*> AlivePlayers() const;
    std::vector<Player*> GetEnemies(const Player* player) const;
    std::vector<Player*> GetAliveEnemies(const Player* player) const;
    std::vector<Player*> GetVisibleEnemies(const Player* player) const;
    std::pair<Player*, float> GetClosestEnemyAndDistance(const Player* player) const;
    Player* GetClosestEnemy(const Player* player) const { return GetClosestEnemyAndDistance(player).first; }

    void OnPlayerDie(Player* player, Player* attackPlayer);
    void OnPlayerShoot(Player* player);
    void OnBallHitGoal(Goal* goal);
    void OnBallHitWall(const engine::Collision& collision);

    void AddEntity(Entity* entity);
    void RemoveEntity(Entity* entity);
    void AddSkillObject(SkillObjectBase* skillObject);
    void RemoveSkillObject(SkillObjectBase* skillObject);

    // Whether the person on this device owns the room (and so does the deciding work).
    bool IsOwner() const;
    GameMode CurrentMode() const;
    std::shared_ptr<GameModeSettings> CurrentModeSetting() const;
    // Posts a state change to the room.
    void PostState(GameState state);
    // Seats the room's players, gives computer seats their strength, creates the ball.
    void SetUpGame();
    // The level computer seats start at: the people's mean character rank (rounded down) plus one.
    static int ComputerSeatLevel(const std::vector<std::shared_ptr<PlayerData>>& seats);
    // Applies the mode's winning rules to the scores.
    void UpdateScore();
    // `team` gains `points` (Red, or Blue for any other team), then the score is evaluated.
    void AddScore(Team team, int points);
    // Awards a goal into `goal` (scorer's statistic, scores, ball), then evaluates the score.
    void ScoreGoal(Goal* goal);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void ApplyTimeScale();
    void EndWithWinner(Team winner);

    GameState gameState_ = GameState::None;
    float pauseTime_ = 0.0f;
    bool enteredOnce_ = false;
};

}  // namespace Velkor
