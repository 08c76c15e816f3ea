/*
 * Draws a pilot's name tag and, for the person's own ship, a bar with the time left on an effect.
 * Both hang on `Anchor`, so neither is drawn when it finds no point on screen. `DrawCanvas` asks
 * the shared layout how far to raise the tag, and the layout in turn calls `NameBox` and `ShipBox`
 * on all its labels; those two must therefore give unlifted boxes.
 */
#include "view/player/player_head_ui.h"

#include "engine/scene/game_object.h"
#include "engine/text/font_atlas.h"
#include "view/look/palette.h"
#include "view/player/head_label_layout.h"
#include "view/player/player_view.h"

namespace Velkor {

// The colour is worked out once, here, so a later change of team or colour needs another call.
// Null detaches the label, and nothing is drawn.
void PlayerHeadUI::SetPlayer(PlayerView* view) {
    player_ = view;
    if (!view) return;
    textColor_ = Palette::NameColor(view->isCurrentUser, view->teamId, view->color);
}

std::string PlayerHeadUI::ShownName() const {
    if (!player_) return {};
    return player_->teamMark.empty() ? player_->displayName() : player_->teamMark + " " + player_->displayName();
}

// The share of time left for the first running effect that shows one: 3 s of 5 gives 0.6. An
// effect with no known full length gives 0, an empty bar, instead of a division by zero.
std::optional<float> PlayerHeadUI::effectDuration() const {
    if (!player_ || !player_->isCurrentUser) return std::nullopt;
    for (const auto& [kind, e] : player_->effects)
        if (e.showDuration && e.durationInSec > 0.0f)
            return e.initialDurationInSec > 0.0f ? e.durationInSec / e.initialDurationInSec : 0.0f;
    return std::nullopt;
}

std::optional<glm::vec2> PlayerHeadUI::Anchor(const engine::Camera& camera, glm::vec2 size) const {
    if (!player_ || !player_->gameObject().activeInHierarchy() || !player_->headUIHolder) return std::nullopt;
    if (!player_->modelObjectHolder || !player_->modelObjectHolder->activeInHierarchy()) return std::nullopt;
    const glm::vec3 v = camera.WorldToViewportPoint(player_->headUIHolder->transform().position());
    // A point behind the camera has no valid place on screen, so the label is dropped.
    if (v.z <= 0.0f) return std::nullopt;
    // Viewport y grows upwards and canvas y downwards, hence the flip: 0.75 in a 720 px high
    // window lands at 180.
    return glm::vec2(v.x * size.x, (1.0f - v.y) * size.y);
}

float PlayerHeadUI::TextScale(glm::vec2 size) const {
    // Labels scale with the window's shorter side: 20 px at 720.
    return std::min(size.x, size.y) / 720.0f * 20.0f / float(font ? font->pixelSize() : 20);
}

std::optional<LabelBox> PlayerHeadUI::NameBox(const engine::Camera& camera, glm::vec2 size) const {
    const auto at = Anchor(camera, size);
    if (!at || !font) return std::nullopt;
    const glm::vec2 extent = font->Measure(ShownName(), TextScale(size));
    // The box is centred on the anchor and sits almost wholly above it. Text of 50 x 20 px gets a
    // box of 62 x 26.
    return LabelBox{*at - glm::vec2(extent.x * 0.5f + 6.0f, extent.y + 4.0f), *at + glm::vec2(extent.x * 0.5f + 6.0f, 2.0f)};
}

// Bounds the eight projected corners of an upright block around the ship, from its base to 2 units
// up. If one corner is behind the camera there is no box at all, as its projection would spoil the
// bounds.
std::optional<LabelBox> PlayerHeadUI::ShipBox(const engine::Camera& camera, glm::vec2 size) const {
    if (!player_ || !player_->gameObject().activeInHierarchy() || !player_->modelObjectHolder) return std::nullopt;
    if (!player_->modelObjectHolder->activeInHierarchy()) return std::nullopt;
    const glm::vec3 c = player_->modelObjectHolder->transform().position();
    std::optional<LabelBox> box;
    for (float dx : {-kShipReach, kShipReach})
        for (float dz : {-kShipReach, kShipReach})
            for (float dy : {0.0f, 2.0f}) {
                const glm::vec3 v = camera.WorldToViewportPoint(c + glm::vec3(dx, dy, dz));
                if (v.z <= 0.0f) return std::nullopt;
                const glm::vec2 p(v.x * size.x, (1.0f - v.y) * size.y);
                if (!box) box = LabelBox{p, p};
                box->min = glm::min(box->min, p);
                box->max = glm::max(box->max, p);
            }
    return box;
}

void PlayerHeadUI::DrawCanvas(engine::Canvas& canvas, const engine::Camera& camera, glm::vec2 size) {
    const auto anchor = Anchor(camera, size);
    if (!anchor) return;
    const glm::vec2 at = *anchor;
    if (auto box = NameBox(camera, size)) {
        // Subtracted below, since up is toward smaller y. The box and its text move together,
        // while the effect bar stays at the anchor.
        const glm::vec2 lift(0.0f, layout ? layout->Lift(this, camera, size) : 0.0f);
        canvas.AddRect(box->min - lift, box->max - lift, Palette::Hex(0x14202E, 0.6f));
        font->AddText(canvas, fontTexture, ShownName(), box->min - lift + glm::vec2(6.0f, 2.0f), TextScale(size), textColor_);
    }
    // Separate from the name, so the bar still appears when there is no font.
    if (auto fill = effectDuration()) {
        const glm::vec2 min = at + glm::vec2(-40.0f, 6.0f), max = at + glm::vec2(40.0f, 14.0f);
        canvas.AddRect(min, max, Palette::Hex(0x14202E, 0.9f));
        glm::vec4 c = Palette::White;
        for (const auto& [kind, e] : player_->effects)
            if (e.showDuration) c = Palette::EffectColor(kind);
        // The fill keeps a 1 px border inside the 80 px bar, leaving 78 px: half the time left
        // draws 39.
        canvas.AddRect(min + glm::vec2(1.0f), glm::vec2(min.x + 1.0f + (max.x - min.x - 2.0f) * *fill, max.y - 1.0f), c);
    }
}

}  // namespace Velkor
