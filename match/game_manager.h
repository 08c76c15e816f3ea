#pragma once

#include "core/startup/singleton.h"
#include "core/types/game_enums.h"
#include "core/types/game_result_type.h"
#include "match/ball/ball_settings.h"
#include "match/context/match_context.h"
#include "match/follow/room_follower.h"
#include "match/state/game_state_behaviours.h"
#include "rules/modes/game_mode_settings.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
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
class GameArbiter;
class Goal;
class IAiController;
class MapManager;
class Player;
class SkillObjectBase;
struct PlayerData;
struct PlayerSettings;

// The simulation side of one match: finds a room, lets computer players fill it, seats the pilots,
// counts down, plays by the mode's rules and ends in a result. Only the authority runs the rules;
// a follower finds the room and then follows what the authority writes into it.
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
    // The tutorial's steps start play themselves: the seats' ready signals do not count down.
    bool scriptedStart = false;
    engine::GameObject* playersParent = nullptr;
    engine::GameObject* entitiesParent = nullptr;
    std::vector<Entity*> entities;
    std::vector<SkillObjectBase*> skillObjects;

    explicit GameManager(MatchContext context);
    ~GameManager() override;

    const MatchContext& context() const { return context_; }
    bool IsAuthority() const { return context_.authority; }
    // The uid of the person's seat on this device; empty on a server, or before the arbiter exists.
    const std::string& localSeatUid() const { return localSeatUid_; }
    // Creates the match's arbiter through the context's factory and hands it this side's seat.
    GameArbiter* CreateContextArbiter(engine::GameObject& host);
    // The next id for one of the match's entities.
    int TakeEntityId();

    // On a follower: what it has read of the room so far.
    const RoomFollower& follower() const { return follower_; }
    bool following() const { return following_; }
    // A follower that found its room starts following it instead of running the rules.
    void StartFollowing();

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

    // Whether this side does the deciding work for the room it is in: the authority, once it has one.
    bool IsOwner() const;
    // The outcome for one seat once the authority decided the match: Win when its pilot is among
    // the winners, Draw when nobody won, Defeated otherwise; none before the end.
    std::optional<GameResultType> ResultFor(const std::string& seatUid) const;
    bool decided() const { return decided_; }
    // Records these pilots as the match's winners (none: a draw).
    void DecideWinners(const std::vector<Player*>& winners);
    // Decides the winners and enters this side's own seat's result (Win or Defeat), or Win for a
    // side that seats nobody and only hosts the match.
    void EndWithWinners(const std::vector<Player*>& winners);
    // The pilots on `pivot`'s side (not its enemies), or the others when `pivotSide` is false.
    std::vector<Player*> SideOf(const Player* pivot, bool pivotSide) const;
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

    MatchContext context_;
    std::string localSeatUid_;
    std::vector<std::string> winnerUids_;
    bool decided_ = false;
    RoomFollower follower_;
    bool following_ = false;
    bool leftForMenu_ = false;
    bool installedRandom_ = false;
    GameState gameState_ = GameState::None;
    float pauseTime_ = 0.0f;
    bool enteredOnce_ = false;
};

}  // namespace Velkor
