#include "view/player/player_head_ui.h"

#include "engine/scene/game_object.h"
#include "engine/text/font_atlas.h"
#include "view/look/palette.h"
#include "view/player/head_label_layout.h"
#include "view/player/player_view.h"

namespace Velkor {

void PlayerHeadUI::SetPlayer(PlayerView* view) {
    player_ = view;
    if (!view) return;
    if (view->isCurrentUser)
        textColor_ = Palette::White;
    else if (!view->teamMark.empty() && view->teamId != Team::None)
        textColor_ = Palette::TeamLight(view->teamId);
    else if (view->teamId == Team::Red)
        textColor_ = glm::vec4(245, 103, 103, 255) / 255.0f;
    else if (view->teamId == Team::Blue)
        textColor_ = glm::vec4(153, 204, 255, 255) / 255.0f;
    else
        textColor_ = glm::mix(view->color, Palette::White, 0.35f);
}

std::string PlayerHeadUI::ShownName() const {
    if (!player_) return {};
    return player_->teamMark.empty() ? player_->displayName() : player_->teamMark + " " + player_->displayName();
}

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
    if (v.z <= 0.0f) return std::nullopt;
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
    return LabelBox{*at - glm::vec2(extent.x * 0.5f + 6.0f, extent.y + 4.0f), *at + glm::vec2(extent.x * 0.5f + 6.0f, 2.0f)};
}

void PlayerHeadUI::DrawCanvas(engine::Canvas& canvas, const engine::Camera& camera, glm::vec2 size) {
    const auto anchor = Anchor(camera, size);
    if (!anchor) return;
    const glm::vec2 at = *anchor;
    if (auto box = NameBox(camera, size)) {
        const glm::vec2 lift(0.0f, layout ? layout->Lift(this, camera, size) : 0.0f);
        canvas.AddRect(box->min - lift, box->max - lift, Palette::Hex(0x14202E, 0.6f));
        font->AddText(canvas, fontTexture, ShownName(), box->min - lift + glm::vec2(6.0f, 2.0f), TextScale(size), textColor_);
    }
    if (auto fill = effectDuration()) {
        const glm::vec2 min = at + glm::vec2(-40.0f, 6.0f), max = at + glm::vec2(40.0f, 14.0f);
        canvas.AddRect(min, max, Palette::Hex(0x14202E, 0.9f));
        glm::vec4 c = Palette::White;
        for (const auto& [kind, e] : player_->effects)
            if (e.showDuration) c = Palette::EffectColor(kind);
        canvas.AddRect(min + glm::vec2(1.0f), glm::vec2(min.x + 1.0f + (max.x - min.x - 2.0f) * *fill, max.y - 1.0f), c);
    }
}

}  // namespace Velkor
