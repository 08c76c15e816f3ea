#pragma once

#include <glm/glm.hpp>

namespace Velkor {

// A record value's last two fixed-step samples, and the point between them where the frame lies
// (the loop's interpolation factor), so views move smoothly whatever the frame rate.
class StepSmoother {
public:
    // `fixedTime` tells samples of a new step from a repeat within the same one.
    void Sample(glm::vec3 value, double fixedTime) {
        if (!has_ || glm::distance(value, current_) > kTeleport) {
            Snap(value);
        } else if (fixedTime != sampledAt_) {
            previous_ = current_;
            current_ = value;
        } else {
            current_ = value;
        }
        sampledAt_ = fixedTime;
    }
    void Snap(glm::vec3 value) {
        previous_ = current_ = value;
        has_ = true;
    }
    glm::vec3 At(float factor) const { return glm::mix(previous_, current_, glm::clamp(factor, 0.0f, 1.0f)); }
    glm::vec3 current() const { return current_; }
    bool has() const { return has_; }

private:
    // Farther than this in one step is a respawn or a reset, never a glide.
    static constexpr float kTeleport = 8.0f;
    glm::vec3 previous_{0.0f}, current_{0.0f};
    double sampledAt_ = -1.0;
    bool has_ = false;
};

}  // namespace Velkor
