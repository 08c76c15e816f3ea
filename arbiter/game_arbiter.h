#pragma once

#include "arbiter/records/game_event_data.h"
#include "arbiter/records/game_room_data.h"
#include "core/startup/base_manager.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Velkor {

// The match authority: every side of a match writes through it and reads the room back from it.
// Callers never know whether the room lives on this device or in the cloud.
class GameArbiter : public BaseManager<GameArbiter> {
public:
    static constexpr const char* kTypeName = "GameArbiter";
    using Players = std::vector<std::shared_ptr<PlayerData>>;

    // The arbiter of the running match, for code that only runs inside one (a seat writing its
    // input): asking with none is a bug.
    static GameArbiter& InMatch();

    // The seat this side takes when it makes or joins a room (the person on this device); null on
    // a server, which seats nobody. Given by whoever creates the arbiter.
    std::shared_ptr<const PlayerData> userSeat;

    // The latest room record; null when there is no room.
    std::shared_ptr<GameRoomData> lastUpdatedGameRoomData;
    const std::shared_ptr<GameRoomData>& LastUpdatedGameRoomData() const { return lastUpdatedGameRoomData; }
    void SetLastUpdatedGameRoomData(std::shared_ptr<GameRoomData> room) { lastUpdatedGameRoomData = std::move(room); }

    virtual engine::Task<bool> SetGameRoomPlayers(Players players) = 0;
    virtual engine::Task<std::shared_ptr<GameRoomData>> FindWaitingGameRoom(GameMode mode) = 0;
    virtual engine::Task<bool> CancelWaiting() = 0;
    virtual engine::Task<bool> ExitGameRoom() = 0;
    virtual engine::Task<bool> SetPlayerInputDirection(std::string playerUid, glm::vec2 direction) = 0;
    virtual engine::Task<bool> SetBallData(std::shared_ptr<BallData> ballData) = 0;
    virtual engine::Task<bool> SetPlayerDynamicData(std::string playerUid, std::shared_ptr<PlayerDataDynamic> dynamicData) = 0;

    // Posting turns the typed record into its envelope at once, so later changes to it are not seen.
    template <TypedRecordOf<PlayerInputEventType> E>
    engine::Task<bool> AddPlayerInputEvent(std::string playerUid, const E& inputEvent) {
        return AddPlayerInputEventData(std::move(playerUid), inputEvent.type, ToJsonText(inputEvent));
    }
    template <TypedRecordOf<GameEventType> E>
    engine::Task<bool> AddGameEvent(const E& gameEvent) {
        return AddGameEventData(gameEvent.type, ToJsonText(gameEvent));
    }
    // Posts to the current arbiter's room when there is one; nobody waits for it.
    template <TypedRecordOf<GameEventType> E>
    static void PostToRoom(const E& gameEvent) {
        if (auto* arbiter = Instance(); arbiter && arbiter->lastUpdatedGameRoomData) arbiter->AddGameEvent(gameEvent);
    }
    // The envelope-level forms behind the two above.
    virtual engine::Task<bool> AddPlayerInputEventData(std::string playerUid, PlayerInputEventType type, std::string json) = 0;
    virtual engine::Task<bool> AddGameEventData(GameEventType type, std::string json) = 0;

    // Why the room this side follows went away before its match ended (the server that ran it
    // stopped or restarted); empty while it is there.
    virtual std::string RoomLostReason() const { return {}; }

    // The room as this side draws it this frame: the latest record here; on a device following a
    // room far away, the others' ships and the ball a moment behind it, so uneven records move evenly.
    virtual std::shared_ptr<GameRoomData> DrawnGameRoomData() const { return lastUpdatedGameRoomData; }
    // The room runs far away, so this side's own ship is drawn from its input ahead of the record.
    virtual bool DrawsUserSeatAhead() const { return false; }
    // The room is only watched here (a replay, a watcher): no seat is this side's, nothing it
    // writes is taken, and the match earns it nothing.
    virtual bool Watched() const { return false; }

    std::shared_ptr<BallData> GetBallData() const;
    // The first seat with this uid (exact match); null when there is none or no room.
    std::shared_ptr<PlayerData> GetPlayerData(const std::string& playerUid) const;
    // -1 when no seat has the uid; with no room at all, also an error line.
    int GetPlayerDataIndex(const std::string& playerUid) const;
    // A fresh seat in the room made from `userSeat` (who and with which ship); null without one.
    std::shared_ptr<PlayerData> MakeUserPlayerData() const;
    // A waiting room owned by this side's seat, holding only that seat; the caller sets `id`.
    std::shared_ptr<GameRoomData> MakeGameRoomData(GameMode mode) const;
};

}  // namespace Velkor
