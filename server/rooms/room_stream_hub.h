#pragma once

#include "server/net/net_server.h"
#include "server/rooms/room_stream.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Velkor::server {

// The devices that follow a room in its compact form, and the rooms' streams. Each flush sends a
// follower of a room that moved one frame from the tick it last acknowledged to the room's last.
class RoomStreamHub {
public:
    using Key = std::pair<ConnectionId, std::int64_t>;
    using Sender = std::function<void(ConnectionId, std::string)>;

    // False when the connection already uses that id. A room that is not open is told closed.
    bool Add(ConnectionId connection, std::int64_t id, const std::string& room, bool open);
    bool Remove(ConnectionId connection, std::int64_t id);
    void RemoveConnection(ConnectionId connection);
    std::size_t CountOf(ConnectionId connection) const;

    void Tick(const std::string& room, std::vector<std::int32_t> poses, const RoomStream::Changes& changes);
    // The room is gone: its followers are told, and forgotten.
    void Closed(const std::string& room);
    // A device's acknowledgement; empty when taken, otherwise why not (and nothing changed). One
    // that comes after a later one, or for the stream that ended last on its connection, is taken
    // and changes nothing.
    std::string Acknowledge(ConnectionId connection, std::string_view bytes);

    bool HasPending() const { return !moved_.empty(); }
    void Flush(const Sender& send);

private:
    struct Follower {
        std::string room;
        std::uint32_t acked = 0;
        std::uint32_t sent = 0;
    };
    void SendClosed(const Key& key, const Sender& send);

    std::map<Key, Follower> followers_;
    std::unordered_map<std::string, std::set<Key>> byRoom_;
    std::unordered_map<std::string, RoomStream> streams_;
    std::set<std::string> moved_;        // rooms with a tick not sent yet, or told closed
    std::set<Key> closing_;              // followers of rooms that are gone
    std::set<std::string> closedRooms_;  // gone, their streams kept for the last flush
    // Each connection's stream that ended last, with the last tick it was sent: acknowledgements
    // already on their way when it ended are taken and change nothing.
    std::unordered_map<ConnectionId, std::pair<std::int64_t, std::uint32_t>> lastEnded_;
};

}  // namespace Velkor::server
