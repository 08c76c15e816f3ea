#pragma once

#include "core/types/game_enums.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {
class Material;
}

namespace Velkor {

class SkyboxBlender;

// The selected ship on its landing pad before its own sky, drawn by the scene behind the menu.
// A change of ship goes in two halves, each `blendingTime` long: the shown ship leaves (takes
// off, or dissolves out), then the new one comes (lands, or dissolves in) while the sky
// cross-fades. Choosing again while one leaves only changes which comes next. The pad spins slowly
// and a drag turns it, the spin carrying on in the sense of the last drag.
class CharacterStage : public engine::Component {
public:
    enum class SwapLook {
        Land,
        Dissolve
    };  // the character screen's pad, the main menu's preview
    enum class Phase {
        Idle,
        Leaving,
        Arriving
    };

    SwapLook swapLook = SwapLook::Land;
    float blendingTime = 0.5f;
    float spinSpeed = 24.0f;               // degrees a second
    float dragFactor = 0.35f;              // degrees per reference pixel dragged
    glm::vec2 viewportTarget{0.5f, 0.5f};  // where on screen (0..1, y down) the ship stands

    CharacterId shownCharacter = CharacterId::None;
    float yaw = 180.0f;
    float spinDirection = 1.0f;
    bool spinning = true;

    void Awake() override;
    void Update() override;
    void ShowCharacter(CharacterId id);
    // The shown ship leaves and comes back: an unlock or an upgrade celebrated on the pad.
    void Replay();

    Phase phase() const { return phase_; }
    CharacterId nextCharacter() const { return next_; }
    float dissolve() const { return dissolve_; }
    const std::string& lastClip() const { return lastClip_; }

    void BeginDrag(float x);
    void Drag(float startX, float currentX);
    void EndDrag(float startX, float currentX);

private:
    void PlaceCamera();
    void Leave();
    void Arrive(CharacterId id);
    void Play(const char* clip);
    void ApplyShip();
    engine::GameObject* camera_ = nullptr;
    engine::GameObject* pad_ = nullptr;
    engine::GameObject* ship_ = nullptr;
    SkyboxBlender* sky_ = nullptr;
    std::shared_ptr<engine::Material> shipMaterial_;  // the ship's own, so it can dissolve alone
    Phase phase_ = Phase::Idle;
    float progress_ = 1.0f;  // through the current half, 0 to 1
    float dissolve_ = 0.0f;
    CharacterId next_ = CharacterId::None;
    std::string lastClip_;
    float dragStartYaw_ = 0.0f;
};

}  // namespace Velkor
