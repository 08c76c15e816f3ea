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

    void Add(RoomFollower* follower) {
        auto it = std::min_element(readers_.begin(), readers_.end(),
                                   [](const auto& a, const auto& b) { return a->size.load() < b->size.load(); });
        Reader& r = **it;
        std::lock_guard lock(r.mutex);
        r.followers.push_back(follower);
        ++r.size;
        ++r.generation;
    }
    void Remove(RoomFollower* follower) {
        for (auto& r : readers_) {
            std::lock_guard lock(r->mutex);
            if (std::erase(r->followers, follower) > 0) {
                --r->size;
                ++r->generation;
                return;
            }
        }
    }

private:
    struct Reader {
        std::mutex mutex;
        std::vector<RoomFollower*> followers;
        std::atomic<std::size_t> size{0};
        std::uint64_t generation = 0;
        std::thread thread;
    };

    void Read(Reader& r) {
        std::vector<pollfd> fds;
        while (!stop_) {
            std::uint64_t generation;
            {
                std::lock_guard lock(r.mutex);
                generation = r.generation;
                fds.clear();
                for (auto* f : r.followers) fds.push_back({f->device_.fd(), POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
            std::lock_guard lock(r.mutex);
            if (generation != r.generation) continue;  // a follower came or went: its index moved
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (fds[i].revents == 0) continue;
                RoomFollower* f = r.followers[i];
                f->device_.Drain([f](const std::string& m) {
                    f->messages_.fetch_add(1, std::memory_order_relaxed);
                    f->bytes_.fetch_add(m.size(), std::memory_order_relaxed);
                    f->OnMessage(m);
                });
            }
        }
    }

    std::vector<std::unique_ptr<Reader>> readers_;
    std::atomic<bool> stop_{false};
};

RoomFollower::RoomFollower(const std::string& url, bool compact, int mode)
    : compact_(compact), mode_(mode), threads_(FollowerThreads::Shared()) {
    const auto parsed = WsUrl::Parse(url);
    if (!parsed || !device_.Connect(static_cast<std::uint16_t>(std::stoi(parsed->port)), "127.0.0.1")) return;
    device_.Send(R"({"id":1,"op":"signIn"})");
    threads_->Add(this);
}

RoomFollower::~RoomFollower() { threads_->Remove(this); }

std::string RoomFollower::room() const {
    std::lock_guard lock(mutex_);
    return room_;
}

void RoomFollower::OnMessage(const std::string& text) {
    if (IsCompactMessage(text)) {
        std::string why;
        const RoomFrame frame = DecodeRoomFrame(text, why);
        if (why.empty() && !frame.closed()) device_.Send(EncodeRoomAck({frame.sub, frame.tick}), true);
        return;
    }
    if (text.rfind(R"({"event")", 0) == 0) return;
    const json m = json::parse(text, nullptr, false);
    if (!m.is_object()) return;
    if (m.value("id", 0) == 1) {
        device_.Send(json{{"id", 2}, {"op", "call"}, {"name", "findWaitingGameRoom"}, {"param", {{"mode", mode_}, {"seat", json::object()}}}}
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
        device_.Send(subscribe.dump());
    } else if (m.value("id", 0) == 3 && m.value("ok", false)) {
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
