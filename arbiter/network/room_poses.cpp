/*
 * Converts the moving values of a room record to integers on fixed grids and back. Read, Write,
 * Published and WithoutPoses share one walk, EachPose, so a value's place in the list comes from
 * the walk alone. A list therefore fits only a record with the same seats and parts present.
 */
#include "arbiter/network/room_poses.h"

#include <cmath>

namespace Velkor::RoomPoses {
namespace {

// Grid steps per unit: a position of 1.5 is stored as 384.
constexpr float kPosition = 256.0f;
constexpr float kSpeed = 64.0f;
constexpr float kUnit = 1024.0f;
// Past 2^24 a float no longer holds every integer: the grid would not read back as written.
constexpr float kLimit = 16777215.0f;

// NaN and infinities become 0. Otherwise 1.3 on the position grid is 332.8, rounds to 333 and
// reads back as 1.30078125. The clamp also keeps the cast to an integer in range.
std::int32_t Quantise(float value, float scale) {
    if (!std::isfinite(value)) return 0;
    const float scaled = std::round(value * scale);
    return static_cast<std::int32_t>(std::fmax(-kLimit, std::fmin(kLimit, scaled)));
}

float Value(std::int32_t q, float scale) { return static_cast<float>(q) / scale; }

// Visits every pose value of a record in the fixed order with its grid. The record's parts are
// shared pointers, so a const record still hands out its values; Read only reads them.
template <class Fn>
void EachPose(const GameRoomData& record, Fn&& fn) {
    // Empty seats and missing parts add nothing. A full seat gives 9 values and the ball 9, so two
    // full seats and a ball give 27.
    for (auto& seat : record.players) {
        if (!seat) continue;
        if (const auto& d = seat->dynamic) {
            fn(d->position.x, kPosition);
            fn(d->position.y, kPosition);
            fn(d->position.z, kPosition);
            fn(d->direction.x, kUnit);
            fn(d->direction.y, kUnit);
            fn(d->currentSpeed, kSpeed);
            fn(d->skillGauge, kUnit);
        }
        if (const auto& s = seat->inputStream) {
            fn(s->direction.x, kUnit);
            fn(s->direction.y, kUnit);
        }
    }
    if (const auto& b = record.ball) {
        for (int i = 0; i < 3; ++i) fn(b->position[i], kPosition);
        for (int i = 0; i < 3; ++i) fn(b->velocity[i], kSpeed);
        for (int i = 0; i < 3; ++i) fn(b->localScale[i], kUnit);
    }
}

// Copying the record alone would share its parts, so those holding poses are cloned and can be
// changed without touching the original. The event records stay shared.
std::shared_ptr<GameRoomData> CopyPoses(const GameRoomData& record) {
    auto copy = std::make_shared<GameRoomData>(record);
    for (auto& seat : copy->players) {
        if (!seat) continue;
        seat = std::make_shared<PlayerData>(*seat);
        if (seat->dynamic) seat->dynamic = std::make_shared<PlayerDataDynamic>(*seat->dynamic);
        if (seat->inputStream) seat->inputStream = std::make_shared<PlayeInputStreaming>(*seat->inputStream);
    }
    if (copy->ball) copy->ball = std::make_shared<BallData>(*copy->ball);
    return copy;
}

}  // namespace

std::shared_ptr<GameRoomData> Published(const GameRoomData& record) {
    auto copy = CopyPoses(record);
    EachPose(*copy, [](float& v, float scale) { v = Value(Quantise(v, scale), scale); });
    return copy;
}

std::shared_ptr<GameRoomData> WithoutPoses(const GameRoomData& record) {
    auto copy = CopyPoses(record);
    // Values are zeroed but the parts stay, so the copy keeps the shape Write needs.
    EachPose(*copy, [](float& v, float) { v = 0.0f; });
    return copy;
}

std::vector<std::int32_t> Read(const GameRoomData& record) {
    std::vector<std::int32_t> out;
    out.reserve(64);
    EachPose(record, [&](float& v, float scale) { out.push_back(Quantise(v, scale)); });
    return out;
}

bool Write(const std::vector<std::int32_t>& poses, GameRoomData& record) {
    std::size_t n = 0;
    EachPose(record, [&](float&, float) { ++n; });
    // Counted beforehand, so a list of the wrong length leaves the record untouched.
    if (n != poses.size()) return false;
    std::size_t i = 0;
    EachPose(record, [&](float& v, float scale) { v = Value(poses[i++], scale); });
    return true;
}

}  // namespace Velkor::RoomPoses
