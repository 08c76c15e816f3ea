#pragma once

#include "services/remote_cloud/ws_client.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velkor::bench {

// A device reduced to its socket: signs in, takes a seat in a room of `mode`, follows the room in
// the compact form (acknowledging each frame) or as JSON deltas, and never says ready, so a
// computer pilot flies its seat. A seat on another node of a cluster it takes there with its
// ticket, on a second socket, and follows the room on that one.
class RoomFollower {
public:
    RoomFollower(const std::string& url, bool compact, int mode);
    ~RoomFollower();
    RoomFollower(const RoomFollower&) = delete;
    RoomFollower& operator=(const RoomFollower&) = delete;

    Velkor::WsClient::Traffic traffic() const;
    // The room's node, once it follows the room.
    std::string room() const;
    std::atomic<bool> following{false};
    // Refused by every room matchmaking gave it, each filled by computer players meanwhile.
    std::atomic<bool> gaveUp{false};

private:
    void OnMessage(const std::string& text);
    void OnSeatMessage(Velkor::WsClient& seat, std::uint64_t generation, const std::string& text);
    // The seat given on another node: a socket there that shows the ticket.
    void SeatThere(const std::string& node, const std::string& ticket);
    // The room's answers, on whichever socket follows it.
    void OnRoomMessage(Velkor::WsClient& client, std::uint64_t generation, const std::string& text);
    void Follow(Velkor::WsClient& client, std::uint64_t generation, const std::string& path);

    bool compact_;
    int mode_;
    std::unique_ptr<Velkor::WsClient> client_;
    std::uint64_t generation_ = 0;
    // To the nodes hosting the room, when not the first: the last follows it. One refused because
    // computer players filled the room is kept until the end (its own thread told of it).
    std::vector<std::unique_ptr<Velkor::WsClient>> seats_;
    std::atomic<int> tries_{0};
    mutable std::mutex mutex_;  // the room is set on the client's thread
    std::string room_;
};

// What a group of devices received, summed.
Velkor::WsClient::Traffic Received(const std::vector<std::unique_ptr<RoomFollower>>& devices);

}  // namespace velkor::bench
