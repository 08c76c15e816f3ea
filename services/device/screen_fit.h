#pragma once

#include "engine/util/event.h"

#include <glm/glm.hpp>

#include <optional>

namespace Velkor::Vroz {

enum class Orientation {
    Portrait = 0,
    Landscape = 1
};

// Pixels from the bottom-left, as screens report safe areas.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Anchors {
    glm::vec2 min{0.0f}, max{1.0f};
};

inline Orientation GetOrientation(glm::ivec2 screen) { return screen.x > screen.y ? Orientation::Landscape : Orientation::Portrait; }

// Fits a panel to the screen's safe area, recomputing only when the area, the size or the
// orientation changed.
class UISafeArea {
public:
    bool conformX = true, conformY = true;
    // New anchors when anything changed since the last call; none otherwise.
    std::optional<Anchors> Refresh(Rect safeArea, glm::ivec2 screen);
    static Anchors AnchorsFor(Rect safeArea, glm::ivec2 screen, bool conformX, bool conformY);

private:
    Rect lastSafeArea_;
    glm::ivec2 lastScreenSize_{0, 0};
    std::optional<Orientation> lastOrientation_;
};

// Keeps the interface's reference resolution and the camera's view steady as the screen turns.
class UIOrientation {
public:
    bool useFixedFov = false, useOrientation = true;
    glm::vec2 defaultScreenSize{1280.0f, 720.0f};
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float fixedVerticalFov = 60.0f, fixedHorizontalFov = 60.0f;
    std::optional<Orientation> currentOrientation;
    engine::Event<Orientation> OnOrientationChanged;

    // Takes the camera's vertical view as the one to keep.
    void Init(float cameraVerticalFov, glm::ivec2 screen);
    // On start and whenever the canvas changes size; answers the camera's vertical view.
    float Apply(glm::ivec2 screen);
};

}  // namespace Velkor::Vroz
