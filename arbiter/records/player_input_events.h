#pragma once

#include "arbiter/records/record_enums.h"
#include "core/json/json_form.h"

#include <glm/vec3.hpp>

// The typed input event records carried by PlayerInputEventData.
namespace Velkor {

struct PlayerInputEventBase {
    PlayerInputEventType type;

protected:
    explicit PlayerInputEventBase(PlayerInputEventType code) : type(code) {}
};
VELKOR_RECORD(PlayerInputEventBase, type)

// The capture control was pressed (true) or released (false).
struct PlayerInputEventCapture : PlayerInputEventBase {
    static constexpr PlayerInputEventType kType = PlayerInputEventType::Capture;
    bool capture = false;
    PlayerInputEventCapture() : PlayerInputEventBase(kType) {}
};
VELKOR_RECORD_DERIVED(PlayerInputEventCapture, PlayerInputEventBase, capture)

// The skill was used; what the target means depends on the skill.
struct PlayerInputEventSkill : PlayerInputEventBase {
    static constexpr PlayerInputEventType kType = PlayerInputEventType::Skill;
    glm::vec3 target{0.0f};
    PlayerInputEventSkill() : PlayerInputEventBase(kType) {}
};
VELKOR_RECORD_DERIVED(PlayerInputEventSkill, PlayerInputEventBase, target)

struct PlayerInputEventReady : PlayerInputEventBase {
    static constexpr PlayerInputEventType kType = PlayerInputEventType::Ready;
    PlayerInputEventReady() : PlayerInputEventBase(kType) {}
};
VELKOR_RECORD_DERIVED(PlayerInputEventReady, PlayerInputEventBase)

}  // namespace Velkor
