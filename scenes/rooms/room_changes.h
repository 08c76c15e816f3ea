#pragma once

#include "arbiter/records/game_room_data.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velkor {

// What changed in one room's record since the last call, as (path below the room's node, new
// value) pairs that, written in order, turn the node into the record's JSON form. The match's
// events and each seat's input events only ever grow and make up most of a long match's record:
// they go as their new entries alone and are not written out or compared again once sent.
class RoomChanges {
public:
    using Changes = std::vector<std::pair<std::string, nlohmann::json>>;

    // The record is left as it was. Call in the room's application.
    Changes Next(GameRoomData& record);

private:
    class ListsOut;
    struct SeatTexts {
        std::string rest;  // the seat without its pose, stick and input events
        std::string dynamic;
        std::string stream;
    };
    bool CompareParts(GameRoomData& record, Changes& out);
    void CompareSeat(const std::shared_ptr<PlayerData>& seat, std::size_t i, nlohmann::json& sent, Changes& out);
    void Forget(const Changes& changes);

    nlohmann::json sent_;  // the record as last sent, without those lists
    // The text of the ball and of each seat's parts when last compared.
    std::string ballText_;
    std::vector<SeatTexts> seatTexts_;
    std::string scratch_;
    std::size_t eventsSent_ = 0;
    std::vector<std::pair<std::string, std::size_t>> inputsSent_;  // per seat: its uid, its input events sent
};

}  // namespace Velkor
