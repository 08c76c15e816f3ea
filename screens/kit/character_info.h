#pragma once

#include "core/types/game_enums.h"
#include "engine/ui/widget.h"
#include "profile/characters/character_settings.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

// What the screens show of a character, read from the character manager.
namespace Velkor::CharacterInfo {

inline constexpr int kRatingPips = 5;

std::shared_ptr<CharacterSettings> Settings(CharacterId id);
glm::vec4 RarityColor(CharacterId id);
std::string RarityName(CharacterId id);
std::string DisplayName(CharacterId id);
// "Laser:\nA thin beam..." from the character's skill.
std::string SkillText(CharacterId id);

struct Ratings {
    int speed = 0, power = 0, captureRange = 0;
};
Ratings RatingsOf(CharacterId id);

// A row of `kRatingPips` pips with `lit` of them lit, after a glyph label and, when given, the
// value itself.
engine::ui::Widget& RatingRow(engine::ui::Widget& parent, const std::string& name, const std::string& label, int lit,
                              const engine::ui::RectTransform& rect, const std::string& value = "");

}  // namespace Velkor::CharacterInfo
