/*
 * Gives the screens their pictures: small lookups turn an enum value into an icon glyph and
 * colour, and builder functions hang widgets made from them under a parent. Item picks the builder
 * for a reward, reading the exact crate, character or mode from the item's text. ShipPicture works
 * in two stages: SetCharacter fits the ship's outline into a unit box and cuts it into triangles
 * once, and Draw scales those triangles to the widget's current rect. The discs and crate parts
 * are set not to catch the pointer, so they can sit on a button.
 */
#include "screens/kit/pictures.h"

#include "engine/render/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/painter.h"
#include "engine/ui/style.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/widgets.h"
#include "view/look/palette.h"
#include "view/look/ship_models.h"

#include <algorithm>
#include <limits>

namespace Velkor::Pictures {

using namespace engine::ui;

// A currency without a case of its own gets the gift glyph, so a caller always has something to
// draw.
Glyph Currency(CurrencyType type) {
    switch (type) {
        case CurrencyType::Coin: return {Glyphs::kDollar, Rgb(0xF2C94C)};
        case CurrencyType::Bolt: return {Glyphs::kBolt, Rgb(0x56CCF2)};
        case CurrencyType::Star: return {Glyphs::kStar, Rgb(0xFFD54A)};
        case CurrencyType::RewardedAds: return {Glyphs::kVideo, style::kText};
        default: return {Glyphs::kGift, style::kPositive};
    }
}

Glyph Trophy() { return {Glyphs::kTrophy, Rgb(0xF2994A)}; }

Glyph Skill(Skills::SkillId skill) {
    using Skills::SkillId;
    // There is no default here, which lets a compiler warn when a skill is added without a
    // picture; a value outside the cases falls through to the question mark.
    switch (skill) {
        case SkillId::Laser: return {Glyphs::kBullseye, Rgb(0xFF6B6B)};
        case SkillId::Emp: return {Glyphs::kCircleNotch, Palette::Channelling};
        case SkillId::Bomb: return {Glyphs::kBomb, Rgb(0xF2994A)};
        case SkillId::Shield: return {Glyphs::kShield, Palette::Shield};
        case SkillId::Stealth: return {Glyphs::kEyeSlash, Rgb(0xBB9AF7)};
        case SkillId::Blitz: return {Glyphs::kRocket, Palette::Blitz};
    }
    return {Glyphs::kQuestion, style::kText};
}

Glyph Mode(GameMode mode) {
    switch (mode) {
        case GameMode::LastManStanding: return {Glyphs::kCrosshairs, Rgb(0xF2994A)};
        case GameMode::TeamSoccer: return {Glyphs::kFutbol, Rgb(0x6FCF97)};
        case GameMode::DodgeBall: return {Glyphs::kUsers, Rgb(0xBB6BD9)};
        case GameMode::Tutorial: return {Glyphs::kGraduation, Rgb(0x8EC5FF)};
        case GameMode::TestLab: return {Glyphs::kFlask, Rgb(0x56CCF2)};
        default: return {Glyphs::kQuestion, style::kText};
    }
}

glm::vec4 CrateColor(CrateType type) {
    switch (type) {
        case CrateType::Recycler: return Rgb(0x27AE60);
        case CrateType::Star: return Rgb(0x9B51E0);
        case CrateType::Tavri: return Rgb(0xF2994A);
    }
    // Grey is reached only by a value that matches none of the three cases.
    return Rgb(0x888888);
}

std::string Inline(const Glyph& glyph) { return Kit::Colored(glyph.text, glyph.color); }

namespace {

// Twice the signed area of the triangle o, a, b: positive when the turn from a to b runs the same
// way as from +x to +y, zero when the three are in line. For (0,0), (1,0), (0,1) it gives 1;
// swapping the last two gives -1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Holds only for a triangle with positive Cross, which the caller has checked first. A point
// exactly on an edge counts as inside.
bool Inside(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple polygon into triangles (counter-clockwise in its own frame).
std::vector<glm::vec2> Triangulate(std::vector<glm::vec2> poly) {
    std::vector<glm::vec2> out;
    float area = 0;
    // The sum is twice the polygon's signed area, and its sign tells the direction of the points.
    // A negative one is reversed, because the corner and inside tests below assume the positive
    // direction.
    for (std::size_t i = 0; i < poly.size(); ++i) area += Cross({0, 0}, poly[i], poly[(i + 1) % poly.size()]);
    if (area < 0) std::reverse(poly.begin(), poly.end());
    int guard = 0;
    // Each pass removes one point or ends the loop, so n points give n - 2 triangles: five points
    // take two clips plus the final triangle, nine output points in all. The guard caps the passes
    // at 1000.
    while (poly.size() > 3 && guard++ < 1000) {
        bool clipped = false;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            // The size is added before subtracting 1 because the index is unsigned: at i = 0 this
            // wraps to the last point instead of underflowing.
            const glm::vec2 a = poly[(i + poly.size() - 1) % poly.size()], b = poly[i], c = poly[(i + 1) % poly.size()];
            // A corner that bends inward, or is flat, cannot be an ear.
            if (Cross(a, b, c) <= 0) continue;
            bool ear = true;
            // An ear may hold no other point of the polygon. Corners are told apart by value, so a
            // repeated copy of one of them does not block the cut.
            for (const auto& p : poly)
                if (p != a && p != b && p != c && Inside(p, a, b, c)) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.insert(out.end(), {a, b, c});
            poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The erase has shifted the points and changed the neighbours, so the search starts
            // over from the first one.
            break;
        }
        // No ear was found, as can happen with an outline that crosses itself. The triangles cut
        // so far are kept and the remainder is left out.
        if (!clipped) break;
    }
    if (poly.size() == 3) out.insert(out.end(), poly.begin(), poly.end());
    return out;
}

}  // namespace

// The member starts as None so that SetCharacter sees a change and builds the triangles; passing
// None itself leaves the picture empty.
ShipPicture::ShipPicture(std::string name, CharacterId character) : Widget(std::move(name)), character_(CharacterId::None) {
    SetCharacter(character);
}

void ShipPicture::SetCharacter(CharacterId character) {
    if (character == character_) return;
    character_ = character;
    // Cleared before the checks below, so a character without a usable outline draws nothing
    // rather than the previous ship.
    triangles_.clear();
    auto outline = ShipOutline(character);
    if (outline.size() < 3) return;
    // Top view: x stays, the nose (+z) points up the screen; fitted into a unit box.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (auto& p : outline) {
        // Flipping y also reverses the direction of the points, which Triangulate puts right by
        // itself.
        p = {p.x, -p.y};
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec2 size = hi - lo;
    const float side = std::max(size.x, size.y);
    // All points coincide, and the division below would be by zero.
    if (side <= 0) return;
    // Both axes are divided by the longer side, which keeps the proportions and centres the
    // shorter one: an outline 4 wide and 2 high fills x from 0 to 1 and y from 0.25 to 0.75.
    for (auto& p : outline) p = (p - 0.5f * (lo + hi)) / side + 0.5f;
    triangles_ = Triangulate(outline);
}

void ShipPicture::Draw(Painter& painter) const {
    if (triangles_.empty()) return;
    const Rect r = computedRect();
    // The shorter side sets the scale, so the ship keeps its shape in a rect that is not square
    // and sits at its centre.
    const float side = std::min(r.size().x, r.size().y);
    const glm::vec2 c = r.center();
    // A white spot of the shapes texture, so the colour passed in comes out flat.
    const glm::vec2 uv = painter.shapes().WhiteUv();
    auto pass = [&](float scale, glm::vec4 color) {
        std::vector<engine::Canvas::Shape> shapes;
        for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
            engine::Canvas::Shape s;
            for (int k = 0; k < 4; ++k) {
                // A canvas shape has four corners, so the last point of the triangle is used twice
                // (0, 1, 2, 2) and the fourth corner collapses onto the third.
                const glm::vec2 p = triangles_[i + static_cast<std::size_t>(std::min(k, 2))];
                // Scaling is about the middle of the box: with a side of 100 and a scale of 0.9,
                // the point (1, 0.5) lands 45 right of the centre.
                s.corners[k] = c + (p - 0.5f) * side * scale;
                s.uv[k] = uv;
            }
            shapes.push_back(s);
        }
        painter.Shapes(shapes, painter.shapes().texture(), color * tint);
    };
    // A bright rim first, so even the dark hull reads on a dark panel.
    pass(1.0f, Rgb(0xE0E6ED));
    // Drawn over the rim and smaller, so at a side of 100 a band of 5 stays visible at the
    // outermost points. Parts nearer the centre show a thinner one.
    pass(0.9f, Palette::CharacterColor(character_));
    pass(0.32f, Rgb(0x1E2A3A));  // the cockpit
}

