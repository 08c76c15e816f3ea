#include "bench/room_follower.h"

#include "services/remote_cloud/ws_client.h"
#include "store/link/room_frame.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <poll.h>
#include <thread>

namespace velkor::bench {

using namespace Velkor;
using nlohmann::json;

namespace {

// The port of ws://127.0.0.1:PORT; 0 for anything else (the bench's devices dial the loopback).
std::uint16_t LoopbackPort(const std::string& url) {
    const auto parsed = WsUrl::Parse(url);
    if (!parsed || parsed->host != "127.0.0.1") return 0;
    const int port = std::atoi(parsed->port.c_str());
    return port > 0 && port < 65536 ? static_cast<std::uint16_t>(port) : 0;
}

}  // namespace

// A few threads, each reading its share of the followers' sockets.
class FollowerThreads {
public:
    static constexpr std::size_t kThreads = 4;

    // The one set of the followers alive now; a new set once they are all gone, so its threads
    // start where the caller's thread may run at that time.
    static std::shared_ptr<FollowerThreads> Shared() {
        static std::mutex mutex;
        static std::weak_ptr<FollowerThreads> current;
        std::lock_guard lock(mutex);
        auto threads = current.lock();
        if (!threads) current = threads = std::make_shared<FollowerThreads>();
        return threads;
    }

    FollowerThreads() {
        for (std::size_t i = 0; i < kThreads; ++i) readers_.push_back(std::make_unique<Reader>());
        for (auto& r : readers_) r->thread = std::thread([this, r = r.get()] { Read(*r); });
    }
    ~FollowerThreads() {
        stop_ = true;
        for (auto& r : readers_) r->thread.join();
    }

    // A socket of `follower` to read. From a reading thread too: it joins the reader's list at the
    // reader's next turn.
    void Add(RoomFollower* follower, RawDevice* socket) {
        auto it = std::min_element(readers_.begin(), readers_.end(),
                                   [](const auto& a, const auto& b) { return a->size.load() < b->size.load(); });
        Reader& r = **it;
        std::lock_guard lock(r.incomingMutex);
        r.incoming.push_back({follower, socket});
        ++r.size;
    }
    // Every socket of `follower`; not from a reading thread.
    void Remove(RoomFollower* follower) {
        for (auto& r : readers_) {
            std::scoped_lock lock(r->mutex, r->incomingMutex);
            const auto of = [&](const Socket& s) { return s.follower == follower; };
            r->size -= std::erase_if(r->sockets, of) + std::erase_if(r->incoming, of);
        }
    }

private:
    struct Socket {
        RoomFollower* follower;
        RawDevice* device;
    };
    struct Reader {
        std::mutex mutex;  // held while its sockets are read
        std::vector<Socket> sockets;
        std::mutex incomingMutex;
        std::vector<Socket> incoming;
        std::atomic<std::size_t> size{0};
        std::thread thread;
    };

    void Read(Reader& r) {
        std::vector<pollfd> fds;
        while (!stop_) {
            {
                std::scoped_lock lock(r.mutex, r.incomingMutex);
                r.sockets.insert(r.sockets.end(), r.incoming.begin(), r.incoming.end());
                r.incoming.clear();
                fds.clear();
                for (const auto& s : r.sockets) fds.push_back({s.device->fd(), POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
            std::lock_guard lock(r.mutex);
            // Only Remove takes sockets away, and it holds the list while it does.
            for (std::size_t i = 0; i < fds.size() && i < r.sockets.size(); ++i) {
                if (fds[i].revents == 0 || r.sockets[i].device->fd() != fds[i].fd) continue;
                const Socket s = r.sockets[i];
                s.device->Drain([&s](const std::string& m) {
                    s.follower->messages_.fetch_add(1, std::memory_order_relaxed);
                    s.follower->bytes_.fetch_add(m.size(), std::memory_order_relaxed);
                    s.follower->OnMessage(*s.device, m);
                });
            }
        }
    }

    std::vector<std::unique_ptr<Reader>> readers_;
    std::atomic<bool> stop_{false};
};

RoomFollower::RoomFollower(const std::string& url, bool compact, int mode)
    : compact_(compact), mode_(mode), threads_(FollowerThreads::Shared()) {
    const std::uint16_t port = LoopbackPort(url);
    if (port == 0 || !first_.Connect(port, "127.0.0.1")) return;
    first_.Send(R"({"id":1,"op":"signIn"})");
    threads_->Add(this, &first_);
}

RoomFollower::~RoomFollower() { threads_->Remove(this); }

std::string RoomFollower::room() const {
    std::lock_guard lock(mutex_);
    return room_;
}

void RoomFollower::AskForRoom() {
    first_.Send(json{{"id", 2}, {"op", "call"}, {"name", "findWaitingGameRoom"}, {"param", {{"mode", mode_}, {"seat", json::object()}}}}
                    .dump());
}

void RoomFollower::SeatThere(const std::string& node, const std::string& ticket) {
    auto seat = std::make_unique<RawDevice>();
    const std::uint16_t port = LoopbackPort(node);
    if (port == 0 || !seat->Connect(port, "127.0.0.1")) {
        gaveUp = true;
        return;
    }
    seat->Send(json{{"id", 4}, {"op", "joinWithTicket"}, {"ticket", ticket}}.dump());
    threads_->Add(this, seat.get());
    seats_.push_back(std::move(seat));
}

void RoomFollower::Follow(RawDevice& on, const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        room_ = path;
    }
    json subscribe = {{"id", 3}, {"op", "subscribe"}, {"sub", 1}, {"path", path}};
    if (compact_)
        subscribe["form"] = "compact";
    else
        subscribe["deltas"] = true;
    on.Send(subscribe.dump());
}

void RoomFollower::OnMessage(RawDevice& from, const std::string& text) {
    if (IsCompactMessage(text)) {
        std::string why;
        const RoomFrame frame = DecodeRoomFrame(text, why);
        if (why.empty() && !frame.closed()) from.Send(EncodeRoomAck({frame.sub, frame.tick}), true);
        return;
    }
    if (text.rfind(R"({"event")", 0) == 0) return;
    const json m = json::parse(text, nullptr, false);
    if (!m.is_object()) return;
    const int id = m.value("id", 0);
    if (id == 1) {
        AskForRoom();
    } else if (id == 2 && m.value("ok", false)) {
        const json& data = m["result"]["data"];
        if (!data.contains("ticket")) return Follow(from, data.value("path", ""));
        // The seat is on another node: shown there, its room is followed there.
        SeatThere(data.value("node", ""), data.value("ticket", ""));
    } else if (id == 4) {
        if (m.value("ok", false)) return Follow(from, m["result"].value("path", ""));
        // Computer players filled the room meanwhile: matchmaking is asked again, as a device does.
        // A bench opens rooms by the hundred at once, so it asks more often than a device does.
        constexpr int kTries = 20;
        if (m["error"].value("code", "") == "room_full" && ++tries_ < kTries)
            AskForRoom();
        else
            gaveUp = true;
    } else if (id == 3 && m.value("ok", false)) {
        following = true;
    }
}

RoomFollower::Traffic Received(const std::vector<std::unique_ptr<RoomFollower>>& devices) {
    RoomFollower::Traffic sum;
    for (const auto& d : devices) {
        if (!d) continue;
        const auto t = d->traffic();
        sum.bytesReceived += t.bytesReceived;
        sum.messagesReceived += t.messagesReceived;
    }
    return sum;
}

}  // namespace velkor::bench
