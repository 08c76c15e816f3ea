/*
 * Works out panel anchors from the safe area, and the reference resolution and camera view from
 * the screen's orientation. UISafeArea remembers its last input to skip repeated work.
 * UIOrientation needs Init before Apply, since Init derives the two views that Apply chooses
 * between.
 */
#include "services/device/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace Velkor::Vroz {

// Anchors are fractions of the screen: on a height of 2000, an area from y 100 with height 1800
// gives 0.05 to 0.95.
Anchors UISafeArea::AnchorsFor(Rect a, glm::ivec2 screen, bool conformX, bool conformY) {
    if (!conformX) a.x = 0, a.width = float(screen.x);
    if (!conformY) a.y = 0, a.height = float(screen.y);
    // At least 1 per axis, so a screen of size zero doesn't divide by zero.
    const glm::vec2 size(std::max(1, screen.x), std::max(1, screen.y));
    return Anchors{glm::vec2(a.x, a.y) / size, glm::vec2(a.x + a.width, a.y + a.height) / size};
}

std::optional<Anchors> UISafeArea::Refresh(Rect safeArea, glm::ivec2 screen) {
    const Orientation o = GetOrientation(screen);
    // The last orientation starts empty, so the first call gives anchors whatever its input.
    if (safeArea == lastSafeArea_ && screen == lastScreenSize_ && lastOrientation_ == o) return std::nullopt;
    lastScreenSize_ = screen;
    lastOrientation_ = o;
    lastSafeArea_ = safeArea;
    return AnchorsFor(safeArea, screen, conformX, conformY);
}

void UIOrientation::Init(float cameraVerticalFov, glm::ivec2 screen) {
    referenceResolution = defaultScreenSize;
    fixedVerticalFov = cameraVerticalFov;
    const float s = float(std::min(screen.x, screen.y)), l = float(std::max(screen.x, screen.y));
    // Divides the half-angle's tangent by the long-to-short ratio: 60 degrees at 1920x1080 gives
    // about 36.
    fixedHorizontalFov = s > 0 ? glm::degrees(2.0f * std::atan(std::tan(glm::radians(fixedVerticalFov) * 0.5f) / (l / s))) : fixedVerticalFov;
}

float UIOrientation::Apply(glm::ivec2 screen) {
    const Orientation o = GetOrientation(screen);
    const bool landscape = o == Orientation::Landscape;
    if (useOrientation) referenceResolution = landscape ? defaultScreenSize : glm::vec2(defaultScreenSize.y, defaultScreenSize.x);
    const float fov = useFixedFov ? (landscape ? fixedHorizontalFov : fixedVerticalFov) : fixedVerticalFov;
    // Also true on the first call. The field is set before the event, so listeners read the new
    // orientation.
    if (currentOrientation != o) {
        currentOrientation = o;
        OnOrientationChanged.Invoke(o);
    }
    return fov;
}

}  // namespace Velkor::Vroz
