#pragma once

#include "engine/anim/timeline.h"
#include "engine/scene/component.h"

#include <functional>
#include <string>
#include <vector>

namespace Velkor {

class CameraFollow;
class CameraToggle;

// The intro: a camera flight on a timeline whose named events show the pilots one by one
// ("ShowPlayer_<look>") and end it ("IntroEnd").
class IntroCameraController : public engine::Component {
public:
    engine::Timeline director;  // tracks "Position" and "Target"
    CameraFollow* cameraFollow = nullptr;
    CameraToggle* cameraToggle = nullptr;
    std::function<void(const std::string& event)> onEvent;

    void PlayIntro();
    void SwitchToNormal();
    void LateUpdate() override;
    bool playing() const { return director.isPlaying(); }

    // A flight over the arena: from behind the blue goal, round the middle, to the match view,
    // with one ShowPlayer event per look, in the order given.
    static engine::Timeline MakeArenaFlight(const std::vector<std::string>& looks, float halfLength);
};

}  // namespace Velkor
