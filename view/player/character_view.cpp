/*
 * Shows a ship's speed, stealth and match moments on its model. The setters and effect calls
 * mostly record a target or a trigger, and `Tick` then moves the dissolve, the bank and the
 * motions toward them each frame. The hull's look goes through its material, while place, turn and
 * size are written to the transform from a stored rest pose. When a dissolve ends, the pilot view
 * is told to work out its visibility again.
 */
#include "view/player/character_view.h"

#include "engine/scene/game_object.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/time/time.h"
#include "view/look/view_assets.h"
#include "view/player/player_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Velkor {

void CharacterView::SetMoveSpeedRatio(float ratio) {
    animator.SetFloat("SpeedRatio", std::clamp(ratio, 0.0f, 1.0f));
    if (ratio <= 0.0f && moving) moving = false;
    if (ratio > 0.0f && !moving) moving = true;
    if (thruster) {
        thruster->gameObject().SetActive(moving);
        const float r = animator.GetFloat("SpeedRatio");
        thruster->transform().SetLocalScale({0.7f + 0.3f * r, 0.7f + 0.3f * r, 0.6f + 1.6f * r});
    }
}

void CharacterView::SetGhost(bool on) {
    ghost_ = on;
    if (!material) return;
    // The queue has to change along with the alpha: a see-through hull must be drawn after the
    // opaque scene to blend with it.
    material->SetRenderQueue(on ? engine::RenderQueue::Transparent : engine::RenderQueue::Opaque);
    material->SetColor("_TintColor", on ? glm::vec4(1.0f, 1.0f, 1.0f, kGhostAlpha) : glm::vec4(1.0f));
}

void CharacterView::AddEffect(PlayerEffectId kind) {
    if (kind != PlayerEffectId::Stealth || !player) return;
    // The person's own side sees a stealthed ship as a ghost; the others see it dissolve away.
    if (player->sameTeamToCurrentUser())
        SetGhost(true);
    else
        EnterStealth(0.9f);
}

void CharacterView::RemoveEffect(PlayerEffectId kind) {
    if (kind != PlayerEffectId::Stealth || !player) return;
    SetGhost(false);
    // An ally was only ghosted, never dissolved, so there is nothing to fade back and the change
    // is immediate.
    ExitStealth(player->sameTeamToCurrentUser() ? 0.0f : 0.9f);
}

void CharacterView::EnterStealth(float seconds) {
    dissolveTarget_ = 1.0f;
    dissolveSpeed_ = seconds > 0.0f ? 1.0f / seconds : 0.0f;
    if (seconds <= 0.0f) dissolve_ = 1.0f;
    if (material) material->SetFloat("_DissolveAmount", dissolve_);
    // `Tick` refreshes visibility when it reaches the target, but an instant change leaves it no
    // step to take, so it is done here.
    if (seconds <= 0.0f && player) player->RefreshVisibility();
}

void CharacterView::ExitStealth(float seconds) {
    dissolveTarget_ = 0.0f;
    dissolveSpeed_ = seconds > 0.0f ? 1.0f / seconds : 0.0f;
    if (seconds <= 0.0f) dissolve_ = 0.0f;
    if (material) material->SetFloat("_DissolveAmount", dissolve_);
}

void CharacterView::Tick(float deltaTime) {
    if (dissolve_ != dissolveTarget_ && dissolveSpeed_ > 0.0f) {
        const float step = dissolveSpeed_ * deltaTime;
        // Stopping at the target makes `dissolve_` exactly equal to it, which the plain float
        // comparisons around this line rely on.
        dissolve_ = dissolve_ < dissolveTarget_ ? std::min(dissolveTarget_, dissolve_ + step) : std::max(dissolveTarget_, dissolve_ - step);
        if (material) material->SetFloat("_DissolveAmount", dissolve_);
        if (dissolve_ == dissolveTarget_ && player) player->RefreshVisibility();
    }
    // Bank into turns: roll by how fast the heading changes, eased back when flying straight.
    const float yaw = gameObject().transform().parent() ? gameObject().transform().parent()->localEulerAngles().y : 0.0f;
    // Takes the short way round the circle: from 359 to 1 degree is a turn of 2, not -358.
    float turn = std::remainder(yaw - lastYaw_, 360.0f);
    lastYaw_ = yaw;
    // A turn of 90 degrees per second banks the ship by -7.2 degrees; the limit of 25 is reached
    // at about 312.
    const float target = deltaTime > 0.0f ? std::clamp(-turn / deltaTime * 0.08f, -25.0f, 25.0f) : 0.0f;
    bank_ += (target - bank_) * std::min(1.0f, deltaTime * 8.0f);

    // The moments' motions, from the triggers the pilot view sets.
    if (!rested_) {
        // Taken once, before the first pose is applied. Each pose is added to this rest place, so
        // offsets don't pile up from frame to frame.
        rested_ = true;
        restPosition_ = transform().localPosition();
        restScale_ = transform().localScale();
    }
    // These names must match the strings set by `OnGoal`, `OnWin`, `OnDefeat` and `OnShoot`, or
    // the motion won't play.
    constexpr std::pair<const char*, ShipMotion::Kind> kTriggers[] = {
        {"Goal", ShipMotion::Kind::Goal}, {"Victory", ShipMotion::Kind::Victory}, {"Defeat", ShipMotion::Kind::Defeat}, {"Shoot", ShipMotion::Kind::Shoot}};
    for (const auto& [name, kind] : kTriggers)
        if (animator.TakeTrigger(name)) motion_.Play(kind);
    motion_.Step(deltaTime);
    const ShipPose pose = motion_.Pose(animator.GetBool("Capturing"), float(engine::time().time));
    // The body is turned to the ship's heading, so a kick back along -z is always away from the nose.
    transform().SetLocalPosition(restPosition_ + pose.offset);
    transform().SetLocalEulerAngles({pose.angles.x, pose.angles.y, bank_ + pose.angles.z});
    transform().SetLocalScale(restScale_ * pose.scale);
}

}  // namespace Velkor
