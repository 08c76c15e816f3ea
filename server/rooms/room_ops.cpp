// The online rooms on the server: matchmaking, the seats' input and the fixed step, all handed to
// the room authority.
#include "server/server_core.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace Velkor::server {
namespace {
using nlohmann::json;
}  // namespace

void ServerCore::HostRooms(RoomAuthority& authority) {
    authority_ = &authority;
    authority.Attach(*this);
    // Matchmaking in one call, so two devices can never take the same last seat.
    functions_.Register("findWaitingGameRoom", [this](const std::string& userId, const std::optional<json>& param) {
        if (!param || !param->is_object() || !param->contains("mode") || !(*param)["mode"].is_number_integer())
            throw std::runtime_error("findWaitingGameRoom takes {\"mode\": the mode's number, \"seat\": {...}}");
        const json seat = param->contains("seat") && (*param)["seat"].is_object() ? (*param)["seat"] : json::object();
        auto taken = authority_->JoinOrMake(userId, (*param)["mode"].get<int>(), seat);
        return json{{"path", taken.path}, {"room", std::move(taken.room)}};
    });
    functions_.Register("leaveGameRoom", [this](const std::string& userId, const std::optional<json>& param) {
        if (!param || !param->is_object() || !param->contains("path") || !(*param)["path"].is_string())
            throw std::runtime_error("leaveGameRoom takes {\"path\": the room's node}");
        const auto room = AccessRules::RoomOf(DatabasePath::Parse((*param)["path"].get<std::string>()));
        if (!room) throw std::runtime_error("that is not a room's node");
        return json{{"left", authority_->Leave(userId, *room)}};
    });
    ScheduleRoomStep();
}

void ServerCore::WriteRoom(const DatabasePath& path, const json& value) {
    rooms_.Set(path, value);
    subscriptions_.Changed(path);
    ScheduleTick();
}

void ServerCore::WriteFrom(Connection& c, const DatabasePath& path, const json& value) {
    if (authority_ && AccessRules::IsRoom(path)) {
        // The authority is the room's only writer: a seat's input goes to it, and it publishes.
        JsonTreeStore::CheckValue(value);
        if (auto why = authority_->Input(c.userId, path, value); !why.empty()) throw RequestError{"denied", why};
        return;
    }
    Write(path, value);
}

void ServerCore::ScheduleRoomStep() {
    if (!net_ || !authority_ || stopping_) return;
    // On a fixed timeline, so the time the steps take does not slow the matches down.
    const auto now = std::chrono::steady_clock::now();
    nextRoomStep_ = std::max(nextRoomStep_ + authority_->stepLength(), now - authority_->stepLength());
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextRoomStep_ - now);
    net_->After(std::max(std::chrono::milliseconds(0), wait), [this] { StepRooms(); });
}

void ServerCore::StepRooms() {
    for (int i = 0; i < std::max(1, options_.roomStepsPerTick); ++i) authority_->Step();
    ScheduleRoomStep();
}

}  // namespace Velkor::server
