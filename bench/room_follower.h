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
// computer pilot flies its seat. A seat on another node of a cluster it takes there with its
// ticket, on a second socket, and follows the room on that one.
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

    // Over every socket it had.
    Traffic traffic() const { return {messages_.load(std::memory_order_relaxed), bytes_.load(std::memory_order_relaxed)}; }
    // The room's node, once it follows the room.
    std::string room() const;
    std::atomic<bool> following{false};
    // Refused by every room matchmaking gave it, each filled by computer players meanwhile.
    std::atomic<bool> gaveUp{false};

private:
    friend class FollowerThreads;
    // On its reading thread, as are the ones below.
    void OnMessage(RawDevice& from, const std::string& text);
    // The seat given on another node: a socket there that shows the ticket.
    void SeatThere(const std::string& node, const std::string& ticket);
    void Follow(RawDevice& on, const std::string& path);
    void AskForRoom();

    bool compact_;
    int mode_;
    std::shared_ptr<FollowerThreads> threads_;
    RawDevice first_;
    // To the nodes hosting the room, when not the first: the last follows it.
    std::vector<std::unique_ptr<RawDevice>> seats_;
    int tries_ = 0;
    std::atomic<std::uint64_t> messages_{0}, bytes_{0};
    mutable std::mutex mutex_;  // the room is set on the reading thread
    std::string room_;
};

// What a group of devices received, summed.
RoomFollower::Traffic Received(const std::vector<std::unique_ptr<RoomFollower>>& devices);

}  // namespace velkor::bench
