#include "view/player/own_ship_prediction.h"

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

constexpr std::size_t kMaxSent = 32;
constexpr float kLearnRate = 0.2f;
constexpr float kMaxLatency = 0.5f;
// The server moves the ship by a new stick one step after it took the stick in.
constexpr float kStepSeconds = 0.02f;

glm::vec3 Flat(glm::vec2 v) { return {v.x, 0.0f, v.y}; }

}  // namespace

void OwnShipPrediction::Learn(const Frame& f) {
    if (f.input != lastInput_) {
        lastInput_ = f.input;
        sent_.push_back({f.input, f.now});
        if (sent_.size() > kMaxSent) sent_.pop_front();
    }
    // A stick the server hasn't shown back for this long it never flew by (a goal, a death): no measure.
    while (!sent_.empty() && f.now - sent_.front().at > kMaxLatency) sent_.pop_front();
    if (f.serverDirection == lastServerDirection_) return;
    lastServerDirection_ = f.serverDirection;
    // The stick the server shows back, the oldest of that value: every earlier one is past as well.
    for (std::size_t i = 0; i < sent_.size(); ++i) {
        if (sent_[i].input != f.serverDirection) continue;
        const float seen = static_cast<float>(f.now - sent_[i].at) + kStepSeconds;
        // The first measure is taken whole: a guess is worth less than one look.
        latency_ = std::clamp(measured_ ? latency_ + kLearnRate * (seen - latency_) : seen, 0.0f, kMaxLatency);
        measured_ = true;
        sent_.erase(sent_.begin(), sent_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        break;
    }
}

glm::vec3 OwnShipPrediction::Step(const Frame& f) {
    Learn(f);
    const glm::vec3 velocity = Flat(f.input) * f.speed;
    // Where the server will have the ship once it has seen this device's stick.
    const glm::vec3 target = f.server + velocity * latency_;
    if (!has_ || glm::distance(position_, f.server) > kSnapDistance) {
        position_ = target;
        has_ = true;
        return position_;
    }
    // Fly on by the stick, but never further ahead of the server than the stick's delay explains:
    // a ship the server holds at a wall is not drawn inside it.
    const float speed = glm::length(velocity);
    if (speed > 0.0f) {
        const glm::vec3 along = velocity / speed;
        const float lead = glm::dot(position_ - f.server, along);
        position_ += along * std::clamp(speed * latency_ - lead, 0.0f, speed * f.deltaTime);
    }
    const float ease = 1.0f - std::exp(-f.deltaTime / kEaseSeconds);
    position_ += (target - position_) * ease;
    return position_;
}

}  // namespace Velkor
