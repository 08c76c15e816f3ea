#pragma once

#include "core/json/json_form.h"
#include "core/types/game_enums.h"
#include "core/types/settings_enums.h"
#include "core/types/skill_enums.h"

#include <string>

namespace Velkor {

VELKOR_ENUM(CharacterRarity, Common = 0, Rare = 1, SuperRare = 2, Epic = 3, Legendary = 4)

// One character's tuning, one asset per character under Settings/Characters. Distances in world
// units, speeds in units per second.
struct CharacterSettings {
    static constexpr const char* kTypeName = "CharacterSettings";

    CharacterId id = CharacterId::None;
    AccessLevel accessLevel = AccessLevel::EditorOnly;
    CharacterRarity rarity = CharacterRarity::Common;
    std::string displayName;
    float speed = 10.0f;
    float speedUpPerLevel = 1.0f;
    float ballAccFactor = 0.25f;
    float ballAccUpPerLevel = 0.025f;
    float captureRange = 10.0f;
    float collideRange = 4.0f;
    float maxSkillGauge = 100.0f;
    float chargeSkillPerSecond = 10.0f;
    float skillGaugeCooldownDurationInSec = 0.0f;  // charging pauses this long after a skill
    Skills::SkillId skillId = Skills::SkillId::Stealth;
    std::string prefab;  // template name of the ship's model
    std::string pilotSpriteWithPanel, pilotSprite, shipSprite;
    bool trophyRoadCharacter = false;  // earned on the trophy road, never from crates
    std::string skybox;
};
VELKOR_RECORD(CharacterSettings, id, accessLevel, rarity, displayName, speed, speedUpPerLevel, ballAccFactor,
              ballAccUpPerLevel, captureRange, collideRange, maxSkillGauge, chargeSkillPerSecond,
              skillGaugeCooldownDurationInSec, skillId, prefab, pilotSpriteWithPanel, pilotSprite, shipSprite,
              trophyRoadCharacter, skybox)

}  // namespace Velkor
