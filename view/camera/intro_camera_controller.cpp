/*
 * Plays a timed flight by sampling a position track and a look-at track each LateUpdate, passing
 * named timeline events on to onEvent. PlayIntro disables the follow and toggle components so that
 * they do not move the camera meanwhile, and SwitchToNormal stops the timeline and enables them
 * again.
 */
#include "view/camera/intro_camera_controller.h"

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "view/camera/camera_follow.h"
#include "view/camera/camera_toggle.h"

namespace Velkor {

void IntroCameraController::PlayIntro() {
    if (cameraFollow) cameraFollow->SetEnabled(false);
    if (cameraToggle) cameraToggle->SetEnabled(false);
    director.Play([this](const std::string& name) {
        if (onEvent) onEvent(name);
        if (name == "IntroEnd") SwitchToNormal();
    });
}

void IntroCameraController::SwitchToNormal() {
    director.Stop();
    if (cameraFollow) cameraFollow->SetEnabled(true);
    if (cameraToggle) cameraToggle->SetEnabled(true);
}

void IntroCameraController::LateUpdate() {
    if (!director.isPlaying()) return;
    // Unscaled: the intro's pace never follows slow motion.
    director.Update(engine::time().unscaledDeltaTime);
    engine::Camera look;
    look.LookAt(director.Evaluate("Position", director.time()), director.Evaluate("Target", director.time()));
    transform().SetPosition(look.position);
    transform().SetRotation(look.rotation);
    // Also hands over when the timeline runs out without an IntroEnd event.
    if (!director.isPlaying()) SwitchToNormal();
}

engine::Timeline IntroCameraController::MakeArenaFlight(const std::vector<std::string>& looks, float halfLength) {
    engine::Timeline t;
    auto& position = t.AddTrack("Position");
    // The flight ends at the follow camera's default offset, so the hand-over starts close to the
    // normal view.
    position.keys = {{0.0f, {-halfLength - 20.0f, 14.0f, -30.0f}}, {2.0f, {0.0f, 22.0f, -45.0f}}, {4.0f, {halfLength + 10.0f, 30.0f, -40.0f}}, {5.5f, CameraFollow::kDefaultOffset}};
    auto& target = t.AddTrack("Target");
    target.keys = {{0.0f, {-halfLength * 0.5f, 0.0f, 0.0f}}, {2.0f, {0.0f, 0.0f, 0.0f}}, {4.0f, {halfLength * 0.5f, 0.0f, 0.0f}}, {5.5f, {0.0f, 0.0f, 0.0f}}};
    // Looks come 0.6 s apart: the third at 1.7 s, the ninth at 5.3 s; a tenth would fall at 5.9 s,
    // after IntroEnd.
    for (std::size_t i = 0; i < looks.size(); ++i) t.AddEvent(0.5f + 0.6f * float(i), "ShowPlayer_" + looks[i]);
    t.AddEvent(5.5f, "IntroEnd");
    return t;
}

}  // namespace Velkor
