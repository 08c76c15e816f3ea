/*
 * Plays the arbiter's part from a room held in memory, changing lastUpdatedGameRoomData in place.
 * Room operations first await LatencyWait and look at the room after it, so they act on whichever
 * room is current when the delay ends. FindWaitingGameRoom puts a room in place; CancelWaiting and
 * ExitGameRoom drop it. Without a room, writes to the room itself throw through RequireRoom, while
 * writes to one seat answer false when GetPlayerData finds none.
 */
#include "arbiter/local/game_arbiter_local.h"

#include "engine/loop/app_local.h"
#include "engine/task/scheduler.h"

#include <stdexcept>

namespace Velkor {
namespace {

engine::AppLocal<float> latency;

// With no latency set, an operation completes inside the call. A delayed one waits on behalf of its
// arbiter: when the arbiter is gone by then, the call ends cancelled instead of resuming into it.
struct LatencyWait {
    GameArbiterLocal* arbiter;
    // True means the coroutine runs on without suspending, so at a delay of 0 await_suspend is not
    // reached and no timer is made.
    bool await_ready() const noexcept { return GameArbiterLocal::Delay() <= 0.0f; }
    void await_suspend(std::coroutine_handle<> h) {
        engine::WaitForSecondsRealtime{GameArbiterLocal::Delay()}.Suspend(h, {true, engine::Ref<engine::Object>(arbiter)});
    }
    void await_resume() const noexcept {}
};

// Must run after the latency wait: a room checked before it could be dropped by ExitGameRoom in
// the meantime.
void RequireRoom(const std::shared_ptr<GameRoomData>& room, const char* operation) {
    if (!room) throw std::logic_error(std::string("[GameArbiterLocal:") + operation + "] there is no room");
}

}  // namespace

float GameArbiterLocal::Delay() {
    const auto* seconds = latency.Find();
    return seconds ? *seconds : 0.0f;
}

void GameArbiterLocal::SetDelay(float seconds) {
    // With no slot to be found the value is dropped, and Delay goes on answering 0.
    if (auto* slot = latency.Find()) *slot = seconds;
}

engine::Task<bool> GameArbiterLocal::OnInitializeAsync() {
    // The lifecycle always suspends, even with no latency, as a remote arbiter would.
    if (Delay() > 0.0f) co_await engine::WaitForSecondsRealtime{Delay()};
    else co_await engine::NextFrame{};
    co_return true;
}

engine::Task<bool> GameArbiterLocal::OnTerminate() {
    if (Delay() > 0.0f) co_await engine::WaitForSecondsRealtime{Delay()};
    else co_await engine::NextFrame{};
    co_return true;
}

// The players come by value, so the coroutine owns them through the wait.
engine::Task<bool> GameArbiterLocal::SetGameRoomPlayers(Players players) {
    co_await LatencyWait{this};
    RequireRoom(lastUpdatedGameRoomData, "SetGameRoomPlayers");
    lastUpdatedGameRoomData->players = std::move(players);
    co_return true;
}

engine::Task<std::shared_ptr<GameRoomData>> GameArbiterLocal::FindWaitingGameRoom(GameMode mode) {
    co_await LatencyWait{this};
    auto room = MakeGameRoomData(mode);
    room->id = kLocalRoomId;
    // The caller gets the same object that is kept here, so later operations show in the room it
    // holds.
    lastUpdatedGameRoomData = room;
    co_return room;
}

engine::Task<bool> GameArbiterLocal::CancelWaiting() {
    co_await LatencyWait{this};
    lastUpdatedGameRoomData = nullptr;
    co_return true;
}

engine::Task<bool> GameArbiterLocal::ExitGameRoom() {
    co_await LatencyWait{this};
    lastUpdatedGameRoomData = nullptr;
    co_return true;
}

engine::Task<bool> GameArbiterLocal::SetPlayerInputDirection(std::string playerUid, glm::vec2 direction) {
    co_await LatencyWait{this};
    auto seat = GetPlayerData(playerUid);
    if (!seat) co_return false;
    // A seat may have no input record until it is first steered; later calls change that record in
    // place.
    if (!seat->inputStream) seat->inputStream = std::make_shared<PlayeInputStreaming>();
    seat->inputStream->direction = direction;
    co_return true;
}

engine::Task<bool> GameArbiterLocal::SetBallData(std::shared_ptr<BallData> ballData) {
    co_await LatencyWait{this};
    RequireRoom(lastUpdatedGameRoomData, "SetBallData");
    lastUpdatedGameRoomData->ball = std::move(ballData);
    co_return true;
}

engine::Task<bool> GameArbiterLocal::SetPlayerDynamicData(std::string playerUid, std::shared_ptr<PlayerDataDynamic> dynamicData) {
    co_await LatencyWait{this};
    auto seat = GetPlayerData(playerUid);
    if (!seat) co_return false;
    seat->dynamic = std::move(dynamicData);
    co_return true;
}

engine::Task<bool> GameArbiterLocal::AddPlayerInputEventData(std::string playerUid, PlayerInputEventType type, std::string json) {
    co_await LatencyWait{this};
    auto seat = GetPlayerData(playerUid);
    if (!seat) co_return false;
    auto envelope = std::make_shared<PlayerInputEventData>();
    envelope->type = type;
    envelope->json = std::move(json);
    // Events go in at the end in the order their waits finish, and nothing here removes them.
    seat->inputEvents.push_back(std::move(envelope));
    co_return true;
}

engine::Task<bool> GameArbiterLocal::AddGameEventData(GameEventType type, std::string json) {
    co_await LatencyWait{this};
    RequireRoom(lastUpdatedGameRoomData, "AddGameEvent");
    auto envelope = std::make_shared<GameEventData>();
    envelope->type = type;
    envelope->json = std::move(json);
    lastUpdatedGameRoomData->gameEvents.push_back(std::move(envelope));
    co_return true;
}

}  // namespace Velkor
