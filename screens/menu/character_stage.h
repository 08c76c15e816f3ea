#pragma once

#include "core/types/game_enums.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

#include <glm/glm.hpp>

namespace Velkor {

class SkyboxBlender;

// The selected ship on its landing pad before its own sky, drawn by the scene behind the menu.
// A new ship lands (grows in) while the sky cross-fades; the pad spins slowly and a drag turns it,
// the spin carrying on in the sense of the last drag.
class CharacterStage : public engine::Component {
public:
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

    void BeginDrag(float x);
    void Drag(float startX, float currentX);
    void EndDrag(float startX, float currentX);

private:
    void PlaceCamera();
    engine::GameObject* camera_ = nullptr;
    engine::GameObject* pad_ = nullptr;
    engine::GameObject* ship_ = nullptr;
    SkyboxBlender* sky_ = nullptr;
    float landing_ = 1.0f;  // 0 when a new ship starts landing, 1 once down
    float dragStartYaw_ = 0.0f;
};

}  // namespace Velkor
