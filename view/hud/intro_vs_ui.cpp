/*
 * Fills the versus panel from the match's pilot views and lays it out. SetUp pairs entry i with
 * view i, stores the pilot's data, and hides the leftover entries. Arrange then reads the stored
 * teams to split the filled entries into two columns and size the panel, so it has to run last.
 */
#include "view/hud/intro_vs_ui.h"

#include "view/hud/shape_icon.h"
#include "view/look/palette.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <algorithm>

namespace Velkor {
void IntroVSUI::SetUp(const GameManagerView& game) {
    const auto& views = game.GetPlayers();
    // With six entries and four views, n is 4: entries 0 to 3 are filled and 4 and 5 are hidden
    // below.
    const std::size_t n = std::min(players.size(), views.size());
    for (std::size_t i = 0; i < n; ++i) {
        IntroVSPlayer& entry = players[i];
        const PlayerView& view = *views[i];
        entry.displayName.Set(view.displayName());
        entry.pilot = view.characterId;
        entry.team = view.teamId;
        // The same colour the name has over the ship.
        entry.nameColor = Palette::NameColor(view.isCurrentUser, view.teamId, view.color);
        if (entry.displayName.widget) entry.displayName.widget->style.color = entry.nameColor;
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
        // A team other than Red goes left, Team::None included. Seats Blue, Red, Blue put the
        // third entry in row 1 on the left, at x 24 and y 96 + 84 = 180.
        const int side = entry.team == Team::Red ? 1 : 0;
        const float edge = side == 0 ? 0.0f : 1.0f;
        auto& rect = entry.entry.widget->rect;
        rect.anchorMin = rect.anchorMax = rect.pivot = {edge, 0.0f};
        rect.anchoredPosition = {side == 0 ? kEntryInset : -kEntryInset, kEntryTop + float(row[side]++) * kEntryStep};
        if (entry.pilotImage) entry.pilotImage->rect = engine::ui::RectTransform::At({edge, 0.5f}, {0, 0}, entry.pilotImage->rect.sizeDelta);
        if (auto* name = entry.displayName.widget) {
            // A picture 64 wide and a gap of 12 keep 76 clear of the name, on the picture's side.
            const float picture = entry.pilotImage ? entry.pilotImage->rect.sizeDelta.x + 12.0f : 0.0f;
            name->rect = engine::ui::RectTransform::Stretch({side == 0 ? picture : 0.0f, 0, side == 0 ? 0.0f : picture, 0});
            name->style.hAlign = side == 0 ? engine::ui::HAlign::Left : engine::ui::HAlign::Right;
        }
    }
    // The panel is as tall as its longer side.
    if (panel.widget) panel.widget->rect.sizeDelta.y = kEntryTop + float(std::max({row[0], row[1], 1})) * kEntryStep + 8.0f;
}

}  // namespace Velkor
