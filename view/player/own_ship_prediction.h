#pragma once

#include <glm/glm.hpp>

#include <deque>

namespace Velkor {

// The person's own ship on a device whose room runs far away: it flies from the person's stick at
// once, at the match's speed, and eases toward where the server has it, ahead of that by the input
// the server can't have seen yet. Only a jump no glide could hide (a blitz, a respawn) is taken whole.
class OwnShipPrediction {
public:
    static constexpr float kEaseSeconds = 0.08f;  // the pull toward the server: a few frames
    static constexpr float kSnapDistance = 5.0f;
    static constexpr float kFirstLatency = 0.05f;

    struct Frame {
        glm::vec3 server{0.0f};           // the ship in the newest record
        glm::vec2 serverDirection{0.0f};  // the stick the server flies it with
        glm::vec2 input{0.0f};            // this device's own stick
        float speed = 0.0f;               // world units per second at full stick; 0 when it can't move
        float deltaTime = 0.0f;           // the frame's game time
        double now = 0.0;                 // the device's real clock
    };
    // One frame: where the ship is drawn.
    glm::vec3 Step(const Frame& frame);
    glm::vec3 position() const { return position_; }
    // Seconds from a stick change on this device to the server's record showing the ship moved by it.
    float latency() const { return latency_; }

private:
    void Learn(const Frame& frame);

    struct Sent {
        glm::vec2 input;
        double at;
    };
    glm::vec3 position_{0.0f};
    bool has_ = false;
    glm::vec2 lastInput_{0.0f};
    glm::vec2 lastServerDirection_{0.0f};
    std::deque<Sent> sent_;  // stick changes the server has not shown back yet
    float latency_ = kFirstLatency;
    bool measured_ = false;
};

}  // namespace Velkor
