#pragma once

#include "engine/scene/component.h"

namespace Velkor {

class InputManager;
class SkillHint;

// Keeps the HUD's skill hint up to date: the person's pilot's skill and charge, and the key or
// button bound to it on the device the person used last (the controller's once a button or stick
// of it moves, the keyboard's again on a key or the mouse).
class SkillHintFeed : public engine::Component {
public:
    InputManager* inputManager = nullptr;
    SkillHint* hint = nullptr;

    void Update() override;
};

}  // namespace Velkor
