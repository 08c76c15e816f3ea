#include "scenes/rooms/room_changes.h"

#include "core/json/json_form.h"
#include "scenes/rooms/room_diff.h"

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

// One part of the record at `path`, `depth` levels above where the changes stop. Its text costs a
// fraction of its document: only a part whose text moved is built and compared.
template <class T>
void ComparePart(const T& value, const std::string& path, int depth, std::string& sentText, std::string& scratch,
                 nlohmann::json& sent, RoomChanges::Changes& out) {
    scratch.clear();
    AppendJsonText(scratch, value);
    if (scratch == sentText) return;
    const bool textKnown = !sentText.empty();
    sentText.swap(scratch);
    nlohmann::json now = ToJson(value);
    // A part sent whole whose text moved has changed: comparing the documents again would only say so.
    if (depth <= 0 && textKnown)
        out.emplace_back(path, now);
    else
        DiffJsonAt(sent, now, path, depth, out);
    sent = std::move(now);
}

// A member of the room's node that holds a plain value.
template <class T>
void CompareValue(const T& value, const char* key, nlohmann::json& sent, RoomChanges::Changes& out) {
    nlohmann::json now = ToJson(value);
    nlohmann::json& then = sent[key];
    if (then == now) return;
    out.emplace_back(key, now);
    then = std::move(now);
}

}  // namespace

// The growing lists leave the record while it is written out, and come back untouched.
class RoomChanges::ListsOut {
public:
    explicit ListsOut(GameRoomData& record) : record_(record), inputs_(record.players.size()) { Swap(); }
    ~ListsOut() { Swap(); }
    ListsOut(const ListsOut&) = delete;
    ListsOut& operator=(const ListsOut&) = delete;

private:
    void Swap() {
        events_.swap(record_.gameEvents);
        for (std::size_t i = 0; i < inputs_.size(); ++i)
            if (record_.players[i]) inputs_[i].swap(record_.players[i]->inputEvents);
    }
    GameRoomData& record_;
    std::vector<std::shared_ptr<GameEventData>> events_;
    std::vector<std::vector<std::shared_ptr<PlayerInputEventData>>> inputs_;
};

auto RoomChanges::Next(GameRoomData& record) -> Changes {
    Changes changes;
    {
        ListsOut out(record);
        if (!CompareParts(record, changes)) {
            nlohmann::json now = ToJson(record);
            changes = DiffJson(sent_, now, kDiffDepth);
            sent_ = std::move(now);
            ballText_.clear();
            seatTexts_.assign(record.players.size(), {});
        }
    }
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

// Gives what the whole record's diff would, in its order (the members' key order), from the parts
// that change step by step. False, with nothing done, when the seat list is not the length sent.
bool RoomChanges::CompareParts(GameRoomData& record, Changes& out) {
    if (!sent_.is_object()) return false;
    const auto players = sent_.find("players");
    if (players == sent_.end() || !players->is_array() || players->size() != record.players.size() ||
        seatTexts_.size() != record.players.size())
        return false;
    ComparePart(record.ball, "ball", kDiffDepth - 1, ballText_, scratch_, sent_["ball"], out);
    CompareValue(record.id, "id", sent_, out);
    CompareValue(record.mode, "mode", sent_, out);
    CompareValue(record.ownerId, "ownerId", sent_, out);
    for (std::size_t i = 0; i < record.players.size(); ++i) CompareSeat(record.players[i], i, (*players)[i], out);
    CompareValue(record.state, "state", sent_, out);
    return true;
}

// A seat's pose and stick move step by step, the rest of it seldom: while the rest holds, the two
// are compared alone, in the seat's key order.
void RoomChanges::CompareSeat(const std::shared_ptr<PlayerData>& seat, std::size_t i, nlohmann::json& sent,
                              Changes& out) {
    SeatTexts& texts = seatTexts_[i];
    const std::string path = "players/" + std::to_string(i);
    if (seat && sent.is_object()) {
        scratch_.clear();
        {
            std::shared_ptr<PlayerDataDynamic> dynamic;
            std::shared_ptr<PlayeInputStreaming> stream;
            dynamic.swap(seat->dynamic);
            stream.swap(seat->inputStream);
            AppendJsonText(scratch_, *seat);
            dynamic.swap(seat->dynamic);
            stream.swap(seat->inputStream);
        }
        if (scratch_ == texts.rest) {
            ComparePart(seat->dynamic, path + "/dynamic", 0, texts.dynamic, scratch_, sent["dynamic"], out);
            ComparePart(seat->inputStream, path + "/inputStream", 0, texts.stream, scratch_, sent["inputStream"], out);
            return;
        }
        texts.rest.swap(scratch_);
    } else {
        texts.rest.clear();
    }
    texts.dynamic.clear();
    texts.stream.clear();
    nlohmann::json now = ToJson(seat);
    DiffJsonAt(sent, now, path, kDiffDepth - 2, out);
    sent = std::move(now);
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
