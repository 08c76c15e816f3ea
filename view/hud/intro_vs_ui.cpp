/*
 * Copies the match's player views into the entries of the versus intro and lays them out in two
 * columns. SetUp fills one entry for each view, hides the leftover entries and then calls Arrange,
 * which reads the team stored in each entry and so has to come last. Widgets and pictures may be
 * null; the plain fields are filled either way.
 */
#include "view/hud/intro_vs_ui.h"

#include "view/hud/shape_icon.h"
#include "view/look/palette.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <algorithm>

namespace Velkor {
namespace {

constexpr glm::vec4 Rgb8(int r, int g, int b) { return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f}; }
constexpr glm::vec4 kUserName = Rgb8(9, 255, 0), kRedName = Rgb8(245, 103, 103), kBlueName = Rgb8(153, 204, 255);

}  // namespace

// The user's own colour wins over the team's. The pointer leads to a constant of this file, so it
// stays valid; null means that no colour applies.
const glm::vec4* IntroNameColor(bool isUser, Team team) {
    if (isUser) return &kUserName;
    if (team == Team::Red) return &kRedName;
    if (team == Team::Blue) return &kBlueName;
    return nullptr;
}

void IntroVSUI::SetUp(const GameManagerView& game) {
    const auto& views = game.GetPlayers();
    // Views beyond the last entry are dropped.
    const std::size_t n = std::min(players.size(), views.size());
    for (std::size_t i = 0; i < n; ++i) {
        IntroVSPlayer& entry = players[i];
        const PlayerView& view = *views[i];
        entry.displayName.Set(view.displayName());
        entry.pilot = view.characterId;
        entry.team = view.teamId;
        if (const glm::vec4* color = IntroNameColor(view.isCurrentUser, view.teamId)) {
            entry.nameColor = *color;
            if (entry.displayName.widget) entry.displayName.widget->style.color = *color;
        }
        if (entry.pilotImage) entry.pilotImage->layers = ShipIconLayers(view.characterId, Palette::TeamColor(view.teamId, static_cast<int>(i)));
        entry.entry.SetActive(true);
    }
    for (std::size_t i = n; i < players.size(); ++i) players[i].entry.SetActive(false);
    Arrange(n);
}

void IntroVSUI::Arrange(std::size_t filled) {
    // Blue down the left, Red down the right (mirrored), whatever the seat order.
    int row[2] = {0, 0};
    for (std::size_t i = 0; i < filled; ++i) {
        IntroVSPlayer& entry = players[i];
        if (!entry.entry.widget) continue;
        // Every team but Red goes left, None included.
        const int side = entry.team == Team::Red ? 1 : 0;
        const float edge = side == 0 ? 0.0f : 1.0f;
        auto& rect = entry.entry.widget->rect;
        rect.anchorMin = rect.anchorMax = rect.pivot = {edge, 0.0f};
        // The second Red entry, for example, lands at x = -24, y = 96 + 84 = 180.
        rect.anchoredPosition = {side == 0 ? kEntryInset : -kEntryInset, kEntryTop + float(row[side]++) * kEntryStep};
        if (entry.pilotImage) entry.pilotImage->rect = engine::ui::RectTransform::At({edge, 0.5f}, {0, 0}, entry.pilotImage->rect.sizeDelta);
        if (auto* name = entry.displayName.widget) {
            // A picture 64 wide pushes the name in by 76 on its own side.
            const float picture = entry.pilotImage ? entry.pilotImage->rect.sizeDelta.x + 12.0f : 0.0f;
            name->rect = engine::ui::RectTransform::Stretch({side == 0 ? picture : 0.0f, 0, side == 0 ? 0.0f : picture, 0});
            name->style.hAlign = side == 0 ? engine::ui::HAlign::Left : engine::ui::HAlign::Right;
        }
    }
    // The panel is as tall as its longer side.
    if (panel.widget) panel.widget->rect.sizeDelta.y = kEntryTop + float(std::max({row[0], row[1], 1})) * kEntryStep + 8.0f;
}

}  // namespace Velkor
