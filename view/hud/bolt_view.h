#pragma once

#include "core/util/min_max_pair.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine::ui {
class Widget;
}

namespace Velkor {

class GameManagerView;
class GameUI;
class ShapeIcon;

// One bolt reward on its way to the kill counter. It flies in screen space, from where the
// destroyed pilot was seen: pixels, y down.
struct BoltView {
    glm::vec2 position{0.0f};
    float rotation = 0.0f;    // degrees
    float torque = 0.0f;      // spin, degrees per second
    float remainTime = 0.0f;  // wait before flying
    float moveTime = 0.0f;    // seconds of flight so far
    // Reference pixels per second per second of flight: it accelerates towards the counter.
    float moveSpeed = 2400.0f;
    bool collectingAnimation = true;
    bool rotateAnimation = true;
    ShapeIcon* icon = nullptr;

    // One frame; true once the bolt is at the counter.
    bool Step(float deltaTime, glm::vec2 target, float pixelScale);
};

// Makes the bolts of a kill by the person and flies them until they arrive.
class BoltViewSpawner : public engine::Component {
public:
    MinMaxPair remainTimeRange{0.8f, 1.2f};
    MinMaxPair smoothTimeRange{0.3f, 0.5f};  // not used when spawning
    MinMaxPair posXZRange{-5.0f, 5.0f};
    MinMaxPair posYRange{-1.0f, 1.0f};
    MinMaxPair countRange{3.0f, 6.0f};
    GameManagerView* gameManager = nullptr;  // its camera places the kill on the screen
    GameUI* gameUI = nullptr;                // its bolt counter is where they fly
    engine::ui::Widget* layer = nullptr;     // where the bolts are drawn; none: not drawn

    std::vector<BoltView> bolts;

    // Bolts around a destroyed pilot's world position.
    void Spawn(glm::vec3 position);
    void Update() override;

    // Within this many pixels (at 720 lines) of the counter a bolt has arrived.
    static constexpr float kArrivalPixels = 50.0f;

private:
    float PixelScale() const;
};

}  // namespace Velkor
