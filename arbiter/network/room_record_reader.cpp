#include "arbiter/network/room_record_reader.h"

#include "core/json/json_form.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velkor {
namespace {

using nlohmann::json;

std::optional<std::size_t> Index(std::string_view key) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return index;
}

// True when `key` is a list index at or past `read`: an entry not read yet.
bool IsNewEntry(std::string_view key, std::size_t read) {
    const auto index = Index(key);
    return index && *index >= read;
}

// Takes a list's first `keep` entries out of the document while it is read, and puts them back.
class ListCut {
public:
    ListCut(json& list, std::size_t keep) : list_(&list), whole_(std::move(list)) {
        list = json::array();
        for (std::size_t i = keep; i < whole_.size(); ++i) list.push_back(whole_[i]);
    }
    ListCut(ListCut&& other) noexcept : list_(std::exchange(other.list_, nullptr)), whole_(std::move(other.whole_)) {}
    ListCut& operator=(ListCut&&) = delete;
    ~ListCut() {
        if (list_) *list_ = std::move(whole_);
    }

private:
    json* list_ = nullptr;
    json whole_;
};

// The list member `key` of `object` when it holds at least `read` entries.
json* ListAtLeast(json& object, const char* key, std::size_t read) {
    auto it = object.find(key);
    return it != object.end() && it->is_array() && it->size() >= read ? &*it : nullptr;
}

// Whether a change at `keys` leaves every list entry of `last` as it was read.
bool KeepsWhatWasRead(const std::vector<std::string>& keys, const GameRoomData& last) {
    if (keys.empty()) return false;
    if (keys[0] == "gameEvents") return keys.size() == 2 && IsNewEntry(keys[1], last.gameEvents.size());
    if (keys[0] != "players") return true;
    // The list or a whole seat replaced, or a seat's input events other than new entries.
    if (keys.size() <= 2) return false;
    if (keys[2] != "inputEvents") return true;
    const auto seat = Index(keys[1]);
    if (!seat || *seat >= last.players.size() || !last.players[*seat]) return true;
    return keys.size() == 4 && IsNewEntry(keys[3], last.players[*seat]->inputEvents.size());
}

}  // namespace

void RoomRecordReader::Changed(const DatabasePath& path) {
    if (last_ && !KeepsWhatWasRead(path.keys(), *last_)) last_ = nullptr;
}

std::shared_ptr<GameRoomData> RoomRecordReader::Read(json& room) {
    auto record = std::make_shared<GameRoomData>();
    const GameRoomData* kept = last_.get();
    std::vector<std::size_t> inputsKept;
    {
        std::vector<ListCut> cuts;
        std::size_t eventsKept = 0;
        if (kept && room.is_object()) {
            if (json* events = ListAtLeast(room, "gameEvents", kept->gameEvents.size())) {
                eventsKept = kept->gameEvents.size();
                cuts.emplace_back(*events, eventsKept);
            }
            auto players = room.find("players");
            if (players != room.end() && players->is_array()) {
                inputsKept.assign(players->size(), 0);
                for (std::size_t i = 0; i < players->size() && i < kept->players.size(); ++i) {
                    json& seat = (*players)[i];
                    const auto& before = kept->players[i];
                    const auto uid = seat.is_object() ? seat.find("uid") : seat.end();
                    if (!before || uid == seat.end() || !uid->is_string() || *uid != before->uid) continue;
                    if (json* inputs = ListAtLeast(seat, "inputEvents", before->inputEvents.size())) {
                        inputsKept[i] = before->inputEvents.size();
                        cuts.emplace_back(*inputs, inputsKept[i]);
                    }
                }
            }
        }
        FromJson(room, *record);
        if (eventsKept > 0) record->gameEvents.insert(record->gameEvents.begin(), kept->gameEvents.begin(), kept->gameEvents.end());
    }
    for (std::size_t i = 0; i < inputsKept.size() && i < record->players.size(); ++i)
        if (inputsKept[i] > 0 && record->players[i]) {
            auto& inputs = record->players[i]->inputEvents;
            const auto& before = kept->players[i]->inputEvents;
            inputs.insert(inputs.begin(), before.begin(), before.end());
        }
    last_ = record;
    return record;
}

}  // namespace Velkor
