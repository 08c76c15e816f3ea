#include "arbiter/network/room_timeline.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

constexpr std::size_t kGapWindow = 25;  // about half a second of records
constexpr double kPull = 0.1;           // of the way from the beat to the arrival, per record
constexpr double kKeepSeconds = 1.0;
// Farther than this between two records is a respawn or a reset, never a glide.
constexpr float kTeleport = 8.0f;

glm::vec3 Between(glm::vec3 a, glm::vec3 b, float u) { return glm::distance(a, b) > kTeleport ? b : glm::mix(a, b, u); }

std::shared_ptr<PlayerData> Seat(const GameRoomData& room, const std::string& uid) {
    for (const auto& p : room.players)
        if (p && p->uid == uid) return p;
    return nullptr;
}

bool Published(const std::shared_ptr<PlayerDataDynamic>& d) { return d && d->playerState != PlayerState::None; }

}  // namespace

double RoomTimeline::Beat() const {
    // Gaps far above the beat are stalls, not the beat.
    double sum = 0.0;
    int n = 0;
    for (double g : gaps_)
        if (g <= 3.0 * interval_ || gaps_.size() < 3) sum += g, ++n;
    return n ? sum / n : interval_;
}

void RoomTimeline::Add(std::shared_ptr<GameRoomData> room, double arrival) {
    if (!room) return;
    double stamp = arrival;
    if (!entries_.empty()) {
        gaps_.push_back(arrival - lastArrival_);
        if (gaps_.size() > kGapWindow) gaps_.pop_front();
        interval_ = std::clamp(Beat(), 0.002, 0.25);
        const double last = entries_.back().stamp;
        const double expected = last + interval_;
        // Far off the beat (a stall, a burst) the beat starts again from the arrival.
        stamp = std::abs(arrival - expected) > 3.0 * interval_ ? arrival : expected + kPull * (arrival - expected);
        stamp = std::max(stamp, last + 0.25 * interval_);
    }
    lastArrival_ = arrival;
    entries_.push_back({std::move(room), stamp});
    while (entries_.size() > 2 && entries_.front().stamp < stamp - kKeepSeconds) entries_.pop_front();
}

void RoomTimeline::Clear() {
    entries_.clear();
    gaps_.clear();
    interval_ = 0.02;
}

std::shared_ptr<GameRoomData> RoomTimeline::At(double when, const std::string& ownUid) const {
    if (entries_.empty()) return nullptr;
    const auto& newest = entries_.back();
    if (when >= newest.stamp || entries_.size() < 2) return newest.room;
    // The two records around `when`; before the oldest kept, the oldest.
    std::size_t i = 0;
    while (i + 2 < entries_.size() && entries_[i + 1].stamp <= when) ++i;
    const Entry& a = entries_[i];
    const Entry& b = entries_[i + 1];
    const float u = when <= a.stamp ? 0.0f : static_cast<float>((when - a.stamp) / (b.stamp - a.stamp));

    auto drawn = std::make_shared<GameRoomData>(*newest.room);
    for (auto& seat : drawn->players) {
        if (!seat || seat->uid == ownUid || !Published(seat->dynamic)) continue;
        const auto from = Seat(*a.room, seat->uid);
        const auto to = Seat(*b.room, seat->uid);
        if (!from || !to || !Published(from->dynamic) || !Published(to->dynamic)) continue;
        seat = std::make_shared<PlayerData>(*seat);
        seat->dynamic = std::make_shared<PlayerDataDynamic>(*seat->dynamic);
        seat->dynamic->position = Between(from->dynamic->position, to->dynamic->position, u);
    }
    const auto& ballFrom = a.room->ball;
    const auto& ballTo = b.room->ball;
    if (drawn->ball && ballFrom && ballTo && ballFrom->ballState != BallState::None && ballTo->ballState != BallState::None) {
        drawn->ball = std::make_shared<BallData>(*drawn->ball);
        drawn->ball->position = Between(ballFrom->position, ballTo->position, u);
    }
    return drawn;
}

}  // namespace Velkor
