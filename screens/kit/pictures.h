#pragma once

#include "core/types/game_enums.h"
#include "core/types/skill_enums.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "profile/crates/crate_settings.h"
#include "profile/items/item_data.h"
#include "profile/shop/currency_type.h"

#include <glm/glm.hpp>

#include <string>

// The game's own pictures, drawn from shapes and icon glyphs: currencies, crates, trophies,
// characters, skills and modes each have one a player learns to recognise.
namespace Velkor::Pictures {

struct Glyph {
    const char* text;
    glm::vec4 color;
};

Glyph Currency(CurrencyType type);
Glyph Trophy();
Glyph Skill(Skills::SkillId skill);
Glyph Mode(GameMode mode);
glm::vec4 CrateColor(CrateType type);

// A glyph in its colour as a rich-text run, to sit beside a number ("<coin> 500").
std::string Inline(const Glyph& glyph);

// The top-view silhouette of a character's ship in its hull colour (nose up), filling its rect.
class ShipPicture : public engine::ui::Widget {
public:
    ShipPicture(std::string name, CharacterId character);
    void SetCharacter(CharacterId character);
    CharacterId character() const { return character_; }
    glm::vec4 tint{1.0f};
    void Draw(engine::ui::Painter& painter) const override;

private:
    CharacterId character_;
    std::vector<glm::vec2> triangles_;  // in a unit box, y down
};

// A round badge in `back` with a glyph on it.
engine::ui::Widget& GlyphBadge(engine::ui::Widget& parent, const std::string& name, const Glyph& glyph,
                               const engine::ui::RectTransform& rect, glm::vec4 back);
// A character: its ship on a disc in the rarity's colour.
engine::ui::Widget& Portrait(engine::ui::Widget& parent, const std::string& name, CharacterId character,
                             glm::vec4 rarityColor, const engine::ui::RectTransform& rect);
// A crate: a lidded box in the crate's colour with its glyph.
engine::ui::Widget& Crate(engine::ui::Widget& parent, const std::string& name, CrateType type,
                          const engine::ui::RectTransform& rect);
// Any reward item's picture (crate, coins, character, mode, card, question mark).
engine::ui::Widget& Item(engine::ui::Widget& parent, const std::string& name, const ItemData& item,
                         const engine::ui::RectTransform& rect);

}  // namespace Velkor::Pictures
