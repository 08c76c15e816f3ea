#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <functional>

namespace engine {
class MeshRenderer;
}

namespace Velkor {

// The timed mode's wall: in the last ten seconds of play it pulses, once per match.
class DodgeBallWallView : public engine::Component {
public:
    engine::MeshRenderer* renderer = nullptr;  // takes the pulse as its "_TintColor"
    std::function<float()> remainTime;         // the match's seconds left; none: never pulses
    std::function<bool()> playing;
    glm::vec4 tintColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Update() override;
    bool pulsing() const { return pulseTime_ >= 0.0f && pulseTime_ < kPulses * 1.0f; }
    bool pulseStarted() const { return pulseTime_ >= 0.0f; }

    static constexpr int kPulses = 10;

private:
    float pulseTime_ = -1.0f;
};

}  // namespace Velkor
