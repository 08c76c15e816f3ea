#pragma once

#include "core/types/game_enums.h"
#include "engine/anim/animator.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "view/player/ship_motion.h"

#include <memory>

namespace engine {
class MeshRenderer;
}

namespace Velkor {

class PlayerView;

// The ship model: its own material (so it can dissolve and fade), banking into turns, an engine
// glow that follows the speed, and the motions its animation parameters call for.
class CharacterView : public engine::Component {
public:
    engine::Animator animator;
    engine::MeshRenderer* renderer = nullptr;  // the hull
    engine::MeshRenderer* thruster = nullptr;  // the engine glow
    PlayerView* player = nullptr;
    std::shared_ptr<engine::Material> material;  // the hull's own
    bool moving = true;

    void OnGoal() { animator.SetTrigger("Goal"); }
    void OnWin() { animator.SetTrigger("Victory"); }
    void OnDefeat() { animator.SetTrigger("Defeat"); }
    void OnShoot() { animator.SetTrigger("Shoot"); }
    void SetCapturing(bool on) { animator.SetBool("Capturing", on); }
    void SetMoveSpeedRatio(float ratio);
    void AddEffect(PlayerEffectId kind);
    void RemoveEffect(PlayerEffectId kind);
    // Dissolves the hull out over `seconds` (at once for 0), or back in.
    void EnterStealth(float seconds);
    void ExitStealth(float seconds);
    // A see-through ghost: how allies and the person see a stealthed ship of their own side.
    void SetGhost(bool on);
    bool ghost() const { return ghost_; }
    float dissolve() const { return dissolve_; }
    bool dissolved() const { return dissolve_ >= 1.0f; }

    // Runs the dissolve, the bank and the motions; the pilot view calls it once a frame.
    void Tick(float deltaTime);
    const ShipMotion& motion() const { return motion_; }

    static constexpr float kGhostAlpha = 0.25f;

private:
    float dissolve_ = 0.0f, dissolveTarget_ = 0.0f, dissolveSpeed_ = 0.0f;
    float lastYaw_ = 0.0f, bank_ = 0.0f;
    bool ghost_ = false;
    ShipMotion motion_;
    bool rested_ = false;  // the model's rest place and scale are taken
    glm::vec3 restPosition_{0.0f};
    glm::vec3 restScale_{1.0f};
};

}  // namespace Velkor
