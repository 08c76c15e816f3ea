/*
 * Holds the parts of the arbiter that work the same wherever the room lives: looking up seats in
 * the latest room record, and building a new waiting room around this side's seat. Every lookup
 * reads lastUpdatedGameRoomData afresh and copes with it being null.
 */
#include "arbiter/game_arbiter.h"

#include "engine/util/assert.h"

namespace Velkor {

GameArbiter& GameArbiter::InMatch() {
    GameArbiter* arbiter = Instance();
    VELKOR_ASSERT(arbiter, "match input written with no arbiter");
    return *arbiter;
}

std::shared_ptr<BallData> GameArbiter::GetBallData() const {
    return lastUpdatedGameRoomData ? lastUpdatedGameRoomData->ball : nullptr;
}

// Null seats are skipped but still counted, so the result is the position in the players list:
// with an empty first seat, the next player has index 1.
int GameArbiter::GetPlayerDataIndex(const std::string& playerUid) const {
    if (!lastUpdatedGameRoomData) {
        engine::Log::Error("Can't get player data " + playerUid);
        return -1;
    }
    const auto& players = lastUpdatedGameRoomData->players;
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i] && players[i]->uid == playerUid) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<PlayerData> GameArbiter::GetPlayerData(const std::string& playerUid) const {
    // Checked first so that a lookup without a room returns quietly; GetPlayerDataIndex would log
    // an error.
    if (!lastUpdatedGameRoomData) return nullptr;
    const int index = GetPlayerDataIndex(playerUid);
    return index < 0 ? nullptr : lastUpdatedGameRoomData->players[static_cast<std::size_t>(index)];
}

// Copies field by field into a new record, so later changes to the seat in the room never reach
// userSeat.
std::shared_ptr<PlayerData> GameArbiter::MakeUserPlayerData() const {
    if (!userSeat) return nullptr;
    auto seat = std::make_shared<PlayerData>();
    seat->uid = userSeat->uid;
    seat->displayName = userSeat->displayName;
    seat->characterId = userSeat->characterId;
    seat->characterRank = userSeat->characterRank;
    return seat;
}

std::shared_ptr<GameRoomData> GameArbiter::MakeGameRoomData(GameMode mode) const {
    auto room = std::make_shared<GameRoomData>();
    room->state = GameState::Waiting;
    // Without a userSeat the owner stays at its default and the players list stays empty.
    if (userSeat) room->ownerId = userSeat->uid;
    room->mode = mode;
    // The database's server-time placeholder; nothing reads it.
    room->startAt = {{".sv", "timestamp"}};
    room->lastPing = {{".sv", "timestamp"}};
    if (auto seat = MakeUserPlayerData()) room->players.push_back(std::move(seat));
    return room;
}

}  // namespace Velkor
