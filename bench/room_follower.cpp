#include "bench/room_follower.h"

#include "store/link/room_frame.h"

#include <nlohmann/json.hpp>

namespace velkor::bench {

using namespace Velkor;
using nlohmann::json;

RoomFollower::RoomFollower(const std::string& url, bool compact, int mode) : compact_(compact), mode_(mode) {
    WsClient::Handlers h;
    h.onOpen = [this](std::uint64_t gen) {
        generation_ = gen;
        client_->Send(gen, R"({"id":1,"op":"signIn"})");
    };
    h.onMessage = [this](std::string text) { OnMessage(text); };
    WsClient::Options options;
    options.reconnect = false;
    client_ = std::make_unique<WsClient>(*WsUrl::Parse(url), std::move(h), options);
    client_->Start();
}

RoomFollower::~RoomFollower() {
    // The first socket's thread makes the others: it stops first.
    client_->Stop();
    for (auto& seat : seats_) seat->Stop();
}

WsClient::Traffic RoomFollower::traffic() const {
    auto sum = client_->traffic();
    if (following && !seats_.empty()) {
        const auto seat = seats_.back()->traffic();
        sum.bytesReceived += seat.bytesReceived;
        sum.messagesReceived += seat.messagesReceived;
    }
    return sum;
}

std::string RoomFollower::room() const {
    std::lock_guard lock(mutex_);
    return room_;
}

void RoomFollower::OnMessage(const std::string& text) { OnRoomMessage(*client_, generation_, text); }

void RoomFollower::OnSeatMessage(WsClient& seat, std::uint64_t generation, const std::string& text) {
    const json m = json::parse(text, nullptr, false);
    if (m.is_object() && m.value("id", 0) == 4) {
        if (m.value("ok", false)) return Follow(seat, generation, m["result"].value("path", ""));
        // Computer players filled the room meanwhile: matchmaking is asked again, as a device does.
        // A bench opens rooms by the hundred at once, so it asks more often than a device does.
        constexpr int kTries = 20;
        if (m["error"].value("code", "") == "room_full" && ++tries_ < kTries)
            OnRoomMessage(*client_, generation_, R"({"id":1})");
        else
            gaveUp = true;
        return;
    }
    OnRoomMessage(seat, generation, text);
}

void RoomFollower::SeatThere(const std::string& node, const std::string& ticket) {
    WsClient::Handlers h;
    auto self = std::make_shared<WsClient*>(nullptr);
    auto gen = std::make_shared<std::atomic<std::uint64_t>>(0);
    h.onOpen = [self, gen, ticket](std::uint64_t g) {
        *gen = g;
        (*self)->Send(g, json{{"id", 4}, {"op", "joinWithTicket"}, {"ticket", ticket}}.dump());
    };
    h.onMessage = [this, self, gen](std::string text) { OnSeatMessage(**self, *gen, text); };
    WsClient::Options options;
    options.reconnect = false;
    auto seat = std::make_unique<WsClient>(*WsUrl::Parse(node), std::move(h), options);
    *self = seat.get();
    seats_.push_back(std::move(seat));
    seats_.back()->Start();
}

void RoomFollower::OnRoomMessage(WsClient& client, std::uint64_t generation, const std::string& text) {
    if (IsCompactMessage(text)) {
        std::string why;
        const RoomFrame frame = DecodeRoomFrame(text, why);
        if (why.empty() && !frame.closed()) client.Send(generation, EncodeRoomAck({frame.sub, frame.tick}));
        return;
    }
    if (text.rfind(R"({"event")", 0) == 0) return;
    const json m = json::parse(text, nullptr, false);
    if (m.value("id", 0) == 1) {
        client.Send(generation, json{{"id", 2}, {"op", "call"}, {"name", "findWaitingGameRoom"}, {"param", {{"mode", mode_}, {"seat", json::object()}}}}
                                    .dump());
    } else if (m.value("id", 0) == 2 && m.value("ok", false)) {
        const json& data = m["result"]["data"];
        if (!data.contains("ticket")) return Follow(client, generation, data.value("path", ""));
        // The seat is on another node: shown there, its room is followed there.
        SeatThere(data.value("node", ""), data.value("ticket", ""));
    } else if (m.value("id", 0) == 3 && m.value("ok", false)) {
        following = true;
    }
}

void RoomFollower::Follow(WsClient& client, std::uint64_t generation, const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        room_ = path;
    }
    json subscribe = {{"id", 3}, {"op", "subscribe"}, {"sub", 1}, {"path", path}};
    if (compact_)
        subscribe["form"] = "compact";
    else
        subscribe["deltas"] = true;
    client.Send(generation, subscribe.dump());
}

WsClient::Traffic Received(const std::vector<std::unique_ptr<RoomFollower>>& devices) {
    WsClient::Traffic sum;
    for (const auto& d : devices) {
        const auto t = d->traffic();
        sum.bytesReceived += t.bytesReceived;
        sum.messagesReceived += t.messagesReceived;
    }
    return sum;
}

}  // namespace velkor::bench