Widget& GlyphBadge(Widget& parent, const std::string& name, const Glyph& glyph, const RectTransform& rect, glm::vec4 back) {
    auto& disc = parent.Add<Image>(name);
    disc.rect = rect;
    disc.color = back;
    disc.cornerRadius = 1000;
    disc.raycastTarget = false;
    auto& text = disc.Add<Text>("glyph", glyph.text);
    text.rect = RectTransform::Stretch();
    // The height comes from the given rect's sizeDelta, as the badge has not been laid out yet. A
    // badge 36 high gets 19.8; one 24 high would get 13.2 and is raised to 16.
    text.fontSize = std::max(16.0f, rect.sizeDelta.y * 0.55f);
    text.style.color = glyph.color;
    text.style.hAlign = HAlign::Center;
    text.style.ellipsis = false;
    return disc;
}

Widget& Portrait(Widget& parent, const std::string& name, CharacterId character, glm::vec4 rarityColor, const RectTransform& rect) {
    auto& disc = parent.Add<Image>(name);
    disc.rect = rect;
    // Only the colour channels are darkened; the alpha is set to 1 so the disc stays opaque
    // whatever the rarity colour carries.
    disc.color = glm::vec4(glm::vec3(rarityColor) * 0.45f, 1.0f);
    disc.cornerRadius = 1000;
    disc.borderWidth = 3;
    disc.borderColor = rarityColor;
    disc.raycastTarget = false;
    auto& ship = disc.Add<ShipPicture>("ship", character);
    ship.rect = RectTransform::Stretch({12, 12, 12, 12});
    return disc;
}

