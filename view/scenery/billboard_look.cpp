#include "view/scenery/billboard_look.h"

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace Velkor {

void BillboardLook::LateUpdate() {
    if (!camera) return;
    // Facing the camera: looking along the camera's own view direction, as a sprite does.
    engine::Camera look;
    const glm::vec3 at = transform().position();
    look.LookAt(at, at + (at - camera->transform().position()));
    transform().SetRotation(look.rotation);
}

}  // namespace Velkor
