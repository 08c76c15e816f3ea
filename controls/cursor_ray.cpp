/*
 * Finds the point of the arena floor under the cursor by casting a ray from the match's camera.
 * The cursor and the screen size given must be in the same units, and MatchScreenSize supplies
 * such a size.
 */
#include "controls/cursor_ray.h"

#include "engine/math/plane.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "engine/ui/ui_layer.h"
#include "view/match/game_manager_view.h"

namespace Velkor {

glm::vec2 MatchScreenSize(const GameManagerView& match) {
    if (auto* ui = engine::ui::CurrentUi()) return ui->screenSize();
    return glm::vec2(match.screen);
}

std::optional<glm::vec3> CursorOnArena(const GameManagerView& match, glm::vec2 cursor, glm::vec2 screen) {
    // A screen without area would divide by zero in the aspect ratio and below.
    if (!match.cameraObject || screen.x <= 0.0f || screen.y <= 0.0f) return std::nullopt;
    auto* camera = match.cameraObject->GetComponent<engine::CameraComponent>();
    if (!camera) return std::nullopt;
    const engine::Camera lens = camera->Placed(screen.x / screen.y);
    const glm::mat4 inverse = glm::inverse(lens.ViewProjection());
    // Pixels become -1 to 1 with y flipped: on 800 by 600, (400, 150) gives (0, 0.5).
    const glm::vec2 ndc(2.0f * cursor.x / screen.x - 1.0f, 1.0f - 2.0f * cursor.y / screen.y);
    auto unproject = [&](float z) {
        const glm::vec4 p = inverse * glm::vec4(ndc, z, 1.0f);
        // Dividing by w undoes the perspective.
        return glm::vec3(p) / p.w;
    };
    const glm::vec3 nearPoint = unproject(-1.0f);
    const glm::vec3 dir = glm::normalize(unproject(1.0f) - nearPoint);
    // The floor: the horizontal plane through the origin.
    const engine::Plane plane(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f));
    const auto t = plane.Raycast(nearPoint, dir);
    if (!t) return std::nullopt;
    return nearPoint + dir * *t;
}

}  // namespace Velkor
