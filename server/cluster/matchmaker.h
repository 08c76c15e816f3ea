#pragma once

#include "server/cluster/redis_link.h"

#include <optional>
#include <string>

namespace Velkor::server {

// A seat the cluster gave an account: the room, the node that hosts it and where devices reach
// that node, and the ticket the device shows there for its seat.
struct ClusterSeat {
    std::string room;
    std::string node;
    std::string nodeUrl;
    std::string ticket;
    bool newRoom = false;
};

// What a ticket stands for, at the hosting node.
struct TicketSeat {
    std::string account;
    std::string room;
    std::string node;
    std::string mode;
};

// Where devices reach a node, from its announcement in Redis (outside data): a ws:// or wss://
// URL of at most 256 bytes, or empty.
std::string AnnouncedUrl(const RedisReply& announcement);

// Matchmaking across the nodes of a cluster, in Redis: each call one atomic decision. Blocking;
// for one thread. Throws ClusterUnavailable when Redis is out of reach, std::invalid_argument for
// a malformed name, std::runtime_error when no node is alive or Redis answers nonsense.
class Matchmaker {
public:
    explicit Matchmaker(RedisAddress address) : redis_(std::move(address)) {}

    // How long a ticket may wait to be shown at the hosting node.
    static constexpr int kTicketMs = 30000;

    // The account's room of `mode` again when it holds one on a live node; else the oldest waiting
    // room of the mode with a free seat on a live node; else a new room of `capacity` seats on
    // the least-loaded live node.
    ClusterSeat TakeSeat(const std::string& account, const std::string& mode, int capacity);
    // Gives up the account's seat in `room`; false when it held none there.
    bool Leave(const std::string& account, const std::string& room);
    // The match of `room` has begun with the seats it has (computer players in the free ones), or
    // it is full: it is offered to nobody else.
    void StopOffering(const std::string& room);
    // Computer players hold `computers` of the seats of `room`: those are offered to nobody.
    void SeatComputers(const std::string& room, int computers);
    // The match of `room` is over: it leaves the directory.
    void CloseRoom(const std::string& room);
    // The seat a ticket stands for, once: a used, expired or unknown ticket gives none. The node
    // shown it checks the seat is its own.
    std::optional<TicketSeat> Redeem(const std::string& ticket);

    // Whether `name` may name an account, room, mode or node: letters, digits, '-' and '_', at
    // most 64 of them.
    static bool IsName(const std::string& name);

private:
    RedisLink redis_;
};

}  // namespace Velkor::server
