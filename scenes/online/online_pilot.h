#pragma once

#include "core/types/game_enums.h"
#include "engine/util/random.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace Velkor {

class GameArbiter;
struct GameRoomData;

// Flies one device's seat from what the device reads in its room record (its own seat, the ball,
// the other seats and their teams), through the same commands the person's controls send: a stick
// heading, capture pressed and released, a skill with its auto-aimed target. Team soccer chases a
// free ball, shoots at the rival goal and falls back towards its own while a rival holds the ball;
// the free-for-all modes chase the ball, shoot at the nearest rival and keep clear of a rival
// holding it. A full skill gauge is used at the nearest rival.
class OnlinePilot {
public:
    // `random` turns roaming headings a little, as a person's thumb is never exact.
    OnlinePilot(std::string uid, GameMode mode, engine::RandomStream& random) : uid_(std::move(uid)), mode_(mode), random_(&random) {}

    // One frame of flying; answers the heading it wrote this frame, if any.
    std::optional<glm::vec2> Fly(const GameRoomData& room, GameArbiter& arbiter);

    bool capturePressed() const { return capturePressed_; }

private:
    std::string uid_;
    GameMode mode_;
    engine::RandomStream* random_;
    int skillFrames_ = 0;  // frames since the skill went out
    bool capturePressed_ = false;
    bool pressSeen_ = false;  // the seat showed the press as capturing
    int pressFrames_ = 0;
    bool shotSent_ = false;   // the held ball was let go; waiting for the seat to show it
    bool skillSent_ = false;  // this gauge's skill went out; cleared when the gauge drops
    glm::vec2 heading_{0.0f};
    int framesSinceHeading_ = 1000;  // the first heading goes at once
    int aimFrames_ = 0;              // frames spent aiming the held ball
};

}  // namespace Velkor
