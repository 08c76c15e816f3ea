/*
 * Tracks who follows which room and how far each follower has got, and turns that into frames.
 * Tick and Closed only mark a room as moved; nothing goes out until Flush, which sends through the
 * caller's sender. Acknowledge moves a follower's base forward, so its next frame starts from
 * there. The follower map and the index by room change together in Add and Remove.
 */
#include "server/rooms/room_stream_hub.h"

#include "store/link/room_frame.h"

#include <limits>
#include <vector>

namespace Velkor::server {

bool RoomStreamHub::Add(ConnectionId connection, std::int64_t id, const std::string& room, bool open) {
    const Key key{connection, id};
    if (!followers_.emplace(key, Follower{room}).second) return false;
    byRoom_[room].insert(key);
    if (!open) closing_.insert(key);
    // Marked as moved so the next Flush serves the newcomer even if the room does not tick again.
    // With nothing acknowledged, its first frame is the whole room.
    moved_.insert(room);
    return true;
}

bool RoomStreamHub::Remove(ConnectionId connection, std::int64_t id) {
    const Key key{connection, id};
    auto it = followers_.find(key);
    if (it == followers_.end()) return false;
    auto room = byRoom_.find(it->second.room);
    room->second.erase(key);
    if (room->second.empty()) byRoom_.erase(room);
    closing_.erase(key);
    // Kept before the follower is erased, for acknowledgements still to come.
    lastEnded_[connection] = {id, it->second.sent};
    followers_.erase(it);
    return true;
}

void RoomStreamHub::RemoveConnection(ConnectionId connection) {
    std::vector<std::int64_t> ids;
    // The smallest id gives the connection's first possible key, and its keys lie together in the
    // ordered map. The ids are collected first because Remove erases from the map being walked.
    for (auto it = followers_.lower_bound(Key{connection, std::numeric_limits<std::int64_t>::min()});
         it != followers_.end() && it->first.first == connection; ++it)
        ids.push_back(it->first.second);
    for (auto id : ids) Remove(connection, id);
    // Comes after the loop, since each Remove writes this entry again.
    lastEnded_.erase(connection);
}

std::size_t RoomStreamHub::CountOf(ConnectionId connection) const {
    std::size_t n = 0;
    for (auto it = followers_.lower_bound(Key{connection, std::numeric_limits<std::int64_t>::min()});
         it != followers_.end() && it->first.first == connection; ++it)
        ++n;
    return n;
}

void RoomStreamHub::Tick(const std::string& room, std::vector<std::int32_t> poses, const RoomStream::Changes& changes) {
    streams_[room].Add(std::move(poses), changes);
    moved_.insert(room);
}

void RoomStreamHub::Closed(const std::string& room) {
    auto it = byRoom_.find(room);
    // With no follower left to tell, the stream can go at once.
    if (it == byRoom_.end()) {
        streams_.erase(room);
        return;
    }
    // The ticks not sent yet go first: the room's last word, then that it is gone.
    closing_.insert(it->second.begin(), it->second.end());
    closedRooms_.insert(room);
    moved_.insert(room);
}

std::string RoomStreamHub::Acknowledge(ConnectionId connection, std::string_view bytes) {
    std::string why;
    const auto ack = DecodeRoomAck(bytes, why);
    if (!ack) return why;
    auto it = followers_.find(Key{connection, static_cast<std::int64_t>(ack->sub)});
    if (it == followers_.end()) {
        const auto ended = lastEnded_.find(connection);
        if (ended != lastEnded_.end() && ended->second.first == static_cast<std::int64_t>(ack->sub) &&
            ack->tick <= ended->second.second)
            return {};
        return "no room stream " + std::to_string(ack->sub) + " on this connection";
    }
    Follower& f = it->second;
    // Taking a tick that was never sent would give Body a base the device does not hold. With 40
    // sent and 30 acknowledged, 41 is refused, 35 moves the base, and 25 is taken without effect.
    if (ack->tick > f.sent)
        return "tick " + std::to_string(ack->tick) + " acknowledged, but only " + std::to_string(f.sent) + " was sent";
    // A late one says less than the one before it.
    if (ack->tick > f.acked) f.acked = ack->tick;
    return {};
}

void RoomStreamHub::SendClosed(const Key& key, const Sender& send) {
    RoomFrame frame;
    const auto& f = followers_.at(key);
    // One past the last tick sent, so the closing frame still follows the others in order.
    frame.tick = f.sent + 1;
    frame.flags = RoomFrame::kClosed;
    send(key.first, EncodeRoomFrame(static_cast<std::uint64_t>(key.second), EncodeRoomFrameBody(frame)));
}

void RoomStreamHub::Flush(const Sender& send) {
    // Taken out first, so a room marked while sending waits for the next Flush instead of changing
    // the set under the loop.
    auto moved = std::move(moved_);
    moved_.clear();
    for (const auto& room : moved) {
        auto followers = byRoom_.find(room);
        if (followers == byRoom_.end()) continue;
        // A copy: sending may close a connection, and its followers with it.
        const std::vector<Key> keys(followers->second.begin(), followers->second.end());
        auto stream = streams_.find(room);
        for (const Key& key : keys) {
            auto it = followers_.find(key);
            // An earlier send in this loop may have removed this follower.
            if (it == followers_.end()) continue;
            Follower& f = it->second;
            if (stream != streams_.end() && stream->second.tick() != 0 && f.sent != stream->second.tick()) {
                // Set before sending, because the send may erase the follower and leave f
                // dangling.
                f.sent = stream->second.tick();
                send(key.first, EncodeRoomFrame(static_cast<std::uint64_t>(key.second), stream->second.Body(f.acked)));
            }
            // Looked up again after the send above, as SendClosed uses at(), which throws on a
            // missing key.
            if (closing_.contains(key) && followers_.contains(key)) {
                SendClosed(key, send);
                Remove(key.first, key.second);
            }
        }
        if (closedRooms_.erase(room) > 0) streams_.erase(room);
    }
}

}  // namespace Velkor::server
