/*
 * Turns a shot's heading toward the target closest to it by angle. AimPoints gathers the candidate
 * positions; AssistedAim compares them with the heading on the x-z plane and keeps the heading's
 * length.
 */
#include "controls/aim_assist.h"

#include "controls/pilot_traits.h"
#include "engine/loop/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <cmath>

namespace Velkor {

glm::vec2 AssistedAim(glm::vec2 heading, glm::vec3 from, const std::vector<glm::vec3>& points, float coneDegrees) {
    const float length = glm::length(heading);
    if (length <= 0.0f) return heading;
    const glm::vec2 h = heading / length;
    const float cone = std::cos(glm::radians(coneDegrees));
    glm::vec2 best = heading;
    // A larger cosine is a smaller angle, so starting at the cone's edge (about 0.866 for 30
    // degrees) rejects what lies outside it.
    float bestCos = cone;
    for (const glm::vec3& p : points) {
        const glm::vec2 to(p.x - from.x, p.z - from.z);
        const float d = glm::length(to);
        // A point right at the shooter has no direction, and dividing by its distance could give
        // NaN.
        if (d <= 1e-4f) continue;
        const float c = glm::dot(h, to / d);
        if (c >= bestCos) {
            bestCos = c;
            best = to / d * length;
        }
    }
    return best;
}

std::vector<glm::vec3> AimPoints(const GameManagerView& match, const PlayerView& pilot) {
    std::vector<glm::vec3> out;
    for (const PlayerView* enemy : match.GetValidEnemies(&pilot)) out.push_back(PilotPosition(*enemy));
    for (const AimAssistTarget* t : engine::Application::Current().world().FindObjectsOfType<AimAssistTarget>())
        if (t->enabled() && t->gameObject().activeInHierarchy()) out.push_back(t->transform().position());
    return out;
}

}  // namespace Velkor
