#pragma once

#include <cstdint>

namespace engine {

// The clock of one frame, as game code reads it. All values in seconds.
struct Time {
    float deltaTime = 0.0f;             // scaled time of this frame
    float unscaledDeltaTime = 0.0f;     // real time of this frame
    float fixedDeltaTime = 0.02f;       // length of one physics step
    float timeScale = 1.0f;             // 0 pauses game time; real-time waits still run
    double time = 0.0;                  // scaled time since start (the clock of game-time waits)
    double fixedTime = 0.0;             // scaled time at the current physics step
    double realtimeSinceStartup = 0.0;  // unscaled time since start (the clock of real-time waits)
    std::int64_t frameCount = 0;
    bool inFixedStep = false;  // true while FixedUpdate and the physics step run
    // How far this frame lies past the last physics step, in steps [0, 1]: drawing places bodies
    // that far between their last two poses, so a 50 Hz simulation looks smooth at any refresh rate.
    float interpolationFactor = 0.0f;
    // A frame longer than this is cut to it, so a stall does not trigger a burst of physics steps.
    float maximumDeltaTime = 0.3333333f;
};

// The running application's clock.
Time& time();

}  // namespace engine
