/*
 * Packs room frames and their acknowledgements into compact bytes and reads them back. Numbers are
 * written seven bits to a byte, and signed ones are first folded so that small negatives stay
 * short. The encoders and decoders must agree field by field, in order. The decoders check each
 * count against the bytes that are left before using it, and report a failure through `why`.
 */
#include "store/link/room_frame.h"

#include <limits>

namespace Velkor {
namespace {

// Low seven bits first, with the top bit set on each byte but the last: 300 becomes AC 02, and
// anything under 128 takes one byte.
void PutUnsigned(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and values from -64 to 63
// fit in one byte.
void PutSigned(std::string& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    PutUnsigned(out, (v << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
}

// Reads from the front of the bytes; every read fails rather than run past their end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // Takes ten bytes at most, enough for 64 bits, and fails if the tenth still announces another.
    // On failure `value` may hold a partial or too large number, so callers must look at the
    // result first.
    bool Unsigned(std::uint64_t& value, std::uint64_t max) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size()) return false;
            const auto byte = static_cast<unsigned char>(bytes_[at_++]);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return value <= max;
        }
        return false;
    }
    bool U32(std::uint32_t& value) {
        std::uint64_t v = 0;
        if (!Unsigned(v, std::numeric_limits<std::uint32_t>::max())) return false;
        value = static_cast<std::uint32_t>(v);
        return true;
    }
    bool Signed(std::int32_t& value) {
        std::uint32_t v = 0;
        if (!U32(v)) return false;
        // Undoes PutSigned: for 3 the low bit is set, so 1 is flipped with all ones and gives -2.
        value = static_cast<std::int32_t>((v >> 1) ^ (~(v & 1) + 1));
        return true;
    }
    bool Byte(std::uint8_t& value) {
        if (at_ >= bytes_.size()) return false;
        value = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    bool Bytes(std::string& out, std::size_t n) {
        // Compared with what is left, not as at_ + n, which could overflow for a huge n.
        if (n > bytes_.size() - at_) return false;
        out.assign(bytes_.substr(at_, n));
        at_ += n;
        return true;
    }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

// Leaves out the tag and the subscription, which EncodeRoomFrame puts in front, so one body can be
// sent under several subscriptions.
std::string EncodeRoomFrameBody(const RoomFrame& frame) {
    std::string out;
    PutUnsigned(out, frame.tick);
    // The base is a tick or two back: its distance takes a byte, the tick itself two or three.
    PutUnsigned(out, frame.whole() ? 0 : frame.tick - frame.base);
    out.push_back(static_cast<char>(frame.flags));
    const auto& deltas = frame.poseDeltas;
    PutUnsigned(out, deltas.size());
    // Which deltas are not zero, eight to a byte, then those alone: heights, the ball's size, a
    // gauge or a stick held still move seldom, and a third of a room's poses stand still a tick.
    for (std::size_t i = 0; i < deltas.size(); i += 8) {
        unsigned bits = 0;
        for (std::size_t j = 0; j < 8 && i + j < deltas.size(); ++j)
            if (deltas[i + j] != 0) bits |= 1u << j;
        out.push_back(static_cast<char>(bits));
    }
    for (const auto d : deltas)
        if (d != 0) PutSigned(out, d);
    PutUnsigned(out, frame.records.size());
    for (const auto& r : frame.records) {
        PutUnsigned(out, r.size());
        out += r;
    }
    return out;
}

std::string EncodeRoomFrame(std::uint64_t sub, std::string_view body) {
    std::string out(1, static_cast<char>(RoomFrame::kTag));
    PutUnsigned(out, sub);
    out += body;
    return out;
}

// On failure the frame comes back empty and `why` says what was wrong, so the caller has to test
// `why` and not the frame.
RoomFrame DecodeRoomFrame(std::string_view bytes, std::string& why) {
    RoomFrame frame;
    why.clear();
    if (bytes.size() > RoomFrame::kMaxBytes) {
        why = "a room frame of " + std::to_string(bytes.size()) + " bytes, more than " +
              std::to_string(RoomFrame::kMaxBytes);
        return {};
    }
    if (bytes.empty() || static_cast<unsigned char>(bytes[0]) != RoomFrame::kTag) {
        why = "not a room frame";
        return {};
    }
    Reader in(bytes.substr(1));
    std::uint64_t count = 0;
    std::uint32_t back = 0;
    if (!in.Unsigned(frame.sub, std::numeric_limits<std::uint64_t>::max()) || !in.U32(frame.tick) || !in.U32(back) ||
        !in.Byte(frame.flags)) {
        why = "a room frame cut short in its header";
        return {};
    }
    // A base of 0 is kept for whole frames, so a delta must rest on tick 1 or later: at tick 5,
    // going 4 back is accepted and 5 is refused.
    if (frame.tick == 0 || back >= frame.tick) {
        why = "a room frame's base lies " + std::to_string(back) + " ticks back from its tick " + std::to_string(frame.tick) +
              ", at or before tick 0";
        return {};
    }
    frame.base = back == 0 ? 0 : frame.tick - back;
    // Each eight entries take a byte at least: a count past what is left is a lie.
    if (!in.Unsigned(count, RoomFrame::kMaxPoses) || (count + 7) / 8 > in.left()) {
        why = "a room frame's pose count is cut short or too big";
        return {};
    }
    std::string moved;
    if (!in.Bytes(moved, (count + 7) / 8)) {
        why = "a room frame cut short in its poses";
        return {};
    }
    // Zero is the value of each delta whose bit is clear; the loop below reads bytes just for the
    // set ones.
    frame.poseDeltas.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        if ((static_cast<unsigned char>(moved[i / 8]) >> (i % 8) & 1u) != 0 && !in.Signed(frame.poseDeltas[i])) {
            why = "a room frame cut short in its poses";
            return {};
        }
    // Even an empty record takes one byte for its length, so a true count can't exceed the bytes
    // left. Checked before the resize, so a short message can't ask for a large list.
    if (!in.Unsigned(count, RoomFrame::kMaxRecords) || count > in.left()) {
        why = "a room frame's record count is cut short or too big";
        return {};
    }
    frame.records.resize(count);
    for (auto& r : frame.records) {
        std::uint64_t n = 0;
        // The limit still counts the length's own bytes; Bytes then makes the exact check.
        if (!in.Unsigned(n, in.left()) || !in.Bytes(r, n)) {
            why = "a room frame cut short in its records";
            return {};
        }
    }
    // Leftover bytes mean that the two sides disagree about the layout, so the whole frame is
    // refused.
    if (in.left() != 0) {
        why = "a room frame with " + std::to_string(in.left()) + " bytes past its end";
        return {};
    }
    return frame;
}

// Subscription 3 at tick 300 gives the tag followed by 03 AC 02.
std::string EncodeRoomAck(const RoomAck& ack) {
    std::string out(1, static_cast<char>(RoomAck::kTag));
    PutUnsigned(out, ack.sub);
    PutUnsigned(out, ack.tick);
    return out;
}

// Gives nothing and fills `why` unless the bytes are exactly one tag, subscription and tick. Tick
// 0 is refused, as it is in a frame, and the subscription must fit a signed 64-bit number.
std::optional<RoomAck> DecodeRoomAck(std::string_view bytes, std::string& why) {
    why.clear();
    if (bytes.size() > RoomAck::kMaxBytes) {
        why = "an acknowledgement of " + std::to_string(bytes.size()) + " bytes, more than " +
              std::to_string(RoomAck::kMaxBytes);
        return std::nullopt;
    }
    if (bytes.empty() || static_cast<unsigned char>(bytes[0]) != RoomAck::kTag) {
        why = "not an acknowledgement";
        return std::nullopt;
    }
    Reader in(bytes.substr(1));
    RoomAck ack;
    if (!in.Unsigned(ack.sub, std::numeric_limits<std::int64_t>::max()) || !in.U32(ack.tick) || in.left() != 0 ||
        ack.tick == 0) {
        why = "an acknowledgement is a subscription and a tick, nothing else";
        return std::nullopt;
    }
    return ack;
}

}  // namespace Velkor
