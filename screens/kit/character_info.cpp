/*
 * Turns a character id into the colours, texts and ratings that screens display. The lookups start
 * from Settings, which gives null for None or without a character manager, and each caller has its
 * own fallback for that, so a screen can ask about any id. RatingsOf yields counts of lit pips,
 * the form RatingRow draws.
 */
#include "screens/kit/character_info.h"

#include "engine/ui/image.h"
#include "profile/characters/character_manager.h"
#include "rules/skills/skill_manager.h"
#include "screens/kit/widgets.h"

namespace Velkor::CharacterInfo {

using namespace engine::ui;

std::shared_ptr<CharacterSettings> Settings(CharacterId id) {
    auto* characters = CharacterManager::Instance();
    return characters && id != CharacterId::None ? characters->GetCharacterSettings(id) : nullptr;
}

namespace {
std::shared_ptr<CharacterRarityData> Rarity(CharacterId id) {
    auto s = Settings(id);
    auto* characters = CharacterManager::Instance();
    return s && characters ? characters->GetRaritySettings(s->rarity) : nullptr;
}
}  // namespace

// The rarity's colour made opaque, or the style's light primary colour when there is no rarity
// data.
glm::vec4 RarityColor(CharacterId id) {
    auto r = Rarity(id);
    return r ? glm::vec4(r->color.r, r->color.g, r->color.b, 1.0f) : style::kPrimaryLight;
}

std::string RarityName(CharacterId id) {
    auto r = Rarity(id);
    return r ? r->displayName : "";
}

std::string DisplayName(CharacterId id) {
    auto s = Settings(id);
    // An id without settings shows its enum name instead of an empty text.
    return s ? s->displayName : engine::EnumToString(id);
}

std::string SkillText(CharacterId id) {
    auto s = Settings(id);
    auto* skills = Skills::SkillManager::Instance();
    auto skill = s && skills ? skills->Get(s->skillId) : nullptr;
    return skill ? skill->displayName + ":\n" + skill->description : "";
}

Ratings RatingsOf(CharacterId id) {
    auto s = Settings(id);
    auto* characters = CharacterManager::Instance();
    // All three ratings are 0 when the settings or the shared rating ranges are missing.
    if (!s || !characters || !characters->settings.data) return {};
    const auto& m = *characters->settings.data;
    return {LitRatingImages(kRatingPips, m.speedRatingRange, s->speed), LitRatingImages(kRatingPips, m.powerRaitingRange, s->ballAccFactor),
            LitRatingImages(kRatingPips, m.captureRangeRatingRange, s->captureRange)};
}

Widget& RatingRow(Widget& parent, const std::string& name, const std::string& label, int lit, const RectTransform& rect,
                  const std::string& value) {
    auto& row = parent.Add<Widget>(name);
    row.rect = rect;
    Kit::Label(row, "label", label, Kit::Span({0, 0}, {0.45f, 1}), style::kLabel);
    // With a value the pips make room for it at the row's end.
    const float step = value.empty() ? 0.11f : 0.07f, width = value.empty() ? 0.09f : 0.056f;
    if (!value.empty()) Kit::Label(row, "value", value, Kit::Span({0.8f, 0}, {1, 1}), style::kLabel, true, HAlign::Right);
    for (int i = 0; i < kRatingPips; ++i) {
        auto& pip = row.Add<Image>("pip " + std::to_string(i));
        // Five pips must fit the row: without a value the last one ends at 0.45 + 4 * 0.11 + 0.09
        // = 0.98, with one at 0.45 + 4 * 0.07 + 0.056 = 0.786, just short of the value's start at
        // 0.8.
        pip.rect = Kit::Span({0.45f + step * float(i), 0.25f}, {0.45f + step * float(i) + width, 0.75f});
        pip.cornerRadius = 4;
        // With lit at 3, pips 0 to 2 light up; 0 or less lights none, and 5 or more lights all.
        pip.color = i < lit ? style::kPositive : style::kTrack;
        pip.raycastTarget = false;
    }
    return row;
}

}  // namespace Velkor::CharacterInfo
