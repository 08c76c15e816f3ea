#pragma once

#include "core/types/game_enums.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "view/look/arena_look.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Velkor {

class CameraShaker;
class GameManagerView;

// Trails the person's ship from above at a tilt, sliding as far after it as the whole arena allows;
// swings to fixed views for goals and results.
class CameraFollow : public engine::Component {
public:
    // High and far enough that the whole arena, goals and walls included, stays in view at 16:9
    // and in portrait wherever the ship is.
    static constexpr glm::vec3 kDefaultOffset{0.0f, 100.0f, -65.0f};
    static constexpr float kHorizontalFoV = 72.0f;  // the match camera's lens, kept on narrow screens

    GameManagerView* gameManager = nullptr;
    CameraShaker* cameraShaker = nullptr;
    float smoothSpeed = 0.125f;    // seconds
    float smoothSpeedRot = 90.0f;  // degrees per second
    glm::vec3 offset = kDefaultOffset;
    // How much of the ship's move the camera takes along x and z, before the arena's edge stops it:
    // the slide is clamped so every wall and both goals stay in view.
    glm::vec2 followShare{0.7f, 0.7f};
    ArenaLayout arena;
    float aspect = 16.0f / 9.0f;  // the screen's width over height, for the clamp, unless the lens fit says
    float viewMargin = 0.015f;    // share of the screen kept between the arena and its edge
    glm::vec3 velocity{0.0f};
    glm::quat initialRot{1.0f, 0.0f, 0.0f, 0.0f};  // the normal view's rotation, taken at creation
    glm::vec3 blueGoalPos{-30.0f, 40.0f, -30.0f}, redGoalPos{30.0f, 40.0f, -30.0f};
    glm::vec3 blueGoalRot{50.0f, -35.0f, 0.0f}, redGoalRot{50.0f, 35.0f, 0.0f};
    // The result's view: the overview pulled back a little, so the banner over the top of the
    // screen leaves the whole arena readable below it.
    glm::vec3 resultViewPoint = kDefaultOffset * 1.12f;
    // Degrees the whole view is turned about the arena's centre: a quarter-turn on a portrait
    // screen (PortraitTurnDegrees), none otherwise. Every place above is given unturned.
    float viewTurn = 0.0f;
    bool hasTarget = false;  // the person's ship has been found

    void Awake() override;
    void LateUpdate() override;
    // Where the camera heads for target position `target` in match state `state`.
    glm::vec3 DesiredPosition(glm::vec3 target, GameState state, Team lastGoal) const;
    glm::quat DesiredRotation(GameState state, Team lastGoal) const;
    // The point the camera's offset is added to for the ship at `ship`, seen through `lens` (its
    // field of view and aspect; placed at the overview): the followed share of the ship's place,
    // cut back where the arena's outer corners would leave the view.
    glm::vec3 FollowPoint(glm::vec3 ship, engine::Camera lens) const;
};

// Unity-style critically damped approach of `current` to `target` over `smoothTime` seconds.
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime);

}  // namespace Velkor
