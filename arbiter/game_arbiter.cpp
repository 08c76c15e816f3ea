#include "arbiter/game_arbiter.h"

#include "profile/user/user_manager.h"

namespace Velkor {

std::shared_ptr<BallData> GameArbiter::GetBallData() const {
    return lastUpdatedGameRoomData ? lastUpdatedGameRoomData->ball : nullptr;
}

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
    if (!lastUpdatedGameRoomData) return nullptr;
    const int index = GetPlayerDataIndex(playerUid);
    return index < 0 ? nullptr : lastUpdatedGameRoomData->players[static_cast<std::size_t>(index)];
}

std::shared_ptr<PlayerData> GameArbiter::MakeUserPlayerData() {
    auto seat = std::make_shared<PlayerData>();
    if (auto* users = UserManager::Instance()) {
        if (const auto& user = users->CurrentUser()) {
            seat->uid = user->userId;
            seat->displayName = user->GetDisplayName();
        }
        if (auto character = users->CurrentCharacter()) {
            seat->characterId = character->id;
            seat->characterRank = character->rank;
        }
    }
    return seat;
}

std::shared_ptr<GameRoomData> GameArbiter::MakeGameRoomData(GameMode mode) {
    auto room = std::make_shared<GameRoomData>();
    room->state = GameState::Waiting;
    if (auto* users = UserManager::Instance(); users && users->CurrentUser()) room->ownerId = users->CurrentUser()->userId;
    room->mode = mode;
    // The database's server-time placeholder; nothing reads it.
    room->startAt = {{".sv", "timestamp"}};
    room->lastPing = {{".sv", "timestamp"}};
    room->players.push_back(MakeUserPlayerData());
    return room;
}

}  // namespace Velkor
