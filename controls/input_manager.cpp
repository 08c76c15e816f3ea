/*
 * Turns input directions and button states into commands for the person's own pilot and hands them
 * to the arbiter under the person's uid. The On... handlers first check the pilot, the match state
 * and what the pilot may do now, then forward the command or drop it. Movement and aiming share
 * one arbiter input, and the pilot's state decides which of the two may write it. A skill runs
 * over several calls: while it is held, AimSkill refreshes skillTarget and the guide, and on
 * release SkillTargetReady settles the target before the event goes out. The pressed and manual
 * flags carry a press from one call to the next.
 */
#include "controls/input_manager.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/records/player_input_events.h"
#include "controls/arena_wall_hit.h"
#include "controls/input_manager_view.h"
#include "controls/pilot_traits.h"
#include "core/math/math.h"
#include "engine/io/preferences.h"
#include "engine/scene/game_object.h"
#include "view/camera/camera_follow.h"
#include "view/camera/portrait_turn.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <algorithm>

namespace Velkor {
namespace {

// A zero vector comes back as zero, so a centred stick or two pilots on one spot never cause a
// division by zero.
glm::vec2 SafeNormalize(glm::vec2 v) {
    const float l = glm::length(v);
    return l > 0.0f ? v / l : glm::vec2(0.0f);
}

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

glm::vec3 SafeNormalize(glm::vec3 v) {
    const float l = glm::length(v);
    return l > 0.0f ? v / l : glm::vec3(0.0f);
}

}  // namespace

// The stored number is compared with the known types and not cast, so an unknown value falls back
// to Mouse.
InputManager::InputType InputManager::StoredInputType() {
    const int stored = engine::Preferences::Shared().GetInt(kInputTypeKey, static_cast<int>(InputType::Mouse));
    for (InputType t : {InputType::VirtualJoystick, InputType::Keyboard, InputType::Controller})
        if (stored == static_cast<int>(t)) return t;
    return InputType::Mouse;
}

void InputManager::Awake() { currentInputType = ChooseInputType(isDesktop, preferedInputType); }

void InputManager::Start() {
    if (!gameManager) gameManager = GameManagerView::Instance();
}

// Without a match, a camera object or a CameraFollow on it there is no turn to undo, and the
// direction passes through unchanged.
glm::vec2 InputManager::FromScreen(glm::vec2 direction) const {
    const auto* m = match();
    const auto* follow = m && m->cameraObject ? m->cameraObject->GetComponent<CameraFollow>() : nullptr;
    return follow ? ScreenToArena(direction, follow->viewTurn) : direction;
}

// Falls back to the shared instance, so queries made before Start has filled gameManager still
// find the match.
GameManagerView* InputManager::match() const { return gameManager ? gameManager : GameManagerView::Instance(); }

PlayerView* InputManager::userPilot() const {
    auto* m = match();
    return m ? m->userPlayerView : nullptr;
}

// The person's seat, as the match view knows it.
std::string InputManager::userUid() const {
    // The match's uid wins over the pilot's; the result is empty while neither is there.
    auto* m = match();
    if (m && !m->userUid.empty()) return m->userUid;
    if (auto* pilot = userPilot()) return pilot->uid;
    return {};
}

bool InputManager::Playing() const {
    auto* m = match();
    return m && m->gameState() == GameState::Playing;
}

// Ignored while the pilot is Shooting, because the same arbiter input then carries the aim from
// OnShootDirection.
void InputManager::OnMoveDirection(glm::vec2 direction) {
    PlayerView* pilot = userPilot();
    if (!pilot || pilot->playerState() == PlayerState::Shooting || !Playing() || !pilot->CanMove()) return;
    GameArbiter::InMatch().SetPlayerInputDirection(userUid(), direction);
}

// Acts only while the pilot is Shooting. Until the stick has passed manualDirectionThreshold
// during this press, the aim is automatic: the closest enemy, or the pilot's heading when there is
// none. With the default 0.3, a push of 0.2 on a fresh press toward an enemy 3 away in x and 4 in
// z gives the aim (0.6, 0.8).
void InputManager::OnShootDirection(glm::vec2 direction) {
    PlayerView* pilot = userPilot();
    if (!pilot || pilot->playerState() != PlayerState::Shooting) return;
    if (Playing() && pilot->CanCapture()) {
        glm::vec2 aim = direction;
        // The flag stays set until the next press, so easing the stick back under the threshold
        // keeps the person's own direction and does not jump to an enemy.
        if (glm::length(direction) > manualDirectionThreshold) {
            captureManualDirection = true;
        } else if (!captureManualDirection) {
            if (PlayerView* enemy = match()->GetClosestEnemy(pilot)) {
                const glm::vec3 to = PilotPosition(*enemy) - PilotPosition(*pilot);
                aim = SafeNormalize(glm::vec2(to.x, to.z));
            } else {
                aim = Math::DegreeToVector2(PilotHeading(*pilot));
            }
        }
        GameArbiter::InMatch().SetPlayerInputDirection(userUid(), aim);
    } else if (capturePressed) {
        // Capturing became impossible during a hold: one release is sent, and clearing the flag
        // first keeps later calls from repeating it.
        capturePressed = false;
        SendCapture(false);
    }
}

// When capturing is not allowed, a press is dropped, but a press already sent is still closed with
// a release. Otherwise each call is forwarded, repeated or not, so callers should call on changes.
void InputManager::OnCapture(bool pressed) {
    PlayerView* pilot = userPilot();
    if (!pilot) return;
    if (!Playing() || !pilot->CanCapture()) {
        if (capturePressed) {
            capturePressed = false;
            SendCapture(false);
        }
        return;
    }
    if (pressed) captureManualDirection = false;
    capturePressed = pressed;
    SendCapture(pressed);
}

void InputManager::SendCapture(bool pressed) {
    PlayerInputEventCapture e;
    e.capture = pressed;
    GameArbiter::InMatch().AddPlayerInputEvent(userUid(), e);
}

void InputManager::HideGuides() {
    if (inputManagerView) inputManagerView->Hide();
}

// Called repeatedly while the skill is held and once more with pressed false, which is what fires
// it. The direction is in stick radii and may reach 2 for an area skill.
void InputManager::OnSkill(bool pressed, glm::vec2 direction) {
    PlayerView* pilot = userPilot();
    if (!pilot) return;
    const auto settings = PilotSkillSettings(*pilot);
    if (!settings) return;
    // Losing the right to use the skill drops the press without sending it; if it is still held
    // once allowed again, that counts as a new press.
    if (!Playing() || !pilot->CanUseSkill()) {
        skillPressed = false;
        HideGuides();
        return;
    }
    // AimSkill is skipped on the release call, so skillTarget still holds the aim of the last held
    // call. Guides also go once a manual aim is pulled back to the centre, showing that letting go
    // there cancels.
    const float length = glm::length(direction);
    if ((skillManualDirection && length < cancelDirectionThreshold) || !pressed)
        HideGuides();
    else
        AimSkill(*pilot, direction);

    if (skillPressed && !pressed) {
        const bool ready = SkillTargetReady(*pilot);
        // A manual aim is sent only if the stick is still out at release: with the default 0.1,
        // aiming at 0.8 and letting go at 0.05 sends nothing. A tap needs only a ready target.
        const bool send = skillManualDirection ? length >= cancelDirectionThreshold && ready : ready;
        if (send) {
            PlayerInputEventSkill e;
            // An Immediate skill sets no target while aiming, so its event carries zero.
            e.target = skillTarget.value_or(glm::vec3(0.0f));
            GameArbiter::InMatch().AddPlayerInputEvent(userUid(), e);
            skillTarget.reset();
        }
        skillManualDirection = false;
    } else if (!skillPressed && pressed) {
        skillManualDirection = false;
    }
    // Latched after the checks above, so a small direction reads as a cancel only once an earlier
    // call has gone past the threshold.
    if (length > manualDirectionThreshold) skillManualDirection = true;
    skillPressed = pressed;
}

// The caller must have checked that the pilot has skill settings; they are dereferenced here
// unchecked.
void InputManager::AimSkill(const PlayerView& pilot, glm::vec2 direction) {
    const auto settings = PilotSkillSettings(pilot);
    const glm::vec3 start = PilotPosition(pilot);
    switch (settings->inputType) {
        // The target is kept relative to the pilot. With a maximum distance of 10, a direction of
        // length 1 gives an offset of 5, and length 2 or more gives 10.
        case Skills::SkillInputType::TargetArea: {
            // Twice the stick's radius reaches the farthest point.
            const glm::vec2 o = SafeNormalize(direction) * std::min(2.0f, glm::length(direction)) / 2.0f * settings->maxDistanceFromPlayer;
            const glm::vec3 offset(o.x, 0.0f, o.y);
            skillTarget = offset;
            if (inputManagerView)
                inputManagerView->ShowAreaGuide(start, start + offset, settings->areaRange, settings->guideAreaMaterial,
                                                settings->projectileSpeed != 0.0f, settings->projectilePathMaterial,
                                                settings->projectilePathHeightCurve, settings->projectilePathHeightScale);
            break;
        }
        case Skills::SkillInputType::Directional: {
            if (direction == glm::vec2(0.0f)) {
                skillTarget.reset();
                if (inputManagerView) inputManagerView->HideDirectionalGuide();
                break;
            }
            const glm::vec3 dir = SafeNormalize(glm::vec3(direction.x, 0.0f, direction.y));
            auto* m = match();
            const auto hit = ArenaWallHitData(m ? m->layout : ArenaLayout{}, start, direction);
            const float collide = PilotCollideRange(pilot);
            std::optional<glm::vec3> guideEnd;
            // A positive radius makes the target a point, cut short at the wall. With radius 8 and
            // collide range 1, a wall at 5 gives the wall point, a wall at 0.5 gives no target,
            // and a wall at 9 leaves the full 8.
            if (settings->radius > 0.0f) {
                const glm::vec3 end = start + dir * settings->radius;
                if (!hit || hit->distance >= settings->radius) {
                    skillTarget = end;
                    guideEnd = end;
                } else if (hit->distance > collide) {
                    skillTarget = hit->point;
                    guideEnd = hit->point;
                } else {
                    skillTarget.reset();
                }
            } else if (hit && hit->distance > collide) {
                // With no radius the target is a unit direction, not a point; only the guide runs
                // to the wall. No wall hit, or one within the collide range, leaves no target.
                skillTarget = dir;
                guideEnd = hit->point;
            } else {
                skillTarget.reset();
            }
            if (!inputManagerView) break;
            if (guideEnd)
                inputManagerView->ShowDirectionalGuide(start, *guideEnd, settings->width, settings->guideMaterial);
            else
                inputManagerView->HideDirectionalGuide();
            break;
        }
        case Skills::SkillInputType::Immediate: break;
    }
}

// Settles skillTarget at release and tells whether there is something to fire at. It can change
// the target in place, so it must run once per release: a second run would add the pilot's
// position to an area offset again.
bool InputManager::SkillTargetReady(const PlayerView& pilot) {
    const auto settings = PilotSkillSettings(pilot);
    const bool autoAim = !skillManualDirection && settings->autoTarget;
    PlayerView* enemy = autoAim && match() ? match()->GetClosestEnemy(&pilot) : nullptr;
    switch (settings->inputType) {
        case Skills::SkillInputType::TargetArea:
            if (enemy) {
                skillTarget = PilotPosition(*enemy);
                return true;
            }
            // Held as an offset from the pilot while aiming (a tap with no one in sight keeps the
            // tap's short offset): it lands that far from where the pilot is now.
            if (!skillTarget) return false;
            skillTarget = *skillTarget + PilotPosition(pilot);
            return true;
        case Skills::SkillInputType::Directional:
            // Without an enemy, the target left by AimSkill stands, and it may be empty.
            if (enemy) skillTarget = SafeNormalize(Flat(PilotPosition(*enemy) - PilotPosition(pilot)));
            return skillTarget.has_value();
        case Skills::SkillInputType::Immediate: return true;
    }
    return false;
}

}  // namespace Velkor
