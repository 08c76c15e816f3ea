/*
 * Drives one match as a state machine and holds what its states share: pilots, ball, scores, clock
 * and result. On the authority, SetGameState switches between the behaviours, Update and
 * FixedUpdate run the current one, and scoring leads through AddScore and UpdateScore to
 * EndWithWinners, which enters the final state. A follower calls StartFollowing instead, after
 * which its state is read from the room record and SetGameState must not be called.
 * CreateContextArbiter has to run before SetUpGame, which needs the room and the local seat's uid.
 */
#include "match/game_manager.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/records/game_events.h"
#include "core/startup/bootstrap.h"
#include "engine/log/log.h"
#include "engine/loop/application.h"
#include "engine/physics/collision.h"
#include "engine/scene/game_object.h"
#include "engine/scene/templates.h"
#include "engine/time/time.h"
#include "engine/util/assert.h"
#include "match/ai_controller.h"
#include "match/arena/game_layers.h"
#include "match/arena/goal.h"
#include "match/ball/ball.h"
#include "match/entity.h"
#include "pilot/player/player.h"
#include "pilot/player/player_settings.h"
#include "profile/characters/character_manager.h"
#include "rules/modes/game_mode_manager.h"

#include <algorithm>

namespace Velkor {

// SetGameState uses the numeric value of a GameState as the index into this list, so the order
// here must match the enum. A new state needs its behaviour at the same position.
GameManager::GameManager(MatchContext context) : context_(std::move(context)) {
    behaviours.push_back(std::make_unique<InitializingBehaviour>(*this));
    behaviours.push_back(std::make_unique<FindingBehaviour>(*this));
    behaviours.push_back(std::make_unique<WaitingBehaviour>(*this));
    behaviours.push_back(std::make_unique<ReadyBehaviour>(*this));
    behaviours.push_back(std::make_unique<CountDownBehaviour>(*this));
    behaviours.push_back(std::make_unique<PlayingBehaviour>(*this));
    behaviours.push_back(std::make_unique<WinBehaviour>(*this));
    behaviours.push_back(std::make_unique<DefeatBehaviour>(*this));
    behaviours.push_back(std::make_unique<DrawBehaviour>(*this));
    behaviours.push_back(std::make_unique<ResetBehaviour>(*this));
    behaviours.push_back(std::make_unique<GoalBehaviour>(*this));
}

GameManager::~GameManager() = default;

void GameManager::Awake() { Singleton<GameManager>::Awake(); }

void GameManager::OnEnable() {
    // A surviving manager that is enabled again keeps its running match; without the flag it would
    // start over at Initializing.
    if (enteredOnce_ || !IsSurvivor()) return;
    enteredOnce_ = true;
    // From here on every draw of the match's code comes from the match's own stream.
    if (context_.random) {
        engine::Application::Current().UseRandom(context_.random);
        installedRandom_ = true;
    }
    engine::time().timeScale = 1.0f;
    SetGameState(GameState::Initializing);
}

void GameManager::OnDestroy() {
    // Read before the base class's teardown, so the answer still describes this object as it was
    // during the match. A duplicate manager must not touch the time scale or end the arbiter of
    // the real match.
    const bool survivor = IsSurvivor();
    Singleton<GameManager>::OnDestroy();
    if (!survivor || !engine::Application::HasCurrent()) return;
    // Takes the match's stream out again, but only if OnEnable put one in; otherwise the
    // application's stream was never replaced.
    if (installedRandom_) engine::Application::Current().UseRandom(nullptr);
    engine::time().timeScale = 1.0f;
    if (auto* arbiter = GameArbiter::Instance()) arbiter->Terminate();
}

GameArbiter* GameManager::CreateContextArbiter(engine::GameObject& host) {
    VELKOR_ASSERT(context_.arbiterFactory, "a match context without an arbiter factory");
    GameArbiter* arbiter = context_.arbiterFactory(host);
    VELKOR_ASSERT(arbiter, "the arbiter factory made no arbiter");
    auto seat = context_.makeLocalSeat ? context_.makeLocalSeat() : nullptr;
    // The uid is copied before the seat is moved into the arbiter on the next line. With no seat
    // it stays empty, which SetUpGame and EndWithWinners read as a side that seats nobody.
    localSeatUid_ = seat ? seat->uid : std::string();
    arbiter->userSeat = std::move(seat);
    return arbiter;
}

int GameManager::TakeEntityId() {
    // Both sources count upwards from their own counter, so the choice must stay the same for a
    // whole match or ids could repeat.
    return (context_.entityIds ? *context_.entityIds : ApplicationEntityIds()).Take();
}

void GameManager::StartFollowing() {
    VELKOR_ASSERT(!IsAuthority(), "the authority runs the rules; only a follower follows");
    // The running behaviour gets its exit call with None, as no other state follows it. With the
    // pointer cleared, FixedUpdate runs no rules on a follower.
    if (gameBehaviour) gameBehaviour->OnExit(GameState::None);
    gameBehaviour = nullptr;
    following_ = true;
}

// ---- state and time -------------------------------------------------------------------------

void GameManager::SetGameState(GameState state) {
    // Entering the current state again does nothing: its timers run on and neither OnExit nor
    // OnEnter is called.
    if (state == gameState_) return;
    const int index = static_cast<int>(state);
    VELKOR_ASSERT(index >= 0 && index < static_cast<int>(behaviours.size()), "a match state with no behaviour");
    VELKOR_ASSERT(!following_, "a follower's state comes from the room");
    const GameState previous = gameState_;
    // Changed before OnExit, so the leaving behaviour already sees the new state through
    // gameState().
    gameState_ = state;
    if (gameBehaviour) gameBehaviour->OnExit(state);
    gameBehaviour = behaviours[static_cast<std::size_t>(index)].get();
    gameBehaviour->elapsedTimeFixed = 0.0f;
    gameBehaviour->elapsedTime = 0.0f;
    // Stays last because a behaviour may switch state again from inside OnEnter; any step after it
    // would then act on a state that has already been left.
    gameBehaviour->OnEnter(previous);
}

void GameManager::Update() {
    if (following_) {
        auto* arbiter = GameArbiter::Instance();
        if (arbiter && !leftForMenu_) {
            // The room went with the server that ran it: back to the menu, saying so once.
            if (const std::string why = arbiter->RoomLostReason(); !why.empty()) {
                // Set before the scene load, so later frames neither warn nor ask for the menu
                // again.
                leftForMenu_ = true;
                engine::Log::Warning("[GameManager:Update] {0}", why);
                if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("NewMainMenu", why);
                return;
            }
        }
        if (arbiter && arbiter->LastUpdatedGameRoomData()) {
            // Called every frame with the whole record; the follower remembers how many events it
            // has handled and takes just the new ones.
            follower_.Follow(*arbiter->LastUpdatedGameRoomData());
            // Until the first state event arrives the follower shows Waiting, since it has already
            // found its room.
            gameState_ = follower_.gameState() == GameState::None ? GameState::Waiting : follower_.gameState();
        }
        return;
    }
    if (!gameBehaviour) return;
    // Time is added before the behaviour runs, so its first update already sees one frame's worth
    // instead of zero.
    gameBehaviour->elapsedTime += engine::time().deltaTime;
    gameBehaviour->OnUpdate();
}

void GameManager::FixedUpdate() {
    if (gameBehaviour) {
        gameBehaviour->elapsedTimeFixed += engine::time().fixedDeltaTime;
        gameBehaviour->OnFixedUpdate();
    }
    if (pauseTime_ > 0.0f) {
        // Clamped at zero, so the last step applies the plain timeScale again and the countdown
        // then stops.
        pauseTime_ = std::max(0.0f, pauseTime_ - engine::time().fixedDeltaTime);
        ApplyTimeScale();
    }
}

void GameManager::SetPauseTime(float seconds) {
    // Replaces whatever pause is still running; the two do not add up.
    pauseTime_ = seconds;
    ApplyTimeScale();
}

void GameManager::SetTimeScale(float scale) {
    timeScale = scale;
    ApplyTimeScale();
}

void GameManager::ApplyTimeScale() {
    const float p = pauseTime_;
    // The longer the remaining pause, the slower the game, between a tenth of timeScale and all of
    // it. With timeScale 1, a pause of 2 seconds gives 0.1, 0.5 gives 0.2, and 0.1 or less gives
    // 1, so speed climbs back as the pause runs out.
    engine::time().timeScale = p > 0.0f ? std::max(0.1f, std::min(1.0f, 0.1f / p)) * timeScale : timeScale;
}

// ---- queries --------------------------------------------------------------------------------

Player* GameManager::GetPlayer(const std::string& uid) const {
    for (Player* p : players)
        if (p && p->uid == uid) return p;
    return nullptr;
}

std::vector<Player*> GameManager::AlivePlayers() const {
    std::vector<Player*> out;
    for (Player* p : players)
        if (p->playerState() != PlayerState::Die) out.push_back(p);
    return out;
}

std::vector<Player*> GameManager::GetEnemies(const Player* player) const {
    std::vector<Player*> out;
    for (Player* p : players)
        if (p->IsEnemyAganist(player)) out.push_back(p);
    return out;
}

namespace {
bool IsAliveEnemyOf(const Player* p, const Player* player) {
    return p->IsEnemyAganist(player) && p->playerState() != PlayerState::Die;
}
// Includes the alive test, so a dead enemy is never reported as visible.
bool IsVisibleEnemyOf(const Player* p, const Player* player) {
    return IsAliveEnemyOf(p, player) && p->IsVisibleFrom(player);
}
}  // namespace

std::vector<Player*> GameManager::GetAliveEnemies(const Player* player) const {
    std::vector<Player*> out;
    for (Player* p : players)
        if (IsAliveEnemyOf(p, player)) out.push_back(p);
    return out;
}

std::vector<Player*> GameManager::GetVisibleEnemies(const Player* player) const {
    std::vector<Player*> out;
    for (Player* p : players)
        if (IsVisibleEnemyOf(p, player)) out.push_back(p);
    return out;
}

// Runs at every decision of every computer player: one pass, no lists.
std::pair<Player*, float> GameManager::GetClosestEnemyAndDistance(const Player* player) const {
    // With no visible enemy the result is a null pilot and the largest float, so a plain "closer
    // than" test on the distance fails by itself.
    std::pair<Player*, float> best{nullptr, std::numeric_limits<float>::max()};
    if (!player) return best;
    const glm::vec3 from = player->bodyTransform().position();
    for (Player* p : players) {
        if (!IsVisibleEnemyOf(p, player)) continue;
        const float d = glm::length(p->bodyTransform().position() - from);
        // The strict comparison keeps the earlier seat when two enemies are equally far away.
        if (d < best.second) best = {p, d};
    }
    return best;
}

// ---- notifications --------------------------------------------------------------------------

void GameManager::OnPlayerDie(Player* player, Player* attackPlayer) {
    // The behaviour reacts first, so anything it posts is sent ahead of the death event. A missing
    // victim or attacker is posted as an empty uid.
    if (gameBehaviour) gameBehaviour->OnPlayerDie(player);
    GameEventPlayerDie e;
    e.playerUid = player ? player->uid : std::string();
    e.attackPlayerUid = attackPlayer ? attackPlayer->uid : std::string();
    GameArbiter::PostToRoom(e);
}

void GameManager::OnPlayerShoot(Player* player) {
    if (gameBehaviour) gameBehaviour->OnPlayerShoot(player);
    GameEventPlayerShoot e;
    e.playerUid = player ? player->uid : std::string();
    GameArbiter::PostToRoom(e);
}

void GameManager::OnBallHitGoal(Goal* goal) {
    // The tutorial is won by shooting the rival down: a practice shot that rebounds into a goal
    // scores nothing, and the ball comes back to the middle.
    if (CurrentMode() == GameMode::Tutorial) {
        // Only a free ball is put back; one that is held stays with its holder.
        if (ball && ball->ballState == BallState::Normal) ball->Reset();
        return;
    }
    if (gameBehaviour) gameBehaviour->OnBallHitGoal(goal);
    GameEventGoal e;
    // Names the team whose goal was hit, not the team that gains from it.
    e.team = goal ? goal->teamId : Team::None;
    GameArbiter::PostToRoom(e);
}

void GameManager::OnBallHitWall(const engine::Collision& collision) {
    GameEventHitWall e;
    e.position = collision.point;
    e.normal = collision.normal;
    GameArbiter::PostToRoom(e);
}

void GameManager::PostState(GameState state) {
    // This only tells the room; gameState_ is changed by SetGameState.
    VELKOR_ASSERT(IsAuthority(), "a follower posted a match state");
    GameEventState e;
    e.state = state;
    GameArbiter::PostToRoom(e);
}

// ---- entities -------------------------------------------------------------------------------

void GameManager::AddEntity(Entity* entity) {
    if (!entity) return;
    if (entitiesParent) entity->transform().SetParent(&entitiesParent->transform(), true);
    entities.push_back(entity);
}

// Erasing something that is not in the list does nothing, so removing twice is harmless. The lists
// hold plain pointers, and the manager deletes none of these objects.
void GameManager::RemoveEntity(Entity* entity) { std::erase(entities, entity); }
void GameManager::AddSkillObject(SkillObjectBase* skillObject) { skillObjects.push_back(skillObject); }
void GameManager::RemoveSkillObject(SkillObjectBase* skillObject) { std::erase(skillObjects, skillObject); }

// ---- rules ----------------------------------------------------------------------------------

bool GameManager::IsOwner() const {
    auto* arbiter = GameArbiter::Instance();
    // Being the authority is not enough: until the arbiter has room data there is nothing to
    // decide on.
    return IsAuthority() && arbiter && arbiter->LastUpdatedGameRoomData();
}

GameMode GameManager::CurrentMode() const {
    auto* modes = GameModeManager::Instance();
    return modes ? modes->CurrentMode() : GameMode::None;
}

std::shared_ptr<GameModeSettings> GameManager::CurrentModeSetting() const {
    auto* modes = GameModeManager::Instance();
    return modes ? modes->CurrentModeSetting() : nullptr;
}

void GameManager::SetUpGame() {
    auto* arbiter = GameArbiter::Instance();
    auto room = arbiter ? arbiter->LastUpdatedGameRoomData() : nullptr;
    const GameMode mode = CurrentMode();
    // A follower, or an authority still without a room, creates no pilots and no ball here.
    if (IsOwner() && room) {
        players.clear();
        aiPlayers.clear();
        userPlayer = nullptr;
        auto modeSettings = CurrentModeSetting();
        const std::string& userId = localSeatUid_;
        const std::string prefab = playerSettings ? playerSettings->playerPrefab : "Player";
        std::vector<std::pair<IAiController*, std::shared_ptr<PlayerData>>> computerSeats;
        // The index picks both the seat and its start position in the mode settings, so a seat
        // whose prefab cannot be made does not shift the places of those after it.
        for (std::size_t i = 0; i < room->players.size(); ++i) {
            const auto& seat = room->players[i];
            auto* object = engine::Templates::Instantiate(prefab, playersParent);
            if (!object) continue;
            object->SetName(seat->displayName);
            auto* pilot = object->GetComponent<Player>();
            // The identity, manager, character and team are filled in before the controller
            // factory below receives the pilot.
            pilot->uid = seat->uid;
            pilot->SetDisplayName(seat->displayName);
            pilot->gameManager = this;
            if (auto* characters = CharacterManager::Instance())
                pilot->characterSettings = characters->GetCharacterSettings(seat->characterId);
            pilot->teamId = seat->team;
            // Seats beyond the mode's list of positions keep the placement their prefab gives
            // them.
            if (modeSettings && i < modeSettings->playerInfos.size() && pilot->modelObjectHolder) {
                pilot->modelObjectHolder->transform().SetLocalPosition(modeSettings->playerInfos[i]->position);
                pilot->modelObjectHolder->transform().SetLocalEulerAngles(modeSettings->playerInfos[i]->rotation);
            }
            if (seat->IsComputer() && aiControllerFactory)
                if (IAiController* controller = aiControllerFactory(*pilot, mode)) {
                    aiPlayers.push_back(controller);
                    computerSeats.emplace_back(controller, seat);
                }
            players.push_back(pilot);
            // The empty check keeps a server, which has no local seat, from claiming a seat that
            // has an empty uid.
            const bool isUser = !userId.empty() && seat->uid == userId;
            if (isUser) userPlayer = pilot;
            pilot->SetBodyTag(isUser ? GameTags::Player : GameTags::OtherPlayer);
        }
        // Computer players are as strong as the people in the room, a little spread out.
        const int level = ComputerSeatLevel(room->players);
        for (IAiController* c : aiPlayers) c->SetAiLevel(level);
        // With three or more computer players, the first goes one level up and the second one
        // down: a level of 4 becomes 5, 3, 4. The average stays the same.
        if (aiPlayers.size() >= 3) {
            aiPlayers[0]->SetAiLevel(aiPlayers[0]->aiLevel() + 1);
            aiPlayers[1]->SetAiLevel(aiPlayers[1]->aiLevel() - 1);
        }
        // Written after the spread, so the room's seats show the level each controller ended up
        // with. ComputerSeatLevel skips computer seats, so these values never feed back into it.
        for (auto& [controller, seat] : computerSeats) seat->characterRank = controller->aiLevel();

        const std::string ballPrefab = ballSettings ? ballSettings->ballPrefab : "Ball";
        if (auto* ballObject = engine::Templates::Instantiate(ballPrefab, entitiesParent)) {
            ball = ballObject->GetComponent<Ball>();
            // Without this link the ball would use default settings and let go of its holder at
            // once, as it looks both up through the manager.
            if (ball) ball->gameManager = this;
        }
    }
    // Outside the owner's block, so the clock is set even where no pilots are created.
    if (mode == GameMode::DodgeBall && dodgeBallSettings) remainTime = dodgeBallSettings->playTime;
}

int GameManager::ComputerSeatLevel(const std::vector<std::shared_ptr<PlayerData>>& seats) {
    int sum = 0, people = 0;
    for (const auto& seat : seats)
        if (seat && !seat->IsComputer()) {
            sum += seat->characterRank;
            ++people;
        }
    // Integer division rounds down: ranks 3 and 4 give 7 / 2 = 3, so level 4. A room without
    // people gives level 1.
    return (people > 0 ? sum / people : 0) + 1;
}

void GameManager::UpdateScore() {
    switch (CurrentMode()) {
        case GameMode::DodgeBall:
            // The clock has to fall below zero; at exactly zero the match is still on.
            if (remainTime >= 0.0f) return;
            if (teamBlueScore == teamRedScore) {
                // A tie at the end of the clock does not finish the match. Once a later score
                // breaks it, the next evaluation ends the match with that winner.
                suddenDeath = true;
                return;
            }
            EndWithWinner(teamRedScore > teamBlueScore ? Team::Red : Team::Blue);
            return;
        case GameMode::TeamSoccer: {
            const int win = teamSoccerSettings ? teamSoccerSettings->winScore : 0;
            if (teamBlueScore >= win) EndWithWinner(Team::Blue);
            else if (teamRedScore >= win) EndWithWinner(Team::Red);
            return;
        }
        default: return;
    }
}

// May end the match before it returns, so a caller must look at gameState_ again before changing
// state itself.
void GameManager::AddScore(Team team, int points) {
    (team == Team::Red ? teamRedScore : teamBlueScore) += points;
    UpdateScore();
}

void GameManager::EndWithWinner(Team winner) {
    std::vector<Player*> winners;
    for (Player* p : players)
        if (p->teamId == winner) winners.push_back(p);
    EndWithWinners(winners);
}

std::vector<Player*> GameManager::SideOf(const Player* pivot, bool pivotSide) const {
    std::vector<Player*> out;
    // The enemy test and the wanted side must differ: for true the non-enemies are kept, for false
    // the enemies. Without a pivot nobody counts as an enemy, so true returns everyone and false
    // nobody.
    for (Player* p : players)
        if ((pivot && p->IsEnemyAganist(pivot)) != pivotSide) out.push_back(p);
    return out;
}

void GameManager::DecideWinners(const std::vector<Player*>& winners) {
    VELKOR_ASSERT(IsAuthority(), "a follower decided a match");
    winnerUids_.clear();
    for (Player* p : winners) winnerUids_.push_back(p->uid);
    // Tells a draw, decided with an empty winner list, from a match that is still open.
    decided_ = true;
}

void GameManager::EndWithWinners(const std::vector<Player*>& winners) {
    DecideWinners(winners);
    // A side with no seat has no result of its own, so Win serves there just as the final state.
    if (localSeatUid_.empty()) {
        SetGameState(GameState::Win);
        return;
    }
    // ResultFor has an answer here only because DecideWinners ran first.
    SetGameState(ResultFor(localSeatUid_) == GameResultType::Win ? GameState::Win : GameState::Defeat);
}

std::optional<GameResultType> GameManager::ResultFor(const std::string& seatUid) const {
    // Must come before the empty check, or an unfinished match would be reported as a draw. Once
    // there are winners, a uid that is not among them, even an unknown one, gets Defeated.
    if (!decided_) return std::nullopt;
    if (winnerUids_.empty()) return GameResultType::Draw;
    const bool won = std::find(winnerUids_.begin(), winnerUids_.end(), seatUid) != winnerUids_.end();
    return won ? GameResultType::Win : GameResultType::Defeated;
}

void GameManager::ScoreGoal(Goal* goal) {
    // A ball that nobody has held since its last reset scores nothing.
    if (!ball || !goal || ball->capturedByUid.empty()) return;
    Player* owner = GetPlayer(ball->capturedByUid);
    if (owner && owner->teamId != goal->teamId) owner->stats->goal += 1;  // an own goal counts for nobody
    lastGoalTeamId = goal->teamId;
    ball->OnGoal();
    // The points go to the side opposite the goal, even for an own goal: a ball in Blue's goal
    // gives Red goalScore, or 1 without settings.
    AddScore(goal->teamId == Team::Blue ? Team::Red : Team::Blue, teamSoccerSettings ? teamSoccerSettings->goalScore : 1);
    // AddScore may already have moved the match to its final state; without this check the Goal
    // state would replace the result.
    if (gameState_ == GameState::Playing) SetGameState(GameState::Goal);
}

}  // namespace Velkor
