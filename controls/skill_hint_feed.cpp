/*
 * Rebuilds the skill hint's whole state from the user's pilot each frame and hands it to the
 * widget. Without a pilot the hint keeps what it last showed.
 */
#include "controls/skill_hint_feed.h"

#include "controls/device_input.h"
#include "controls/input_manager.h"
#include "controls/pilot_traits.h"
#include "engine/ui/icons.h"
#include "view/hud/skill_hint.h"
#include "view/player/player_view.h"

namespace Velkor {

void SkillHintFeed::Update() {
    if (!inputManager || !hint) return;
    const PlayerView* pilot = inputManager->userPilot();
    if (!pilot) return;
    SkillHint::State state;
    // A pilot with no gauge maximum counts as fully charged, which also avoids dividing by zero;
    // 30 of 120 gives 0.25.
    state.charge = pilot->maxSkillGauge > 0.0f ? pilot->skillGauge / pilot->maxSkillGauge : 1.0f;
    state.ready = pilot->CanUseSkill();
    const auto settings = PilotSkillSettings(*pilot);
    const std::string named = settings ? (state.ready ? settings->activeIcon : settings->deactiveIcon) : std::string();
    // Missing settings and an empty icon name both end here, at the built-in bolt or lock.
    state.icon = named.empty() ? std::string(state.ready ? engine::ui::icons::kBolt : engine::ui::icons::kLock) : named;
    const auto* devices = DeviceInput::Current();
    const bool pad = inputManager->CurrentInputType() == InputType::Controller || (devices && devices->padLastUsed());
    const auto& bindings = devices ? devices->bindings() : ControlBindings::Current();
    state.key = pad ? PadLabel(bindings.PadFor(ControlAction::Skill)) : KeyLabel(bindings.KeyFor(ControlAction::Skill));
    hint->Show(state);
}

}  // namespace Velkor
