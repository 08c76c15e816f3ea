#pragma once

#include "bench/raw_device.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velkor::bench {

class FollowerThreads;

// A device reduced to its socket: signs in, takes a seat in a room of `mode`, follows the room in
// the compact form (acknowledging each frame) or as JSON deltas, and never says ready, so a
// computer pilot flies its seat.
//
// The followers alive at once share a few reading threads, as a load generator would. On the
// loopback the kernel delivers each frame on the sender's core, and waking a sleeping reader
// there costs the server's core more than sending the frame: with a thread per device, every
// device's every frame woke one, and the server's core paid for devices that in the field sit on
// phones of their own. A shared thread woken by the first frame of a round reads the others as it
// goes.
class RoomFollower {
public:
    struct Traffic {
        std::uint64_t messagesReceived = 0, bytesReceived = 0;
    };

    // `url` is ws://127.0.0.1:PORT.
    RoomFollower(const std::string& url, bool compact, int mode);
    ~RoomFollower();
    RoomFollower(const RoomFollower&) = delete;
    RoomFollower& operator=(const RoomFollower&) = delete;

    Traffic traffic() const { return {messages_.load(std::memory_order_relaxed), bytes_.load(std::memory_order_relaxed)}; }
    // The room's node, once it follows the room.
    std::string room() const;
    std::atomic<bool> following{false};

private:
    friend class FollowerThreads;
    void OnMessage(const std::string& text);

    bool compact_;
    int mode_;
    RawDevice device_;  // read and written on its reading thread only, once handed there
    std::shared_ptr<FollowerThreads> threads_;
    std::atomic<std::uint64_t> messages_{0}, bytes_{0};
    mutable std::mutex mutex_;  // the room is set on the reading thread
    std::string room_;
};

// What a group of devices received, summed.
RoomFollower::Traffic Received(const std::vector<std::unique_ptr<RoomFollower>>& devices);

}  // namespace velkor::bench
