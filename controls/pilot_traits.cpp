/*
 * Looks up a pilot's character settings, skill settings, position and heading for the input code.
 * The character lookup falls back to default settings, while the skill lookup can return null, so
 * its callers have to check.
 */
#include "controls/pilot_traits.h"

#include "engine/scene/game_object.h"
#include "profile/characters/character_manager.h"
#include "rules/skills/skill_manager.h"
#include "view/player/player_view.h"

namespace Velkor {
namespace {

const CharacterSettings& CharacterOf(const PlayerView& pilot) {
    // Static because the function returns a reference, which must outlive the call.
    static const CharacterSettings fresh;
    if (auto* characters = CharacterManager::Instance()) {
        const auto it = characters->characterMaps.find(pilot.characterId);
        // An entry that holds a null pointer is treated like a missing one.
        if (it != characters->characterMaps.end() && it->second) return *it->second;
    }
    return fresh;
}

}  // namespace

Skills::SkillId PilotSkillId(const PlayerView& pilot) { return CharacterOf(pilot).skillId; }
float PilotCollideRange(const PlayerView& pilot) { return CharacterOf(pilot).collideRange; }

std::shared_ptr<Skills::SkillBaseSettings> PilotSkillSettings(const PlayerView& pilot) {
    auto* skills = SkillManager::Instance();
    return skills ? skills->Get(PilotSkillId(pilot)) : nullptr;
}

glm::vec3 PilotPosition(const PlayerView& pilot) { return pilot.shownPosition(); }

float PilotHeading(const PlayerView& pilot) {
    // The heading comes from the model holder when there is one, otherwise from the pilot's own
    // object.
    const engine::GameObject* body = pilot.modelObjectHolder ? pilot.modelObjectHolder : &pilot.gameObject();
    return body->transform().localEulerAngles().y;
}

}  // namespace Velkor
