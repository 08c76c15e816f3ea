/*
 * Carries a match from start-up to its result; the early states poll for their own end and then
 * ask the shared game manager for the next one. The path runs through Initializing, Finding,
 * Waiting, Ready, CountDown and Playing, while Goal passes through Reset back to Playing. The
 * arbiter's room record links the early states: Finding obtains it, Waiting fills its seats, and
 * Ready arranges them and watches their ready flags. During play, deaths, shots and goals turn
 * into scores or winners, and the result state then settles the pilots.
 */
#include "match/state/game_state_behaviours.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/records/ai_player_data.h"
#include "core/startup/bootstrap.h"
#include "core/util/random_extensions.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "match/arena/goal.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "match/state/fight_out.h"
#include "pilot/player/player.h"
#include "profile/characters/character_manager.h"

#include <algorithm>

namespace Velkor {
namespace {

// Null while there is no arbiter or no room, so callers test it before use.
std::shared_ptr<GameRoomData> Room() {
    auto* arbiter = GameArbiter::Instance();
    return arbiter ? arbiter->LastUpdatedGameRoomData() : nullptr;
}

// Zero without a mode setting, which makes Waiting regard any room as full at once.
int SeatCount(const GameManager& game) {
    auto mode = game.CurrentModeSetting();
    return mode ? mode->PlayerCount() : 0;
}

}  // namespace

// ---- Initializing -------------------------------------------------------------------------------

void InitializingBehaviour::OnEnter(GameState) {
    // Both are cleared so that entering the state again runs the whole start-up again.
    gameArbiterInitTask = {};
    started_ = false;
}

void InitializingBehaviour::OnFixedUpdate() {
    if (!Bootstrap::Initialized()) return;
    // The step repeats until the task completes, so without this flag a second arbiter would be
    // started while the first is still being set up.
    if (!started_) {
        started_ = true;
        gameArbiterInitTask = CreateArbiter();
    }
    if (gameArbiterInitTask.IsCompleted()) game->SetGameState(GameState::Finding);
}

// A standard exception is logged and goes no further, so the task still completes and the match
// moves on to Finding, which handles a search that yields no room.
engine::Task<void> InitializingBehaviour::CreateArbiter() {
    try {
        // The old arbiter's shutdown is awaited before its successor is created, so the two never
        // overlap.
        if (auto* old = GameArbiter::Instance()) co_await old->Terminate();
        auto* bootstrap = Bootstrap::Instance();
        auto* arbiter = game->CreateContextArbiter(bootstrap->gameObject());
        co_await arbiter->InitializeAsync(bootstrap);
    } catch (const std::exception& e) {
        engine::Log::Error("[GameManager:CreateArbiter] {0}", e.what());
    }
}

// ---- Finding ------------------------------------------------------------------------------------

void FindingBehaviour::OnEnter(GameState) {
    leaving_ = false;
    auto* arbiter = GameArbiter::Instance();
    // Without an arbiter the task stays empty, and OnUpdate counts an invalid task as a failed
    // search.
    findingRoomTask = arbiter ? arbiter->FindWaitingGameRoom(game->CurrentMode()) : engine::Task<std::shared_ptr<GameRoomData>>{};
}

void FindingBehaviour::OnUpdate() {
    // The order of the tests matters: Result() is read only from a task that is valid, not faulted
    // or cancelled, and completed. A completed search that brought no room is a failure too.
    const bool failed = !findingRoomTask.IsValid() || findingRoomTask.IsFaulted() || findingRoomTask.IsCancelled() ||
                        (findingRoomTask.IsCompleted() && !findingRoomTask.Result());
    if (failed) {
        // The emptied task keeps the search failed on later frames, while leaving_ lets the menu
        // be requested just once.
        findingRoomTask = {};
        if (!leaving_) {
            leaving_ = true;
            // Why no room was found, when the arbiter knows (a server too new for this game).
            auto* arbiter = GameArbiter::Instance();
            const std::string why = arbiter ? arbiter->RoomLostReason() : std::string();
            if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("NewMainMenu", why);
        }
        return;
    }
    if (!findingRoomTask.IsCompleted()) return;
    // The authority runs the states itself from here; any other participant hands over to
    // StartFollowing and sets no state of its own.
    if (game->IsAuthority()) game->SetGameState(GameState::Waiting);
    else game->StartFollowing();
}

// ---- Waiting ------------------------------------------------------------------------------------

void WaitingBehaviour::OnUpdate() {
    if (!game->IsOwner()) return;
    auto room = Room();
    if (!room) return;
    const int seats = SeatCount(*game);
    if (static_cast<int>(room->players.size()) >= seats) {
        game->SetGameState(GameState::Ready);
        return;
    }
    // Computer players join on a timetable: all but two at once, then one a second; all at once
    // where nobody is being found.
    const bool atOnce = game->CurrentMode() == GameMode::Tutorial || !game->context().computerSeatsTrickleIn;
    const float d = atOnce ? 0.0f : 3.0f;
    // With 4 seats and one person in the room, the left side is just over 1 at the start, so one
    // computer pilot joins; just past 1 second it exceeds 2 and the third seat fills, and just
    // past 2 seconds the fourth. Each call grows this same room, which is what ends the loop.
    while (elapsedTime - d + static_cast<float>(seats) > static_cast<float>(room->players.size()))
        AddComputerPlayer(*room, seats);
}

// Adds one computer pilot and passes the longer list to the arbiter. The draw repeats until it
// finds an unused display name, so the name list must stay longer than the room.
void WaitingBehaviour::AddComputerPlayer(GameRoomData& room, int seats) {
    auto nameTaken = [&](const std::string& name) {
        return std::any_of(room.players.begin(), room.players.end(), [&](auto& p) { return p->displayName == name; });
    };
    auto uidTaken = [&](const std::string& uid) {
        return std::any_of(room.players.begin(), room.players.end(), [&](auto& p) { return p->uid == uid; });
    };
    std::string name;
    do {
        name = std::string(PickRandom(AIPlayerData::names));
    } while (nameTaken(name));
    std::string uid = "_ai_player_" + name;
    // A free name can still give a taken uid. The seat count is then appended to both: with 4
    // seats, a name Ann becomes Ann4, then Ann44, until the uid is free.
    while (uidTaken(uid)) {
        name += std::to_string(seats);
        uid = "_ai_player_" + name;
    }
    auto seat = std::make_shared<PlayerData>();
    seat->uid = uid;
    seat->displayName = name;
    switch (game->CurrentMode()) {
        case GameMode::Tutorial: seat->characterId = CharacterId::Cruiser; break;
        case GameMode::TestLab: seat->characterId = CharacterId::Fighter; break;
        default:
            // With no character list the seat keeps the record's default character.
            if (auto* characters = CharacterManager::Instance(); characters && !characters->CharacterIds.empty())
                seat->characterId = PickRandom(characters->CharacterIds);
            break;
    }
    room.players.push_back(seat);
    GameArbiter::InMatch().SetGameRoomPlayers(room.players);
}

// ---- Ready --------------------------------------------------------------------------------------

void ReadyBehaviour::OnEnter(GameState) {
    // The owner settles seats and teams and publishes them first; every participant then builds
    // the game from SetUpGame.
    auto room = Room();
    if (game->IsOwner() && room) {
        const int seats = SeatCount(*game);
        // Seats beyond the mode's count are dropped from the back, so the latest to join lose
        // their place.
        auto& list = room->players;
        while (static_cast<int>(list.size()) > seats) list.pop_back();
        auto modeSettings = game->CurrentModeSetting();
        const GameMode mode = game->CurrentMode();
        if (modeSettings && modeSettings->teamMode) {
            // Those who joined in the first half play Blue.
            const std::size_t h = list.size() / 2;
            // Each half is shuffled by itself, so seat order varies but nobody changes halves.
            // With 5 players in 5 seats, h is 2: the first two play Blue, the next two Red, and
            // the odd fifth, kept in rest, is also Red because 5 / 2 gives two Blue places.
            std::vector<std::shared_ptr<PlayerData>> first(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(h));
            std::vector<std::shared_ptr<PlayerData>> second(list.begin() + static_cast<std::ptrdiff_t>(h),
                                                            list.begin() + static_cast<std::ptrdiff_t>(2 * h));
            std::vector<std::shared_ptr<PlayerData>> rest(list.begin() + static_cast<std::ptrdiff_t>(2 * h), list.end());
            std::vector<std::shared_ptr<PlayerData>> order = MakeShuffle(first);
            for (auto& p : MakeShuffle(second)) order.push_back(p);
            for (auto& p : rest) order.push_back(p);
            int assigned = 0;
            for (auto& p : order) p->team = assigned++ < seats / 2 ? Team::Blue : Team::Red;
            list = order;
        } else if (mode != GameMode::Tutorial) {
            // The tutorial is left out and keeps its joining order.
            list = MakeShuffle(list);
        }
        GameArbiter::InMatch().SetGameRoomPlayers(list);
        game->PostState(GameState::Ready);
    }
    game->SetUpGame();
}

void ReadyBehaviour::OnUpdate() {
    // A scripted start holds the match here, whatever the ready flags say, until the script moves
    // it on.
    if (game->scriptedStart) return;
    auto room = Room();
    // An empty list has to be refused here, since all_of is true for no elements and would start
    // the count-down.
    if (!room || room->players.empty()) return;
    if (std::all_of(room->players.begin(), room->players.end(), [](auto& p) { return p->ready; }))
        game->SetGameState(GameState::CountDown);
}

// ---- CountDown, Playing ---------------------------------------------------------------------------

void CountDownBehaviour::OnEnter(GameState) {
    if (game->IsOwner()) game->PostState(GameState::CountDown);
}

void CountDownBehaviour::OnUpdate() {
    if (elapsedTime > initialCountDown) game->SetGameState(GameState::Playing);
}

void PlayingBehaviour::OnEnter(GameState) {
    // Pilots wait in NotPlaying until this call makes them Idle, both after the count-down and
    // after a reset.
    for (Player* p : game->players) p->OnPlay();
    game->PostState(GameState::Playing);
}

void PlayingBehaviour::OnUpdate() {
    if (game->CurrentMode() == GameMode::LastManStanding && FightingOut(*game)) {
        // The clock advances only while the fight-out lasts; once DecideFightOut leaves a single
        // pilot, FightingOut is false and it stops.
        fightOutTime_ += engine::time().deltaTime;
        if (fightOutTime_ > kFightOutSeconds) DecideFightOut(*game);
    }
    // A negative clock means time has already run out, so UpdateScore is called once, on the frame
    // that crosses zero: 0.01 less a 0.016 frame gives -0.006, and the next frame returns here.
    if (game->remainTime < 0.0f) return;
    game->remainTime -= engine::time().deltaTime;
    if (game->remainTime < 0.0f) game->UpdateScore();
}

void PlayingBehaviour::OnPlayerDie(Player* player) {
    game->SetPauseTime(0.5f);
    const auto alive = game->AlivePlayers();
    // A Blue loss scores for Red; any other loss, including one with no pilot given, scores for
    // Blue.
    const Team opposed = player && player->teamId == Team::Blue ? Team::Red : Team::Blue;
    switch (game->CurrentMode()) {
        case GameMode::LastManStanding: {
            // Last ship flying. The person's match ends with their death, every rival winning it;
            // otherwise the last pilot left wins (the person only once every rival is down).
            Player* user = game->userPlayer;
            // A match with no person of its own counts as alive here, otherwise a room of computer
            // pilots could never be won.
            const bool userAlive = !user || user->playerState() != PlayerState::Die;
            if (user && player == user) game->EndWithWinners(game->SideOf(user, false));
            else if (alive.size() <= 1 && userAlive) game->EndWithWinners(alive);
            break;
        }
        case GameMode::TeamSoccer:
            game->AddScore(opposed, game->teamSoccerSettings ? game->teamSoccerSettings->killScore : 0);
            break;
        case GameMode::Tutorial:
            // The board counts ships shot down: the only way the tutorial's match scores.
            game->AddScore(opposed, 1);
            // The person's own death scores but does not end the tutorial, because DieBehaviour
            // brings that pilot back.
            if (player != game->userPlayer && alive.size() < 2) game->EndWithWinners(game->SideOf(game->userPlayer, true));
            break;
        case GameMode::DodgeBall:
            game->AddScore(opposed, game->dodgeBallSettings ? game->dodgeBallSettings->killScore : 0);
            break;
        default: break;
    }
}

// Dodge ball alone pays for a shot. The added point can end the match before this call returns,
// which ShootingBehaviour::Release checks for.
void PlayingBehaviour::OnPlayerShoot(Player* player) {
    if (game->CurrentMode() != GameMode::DodgeBall || !player) return;
    game->AddScore(player->teamId, game->dodgeBallSettings ? game->dodgeBallSettings->shootScore : 0);
}

void PlayingBehaviour::OnBallHitGoal(Goal* goal) { game->ScoreGoal(goal); }

// ---- Result, Goal, Reset --------------------------------------------------------------------------

void ResultBehaviour::OnEnter(GameState) {
    // A result entered without the rules deciding it is judged from the person's side.
    if (!game->decided()) {
        // A draw is recorded as an empty list of winners.
        if (type == GameResultType::Draw) game->DecideWinners({});
        else game->DecideWinners(game->SideOf(game->userPlayer, type == GameResultType::Win));
    }
    auto mode = game->CurrentModeSetting();
    // Where the match can be watched, the pilots are not taken out of play here.
    if (mode && mode->canWatch) return;
    // The person's result is given, but the rivals still flying finish the match among themselves.
    fightingOut_ = game->CurrentMode() == GameMode::LastManStanding && FightingOut(*game);
    if (fightingOut_) return;
    for (Player* p : game->players) {
        if (game->ResultFor(p->uid) == GameResultType::Win) p->OnWin();
        else p->OnDefeat();
    }
}

void ResultBehaviour::OnUpdate() {
    // The knock-outs come back through OnPlayerDie below, which clears fightingOut_ and so keeps
    // this from running again.
    if (fightingOut_ && elapsedTime > kFightOutSeconds) DecideFightOut(*game);
}

void ResultBehaviour::OnPlayerDie(Player*) {
    if (!fightingOut_ || game->AlivePlayers().size() > 1) return;
    fightingOut_ = false;
    // The winners were decided on entry; this just takes the last pilot, if there is one, out of
    // play.
    for (Player* p : game->AlivePlayers()) p->OnWin();
}

void GoalBehaviour::OnEnter(GameState) {
    game->SetPauseTime(0.5f);
    for (Player* p : game->players) p->OnGoal();
}

void GoalBehaviour::OnUpdate() {
    if (elapsedTime <= countDown) return;
    game->SetGameState(GameState::Reset);
    game->PostState(GameState::Reset);
}

// The scoring team is kept for the length of the goal state and cleared on leaving it.
void GoalBehaviour::OnExit(GameState) { game->lastGoalTeamId = Team::None; }

void ResetBehaviour::OnEnter(GameState) {
    for (Player* p : game->players) p->Reset();
    // There may be no ball, so it is tested first.
    if (game->ball) game->ball->Reset();
    game->PostState(GameState::Reset);
}

void ResetBehaviour::OnUpdate() {
    if (elapsedTime <= countDown) return;
    game->SetGameState(GameState::Playing);
    game->PostState(GameState::Playing);
}

}  // namespace Velkor
