#include "view/camera/portrait_turn.h"

#include <cmath>

namespace Velkor {

float PortraitTurnDegrees(glm::ivec2 screen) { return screen.y > screen.x ? 90.0f : 0.0f; }

glm::quat PortraitTurn(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

glm::vec2 ScreenToArena(glm::vec2 direction, float degrees) {
    if (degrees == 0.0f) return direction;
    // The screen's up is the camera's forward on the ground (+z unturned), its right the camera's right.
    const glm::vec3 turned = PortraitTurn(degrees) * glm::vec3(direction.x, 0.0f, direction.y);
    return {turned.x, turned.z};
}

}  // namespace Velkor