Widget& Crate(Widget& parent, const std::string& name, CrateType type, const RectTransform& rect) {
    const glm::vec4 color = CrateColor(type);
    // A plain widget holds the parts, which are placed by fractions of it and so stretch with any
    // rect. Later parts cover earlier ones: the lid overlaps the body between 0.3 and 0.38 of the
    // height, and the band runs over both.
    auto& box = parent.Add<Widget>(name);
    box.rect = rect;
    auto& body = box.Add<Image>("body");
    body.rect = Kit::Span({0.08f, 0.3f}, {0.92f, 1.0f});
    body.color = color;
    body.cornerRadius = 10;
    body.borderWidth = 3;
    body.borderColor = glm::vec4(glm::vec3(color) * 0.55f, 1);
    body.raycastTarget = false;
    auto& lid = box.Add<Image>("lid");
    lid.rect = Kit::Span({0.0f, 0.12f}, {1.0f, 0.38f});
    lid.color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1), 0.25f), 1);
    lid.cornerRadius = 8;
    lid.raycastTarget = false;
    auto& band = box.Add<Image>("band");
    band.rect = Kit::Span({0.42f, 0.12f}, {0.58f, 1.0f});
    band.color = glm::vec4(glm::vec3(color) * 0.6f, 1);
    band.raycastTarget = false;
    const char* glyph = type == CrateType::Recycler ? Glyphs::kRecycle : type == CrateType::Star ? Glyphs::kStar
                                                                                                 : Glyphs::kGift;
    auto& mark = box.Add<Text>("glyph", glyph);
    mark.rect = Kit::Span({0.0f, 0.4f}, {1.0f, 1.0f});
    mark.fontSize = std::max(16.0f, rect.sizeDelta.y * 0.38f);
    mark.style.hAlign = HAlign::Center;
    mark.style.color = Rgb(0xFFFFFF);
    mark.style.ellipsis = false;
    return box;
}

Widget& Item(Widget& parent, const std::string& name, const ItemData& item, const RectTransform& rect) {
    switch (item.itemType) {
        case ItemType::Crates:
            // The crate type is read from the item's text; text that names no crate type shows a
            // Recycler crate.
            return Crate(parent, name, engine::TryParseEnum<CrateType>(item.extraInfo).value_or(CrateType::Recycler), rect);
        case ItemType::Coin: return GlyphBadge(parent, name, Currency(CurrencyType::Coin), rect, Rgb(0x5A4A1A));
        case ItemType::Character:
        case ItemType::CharacterCard: {
            const auto id = engine::TryParseEnum<CharacterId>(item.extraInfo).value_or(CharacterId::None);
            auto& p = Portrait(parent, name, id, style::kPrimaryLight, rect);
            // The two character items share the portrait, and a card adds a small badge whose
            // corner reaches 4 past the portrait's bottom right.
            if (item.itemType == ItemType::CharacterCard)
                GlyphBadge(p, "card", {Glyphs::kIdCard, style::kText}, {{1, 1}, {1, 1}, {1, 1}, {4, 4}, {36, 36}}, style::kPrimary);
            return p;
        }
        case ItemType::GameMode: {
            // Text that names no mode becomes None, which Mode draws as a question mark.
            const auto mode = engine::TryParseEnum<GameMode>(item.extraInfo).value_or(GameMode::None);
            return GlyphBadge(parent, name, Mode(mode), rect, Rgb(0x23344A));
        }
        default: return GlyphBadge(parent, name, {Glyphs::kQuestion, style::kWarning}, rect, Rgb(0x23344A));
    }
}

}  // namespace Velkor::Pictures
