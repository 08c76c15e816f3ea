/*
 * Swaps who writes the camera's transform. On enables the follow camera and Update then stands
 * back; Off disables it, records the pose it left and starts a timed glide to the pose taken in
 * Awake, which Update plays out and then holds.
 */
#include "view/camera/camera_toggle.h"

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"
#include "view/camera/camera_follow.h"
#include "view/camera/camera_shaker.h"

namespace Velkor {

void CameraToggle::Awake() {
    if (!cameraFollow) cameraFollow = gameObject().GetComponent<CameraFollow>();
    initialPosition = transform().position();
    initialRotation = transform().rotation();
}

void CameraToggle::On() {
    flightLeft_ = 0.0f;
    if (cameraFollow) cameraFollow->SetEnabled(true);
    if (storeSetting) storeSetting(true);
}

void CameraToggle::Off() {
    if (cameraFollow) cameraFollow->SetEnabled(false);
    fromPosition_ = transform().position();
    fromRotation_ = transform().rotation();
    flightLeft_ = flightSeconds;
    if (storeSetting) storeSetting(false);
}

void CameraToggle::Update() {
    // The follow camera adds the shake itself; the fixed overview adds it here.
    if (cameraFollow && cameraFollow->enabled()) return;
    glm::vec3 position = initialPosition;
    glm::quat rotation = initialRotation;
    if (flightLeft_ > 0.0f) {
        flightLeft_ = std::max(0.0f, flightLeft_ - engine::time().deltaTime);
        // The time left falls from flightSeconds to 0, so with 0.25 of 1 second left the progress
        // is 0.75, which OutQuad eases to about 0.94. With flightSeconds at 0, Off starts no glide
        // and the view jumps to the overview.
        const float t = engine::Evaluate(engine::Ease::OutQuad, 1.0f - flightLeft_ / flightSeconds);
        position = glm::mix(fromPosition_, initialPosition, t);
        rotation = glm::slerp(fromRotation_, initialRotation, t);
    }
    if (cameraShaker) {
        position += cameraShaker->lastPosition();
        rotation = rotation * engine::Transform::EulerToQuat(cameraShaker->lastRotation());
    }
    transform().SetPosition(position);
    transform().SetRotation(rotation);
}

}  // namespace Velkor
