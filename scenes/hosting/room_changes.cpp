#include "scenes/hosting/room_changes.h"

#include "core/json/json_form.h"
#include "scenes/hosting/room_diff.h"

namespace Velkor {
namespace {

// Deep enough that one pilot's new pose is one change ("players/3/dynamic"), not its whole seat.
constexpr int kDiffDepth = 3;

// Appends the entries of `list` from `sent` on at `path`, or the whole list at `path` when it is
// not the one sent so far; answers how many are sent now.
template <class List>
std::size_t AppendNew(RoomChanges::Changes& out, const std::string& path, const List& list, std::size_t sent, bool same) {
    if (!same || list.size() < sent) {
        out.emplace_back(path, ToJson(list));
        return list.size();
    }
    for (std::size_t k = sent; k < list.size(); ++k) out.emplace_back(path + "/" + std::to_string(k), ToJson(list[k]));
    return list.size();
}

}  // namespace

auto RoomChanges::Next(GameRoomData& record) -> Changes {
    // The growing lists leave the record while it is written out, and come back untouched.
    std::vector<std::shared_ptr<GameEventData>> events;
    std::vector<std::vector<std::shared_ptr<PlayerInputEventData>>> inputs(record.players.size());
    const auto swapLists = [&] {
        events.swap(record.gameEvents);
        for (std::size_t i = 0; i < record.players.size(); ++i)
            if (record.players[i]) inputs[i].swap(record.players[i]->inputEvents);
    };
    swapLists();
    nlohmann::json now;
    try {
        now = ToJson(record);
    } catch (...) {
        swapLists();
        throw;
    }
    swapLists();

    Changes changes = DiffJson(sent_, now, kDiffDepth);
    sent_ = std::move(now);
    Forget(changes);
    eventsSent_ = AppendNew(changes, "gameEvents", record.gameEvents, eventsSent_, true);
    inputsSent_.resize(record.players.size());
    for (std::size_t i = 0; i < record.players.size(); ++i) {
        const auto& seat = record.players[i];
        if (!seat) continue;
        auto& [uid, sent] = inputsSent_[i];
        sent = AppendNew(changes, "players/" + std::to_string(i) + "/inputEvents", seat->inputEvents, sent, uid == seat->uid);
        uid = seat->uid;
    }
    return changes;
}

// A change that replaced the room, its seat list or a seat took that part's lists with it.
void RoomChanges::Forget(const Changes& changes) {
    constexpr std::string_view kSeat = "players/";
    for (const auto& [path, value] : changes) {
        if (path.empty()) {
            eventsSent_ = 0;
            inputsSent_.clear();
        } else if (path == "players") {
            inputsSent_.clear();
        } else if (path.rfind(kSeat, 0) == 0 && path.find('/', kSeat.size()) == std::string::npos) {
            if (const std::size_t i = std::stoul(path.substr(kSeat.size())); i < inputsSent_.size()) inputsSent_[i] = {};
        }
    }
}

}  // namespace Velkor
