#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velkor {

// The compact room stream's messages, as bytes. A frame brings a device from a tick it
// acknowledged (`base`, 0 for none: the frame is whole) to `tick`:
//   0xB1, sub, tick, ticks back to the base (0: none), flags, pose count, a bit per pose that
//   moved (eight to a byte), the deltas of those, record count, records
// all unsigned LEB128 but the bits, the pose deltas (zigzag LEB128 against the base's poses) and
// the records (each a length, then a MessagePack list of [path, value] changes). The poses are
// small integers that move a little per tick, so most take one byte or none; the rest of the room
// changes seldom and keeps the JSON record's shape. An acknowledgement is 0xA1, sub, tick.
struct RoomFrame {
    static constexpr unsigned char kTag = 0xB1;
    static constexpr std::uint8_t kClosed = 1;  // the room is gone; nothing else follows
    // What a frame from a device or a server may hold, before anything is read from it.
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxPoses = 4096;
    static constexpr std::size_t kMaxRecords = 4096;

    std::uint64_t sub = 0;
    std::uint32_t tick = 0;
    std::uint32_t base = 0;
    std::uint8_t flags = 0;
    std::vector<std::int32_t> poseDeltas;  // against the base's poses; the poses themselves when whole
    std::vector<std::string> records;      // MessagePack bytes, in the order they apply

    bool whole() const { return base == 0; }
    bool closed() const { return (flags & kClosed) != 0; }
};

// The frame's bytes after its sub: what the subscribers of one room at one base share.
std::string EncodeRoomFrameBody(const RoomFrame& frame);
// The whole message: the tag and sub, then `body`.
std::string EncodeRoomFrame(std::uint64_t sub, std::string_view body);
// Empty `why` when read; otherwise the reason, and the frame is not to be used.
RoomFrame DecodeRoomFrame(std::string_view bytes, std::string& why);

struct RoomAck {
    static constexpr unsigned char kTag = 0xA1;
    static constexpr std::size_t kMaxBytes = 32;
    std::uint64_t sub = 0;
    std::uint32_t tick = 0;
};
std::string EncodeRoomAck(const RoomAck& ack);
std::optional<RoomAck> DecodeRoomAck(std::string_view bytes, std::string& why);

// Whether a message is one of these rather than JSON text.
inline bool IsCompactMessage(std::string_view bytes) {
    return !bytes.empty() && (static_cast<unsigned char>(bytes[0]) == RoomFrame::kTag ||
                              static_cast<unsigned char>(bytes[0]) == RoomAck::kTag);
}

}  // namespace Velkor
