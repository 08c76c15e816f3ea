/*
 * Moves the match camera to frame the arena while leaning towards the followed ship. LateUpdate
 * picks the subject, has FollowPoint limit the slide, takes the view for the game state from
 * DesiredPosition and DesiredRotation, adds any shake, then eases there with SmoothDamp and a
 * capped turn. Positions are worked out in an unturned arena and turned by viewTurn at the end, so
 * the two spaces must not be mixed.
 */
#include "view/camera/camera_follow.h"

#include "engine/scene/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "engine/time/time.h"
#include "view/camera/camera_fov_fit.h"
#include "view/camera/camera_shaker.h"
#include "view/camera/portrait_turn.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Velkor {

// A spring without bounce; the caller keeps velocity between calls. smoothTime 0.2 and deltaTime
// 0.02 give omega 10 and e about 0.82, so from rest, 1 unit away, the first call leaves about
// 0.98.
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x), and stays between 0 and 1 however long the frame is.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    glm::vec3 out = target + (change + temp) * e;
    // No overshoot past the target.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        // out equals target here, so this clears the velocity.
        velocity = deltaTime > 0.0f ? (out - target) / deltaTime : glm::vec3(0.0f);
    }
    return out;
}

// Kept now, since LateUpdate overwrites the rotation.
void CameraFollow::Awake() { initialRot = transform().localRotation(); }

glm::vec3 CameraFollow::DesiredPosition(glm::vec3 target, GameState state, Team lastGoal) const {
    if (state == GameState::Win || state == GameState::Defeat) return resultViewPoint;
    if (state == GameState::Goal) return lastGoal == Team::Blue ? blueGoalPos : redGoalPos;
    return target + offset;
}

glm::vec3 CameraFollow::FollowPoint(glm::vec3 ship, engine::Camera lens) const {
    // Worked out unturned, and checked through the lens as it will be turned.
    const glm::quat turn = PortraitTurn(viewTurn);
    // lens is this method's own copy, so trying out positions does not move the real camera.
    lens.rotation = turn * initialRot;
    const float outerX = arena.halfLength + (arena.goals ? arena.goalDepth : 0.0f) + arena.wallThickness;
    const float outerZ = arena.halfWidth + arena.wallThickness;
    auto inView = [&](glm::vec3 point) {
        lens.position = turn * (point + offset);
        for (float x : {-outerX, outerX})
            for (float z : {-outerZ, outerZ})
                for (float y : {0.0f, 2.0f}) {
                    const glm::vec3 p = lens.WorldToViewportPoint({x, y, z});
                    // A corner behind the lens has no usable screen position, so it counts as out
                    // of view.
                    if (p.z <= 0.0f || p.x < viewMargin || p.x > 1.0f - viewMargin || p.y < viewMargin || p.y > 1.0f - viewMargin) return false;
                }
        return true;
    };
    // Each axis is cut back on its own, x first: the largest share of the wanted slide that keeps
    // the arena framed, by halving.
    glm::vec3 point(0.0f);
    // When the arena does not fit even from the centre, the camera stays centred.
    if (!inView(point)) return point;
    for (int axis : {0, 2}) {
        const float want = ship[axis] * (axis == 0 ? followShare.x : followShare.y);
        float lo = 0.0f, hi = 1.0f;
        glm::vec3 trial = point;
        trial[axis] = want;
        if (inView(trial)) {
            point = trial;
            continue;
        }
        // lo is a share known to fit, 0 at first because point itself fits, so ending on lo keeps
        // the arena framed. Fourteen halvings bring it within 1/16384 of want.
        for (int i = 0; i < 14; ++i) {
            const float mid = 0.5f * (lo + hi);
            trial[axis] = want * mid;
            (inView(trial) ? lo : hi) = mid;
        }
        point[axis] = want * lo;
    }
    return point;
}

glm::quat CameraFollow::DesiredRotation(GameState state, Team lastGoal) const {
    if (state == GameState::Goal) return engine::Transform::EulerToQuat(lastGoal == Team::Blue ? blueGoalRot : redGoalRot);
    return initialRot;
}

void CameraFollow::LateUpdate() {
    if (!gameManager) return;
    PlayerView* user = gameManager->CameraSubject();
    // A watched match with no ship followed shows the whole arena.
    const bool wholeArena = !user && gameManager->userUid.empty() && gameManager->room();
    const glm::quat turn = PortraitTurn(viewTurn);
    // The first frame with something to show just sets the starting pose; following begins on the
    // next one.
    if (!hasTarget) {
        hasTarget = user != nullptr || wholeArena;
        // A turned view starts turned, rather than swinging round as play begins.
        if (hasTarget && viewTurn != 0.0f) {
            transform().SetPosition(turn * DesiredPosition(glm::vec3(0.0f), GameState::Playing, Team::None));
            transform().SetLocalRotation(turn * initialRot);
        }
        return;
    }
    const float dt = engine::time().deltaTime;
    // Worked out unturned, then turned as a whole.
    const glm::vec3 seen = user && user->modelObjectHolder ? user->modelObjectHolder->transform().position() : glm::vec3(0.0f);
    // Undoes the turn, as FollowPoint works on an unturned point.
    const glm::vec3 target = glm::inverse(turn) * seen;
    // Knocked out of a free-for-all the person may watch the rest: the whole arena, not the result's far view.
    const bool watching = wholeArena || (gameManager->gameState() == GameState::Defeat && gameManager->currentMode() == GameMode::LastManStanding &&
                                         gameManager->AlivePlayers().size() > 1);
    engine::Camera lens;
    if (auto* camera = gameObject().GetComponent<engine::CameraComponent>()) lens = camera->lens;
    lens.aspect = aspect;
    // A known screen size wins over the aspect field.
    if (auto* fit = gameObject().GetComponent<CameraFovAspect>(); fit && fit->screen.y > 0)
        lens.aspect = float(fit->screen.x) / float(fit->screen.y);
    glm::vec3 desired = watching ? DesiredPosition(glm::vec3(0.0f), GameState::Playing, Team::None)
                                 : DesiredPosition(FollowPoint(target, lens), gameManager->gameState(), gameManager->lastGoalTeamId);
    // Added before the turn and the smoothing, so the shake turns with the view and is damped too.
    if (cameraShaker) desired += cameraShaker->lastPosition();
    desired = turn * desired;
    transform().SetPosition(SmoothDamp(transform().position(), desired, velocity, smoothSpeed, dt));
    glm::quat want = turn * DesiredRotation(gameManager->gameState(), gameManager->lastGoalTeamId);
    if (cameraShaker) want = want * engine::Transform::EulerToQuat(cameraShaker->lastRotation());
    const glm::quat now = transform().localRotation();
    const float angle = glm::degrees(glm::angle(glm::inverse(now) * want));
    const float step = smoothSpeedRot * dt;
    // With a step of 1.8 degrees and 18 left, slerp covers a tenth of the way; the last part lands
    // exactly on want.
    transform().SetLocalRotation(angle <= step || angle <= 0.0f ? want : glm::slerp(now, want, step / angle));
}

}  // namespace Velkor
