#include "arbiter/network/room_record_reader.h"

#include "core/json/json_form.h"

#include <charconv>
#include <string>
#include <utility>

namespace Velkor {
namespace {

using nlohmann::json;

// The keys of a change's path, at most `n` of them; the rest of the path stays in the last one.
std::vector<std::string_view> Keys(std::string_view path, std::size_t n) {
    std::vector<std::string_view> keys;
    while (!path.empty() && keys.size() + 1 < n) {
        const auto slash = path.find('/');
        keys.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    if (!path.empty()) keys.push_back(path);
    return keys;
}

// True when `key` is a list index below `read`: an entry not read yet.
bool IsNewEntry(std::string_view key, std::size_t read) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    return error == std::errc() && end == key.data() + key.size() && index >= read;
}

// Takes a list's first `keep` entries out of the document while it is read, and puts them back.
class ListCut {
public:
    ListCut() = default;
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

template <class T>
void Prepend(std::vector<T>& list, const std::vector<T>& kept) {
    list.insert(list.begin(), kept.begin(), kept.end());
}

}  // namespace

void RoomRecordReader::Changed(std::string_view path) {
    if (whole_) return;
    const auto keys = Keys(path, 4);
    if (keys.empty()) {
        whole_ = true;
    } else if (keys[0] == "gameEvents") {
        whole_ = keys.size() != 2 || !IsNewEntry(keys[1], eventsRead_);
    } else if (keys[0] == "players") {
        // The list or a whole seat replaced, or a seat's input events other than new entries.
        if (keys.size() <= 2) {
            whole_ = true;
        } else if (keys[2] == "inputEvents") {
            std::size_t seat = 0;
            const auto [end, error] = std::from_chars(keys[1].data(), keys[1].data() + keys[1].size(), seat);
            const bool read = error == std::errc() && end == keys[1].data() + keys[1].size() && seat < inputsRead_.size();
            whole_ = read && (keys.size() != 4 || !IsNewEntry(keys[3], inputsRead_[seat]));
        }
    }
}

void RoomRecordReader::Reset() {
    whole_ = true;
    last_ = nullptr;
}

std::shared_ptr<GameRoomData> RoomRecordReader::Read(json& room) {
    auto record = std::make_shared<GameRoomData>();
    const GameRoomData* kept = whole_ ? nullptr : last_.get();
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
        if (eventsKept > 0) Prepend(record->gameEvents, kept->gameEvents);
    }
    for (std::size_t i = 0; i < inputsKept.size() && i < record->players.size(); ++i)
        if (inputsKept[i] > 0 && record->players[i]) Prepend(record->players[i]->inputEvents, kept->players[i]->inputEvents);
    whole_ = false;
    eventsRead_ = record->gameEvents.size();
    inputsRead_.assign(record->players.size(), 0);
    for (std::size_t i = 0; i < record->players.size(); ++i)
        if (record->players[i]) inputsRead_[i] = record->players[i]->inputEvents.size();
    last_ = record;
    return record;
}

}  // namespace Velkor
