#pragma once

#include "core/startup/singleton.h"
#include "core/types/game_enums.h"
#include "match/ball/ball_settings.h"
#include "match/modes/game_mode_settings.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Collision;
}

namespace Velkor {

class Ball;
class Goal;
class Player;
struct PlayerSettings;

// The match of one scene: the seated pilots, the ball, the tuning the scene references, and the
// reports that pilots, ball, walls and goals make to it. The state machine that runs a match from
// finding a room to its result drives these.
class GameManager : public Singleton<GameManager> {
public:
    std::shared_ptr<const PlayerSettings> playerSettings;
    std::shared_ptr<const BallSettings> ballSettings;
    std::shared_ptr<const TeamSoccerSettings> teamSoccerSettings;
    std::shared_ptr<const DodgeBallSettings> dodgeBallSettings;

    Ball* ball = nullptr;
    Player* userPlayer = nullptr;    // the person on this device
    std::vector<Player*> players;    // seat order
    GameState gameState = GameState::None;

    // The pilot with this uid, or none.
    Player* GetPlayer(const std::string& uid) const;

    // A pilot died (attackPlayer may be none); posts the death to the room.
    void OnPlayerDie(Player* player, Player* attackPlayer);
    // A pilot shot the ball; posts the shot to the room.
    void OnPlayerShoot(Player* player);
    // The ball touched a wall: records the first contact point and its normal.
    void OnBallHitWall(const engine::Collision& collision);
    // The ball entered a goal.
    void OnBallHitGoal(Goal* goal);

    // What the match's rules make of the reports; the state machine fills them in.
    std::vector<std::pair<Player*, Player*>> deaths;
    std::vector<Goal*> goalsEntered;
};

}  // namespace Velkor
