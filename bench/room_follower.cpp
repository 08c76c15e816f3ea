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

RoomFollower::~RoomFollower() { client_->Stop(); }

std::string RoomFollower::room() const {
    std::lock_guard lock(mutex_);
    return room_;
}

void RoomFollower::OnMessage(const std::string& text) {
    if (IsCompactMessage(text)) {
        std::string why;
        const RoomFrame frame = DecodeRoomFrame(text, why);
        if (why.empty() && !frame.closed()) client_->Send(generation_, EncodeRoomAck({frame.sub, frame.tick}));
        return;
    }
    if (text.rfind(R"({"event")", 0) == 0) return;
    const json m = json::parse(text, nullptr, false);
    if (m.value("id", 0) == 1) {
        client_->Send(generation_, json{{"id", 2}, {"op", "call"}, {"name", "findWaitingGameRoom"}, {"param", {{"mode", mode_}, {"seat", json::object()}}}}
                                       .dump());
    } else if (m.value("id", 0) == 2 && m.value("ok", false)) {
        {
            std::lock_guard lock(mutex_);
            room_ = m["result"]["data"].value("path", "");
        }
        json subscribe = {{"id", 3}, {"op", "subscribe"}, {"sub", 1}, {"path", m["result"]["data"]["path"]}};
        if (compact_)
            subscribe["form"] = "compact";
        else
            subscribe["deltas"] = true;
        client_->Send(generation_, subscribe.dump());
    } else if (m.value("id", 0) == 3 && m.value("ok", false)) {
        following = true;
    }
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
