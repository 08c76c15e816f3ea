/*
 * Shows the stats table in a dialog. OnAwake builds the fixed parts once: title, empty table area,
 * footer and OK button. OnShow then reads the user's stats, formats them through StatsTable and
 * StatsFooter and rebuilds the rows, so the page is a snapshot from the moment it opened. The OK
 * button and the back key both end in OnClickOK.
 */
#include "screens/stats/stats_ui.h"

#include "core/analytics/analytics.h"
#include "engine/ui/image.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"

namespace Velkor {

using namespace engine::ui;

namespace {

constexpr float kRow = 36.0f;
constexpr float kLabelWidth = 200.0f;
constexpr float kColumn = 104.0f;

// Column 0 is the totals, so the mode columns look up kStatsModes at column - 1. A mode without
// settings is titled by its enum name.
std::string ColumnTitle(std::size_t column) {
    if (column == 0) return "All";
    auto* modes = GameModeManager::Instance();
    auto s = modes ? modes->GetModeSetting(kStatsModes[column - 1]) : nullptr;
    return s ? s->displayName : engine::EnumToString(kStatsModes[column - 1]);
}

}  // namespace

void StatsUI::OnAwake() {
    auto* window = frame.BuildFrame(layerWidget_, {660, 680});
    if (!window) return;
    Kit::Label(*window, "title", std::string(Glyphs::kTrophy) + "  Your stats", Kit::Span({0, 0}, {1, 0}, {24, 16, 24, -68}),
               style::kHeading, true, HAlign::Center);
    table_ = &window->Add<Widget>("table");
    table_->rect = Kit::Span({0, 0}, {1, 1}, {24, 76, 24, 136});
    footerText_ = &Kit::Label(*window, "footer", "", Kit::Span({0, 1}, {1, 1}, {24, -128, 24, 96}), style::kLabel, false, HAlign::Center);
    footerText_->style.color = style::kTextSecondary;
    okButton = &Kit::PrimaryButton(*window, "ok", "OK", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -24}, {240, 64}});
    okButton->onClick.Subscribe([this] { OnClickOK(); });
    firstFocus = okButton;
}

engine::Task<bool> StatsUI::OnShow(std::vector<int>) {
    Analytics::SetCurrentScreen("screen_stats");
    auto* users = UserManager::Instance();
    const auto recorded = users ? users->Stats() : nullptr;
    // Used when there is no UserManager or nothing recorded. stats below may refer to it, so it
    // has to live as long as that reference.
    const UserStats none;
    const UserStats& stats = recorded ? *recorded : none;
    lines = StatsTable(stats);
    footer = StatsFooter(stats);
    Kit::SetText(footerText_, footer);
    // OnClickOK switches the button off, so it has to be switched on again for a new showing.
    Kit::SetUsable(okButton, true);
    if (table_) {
        // Rows from the last showing go first, or the new ones would pile up over them.
        table_->DestroyChildren();
        auto& header = table_->Add<Widget>("header");
        header.rect = Kit::Span({0, 0}, {1, 0}, {0, 0, 0, -2 * kRow});
        for (std::size_t c = 0; c < 4; ++c) {
            auto& title = Kit::Label(header, "column " + std::to_string(c), ColumnTitle(c),
                                     Kit::TopLeft(kLabelWidth + kColumn * float(c), 0, kColumn, 2 * kRow), style::kLabel, true, HAlign::Center);
            title.style.wrap = true;
            title.style.color = c == 0 ? style::kText : style::kTextSecondary;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const float y = 2 * kRow + kRow * float(i);
            auto& row = table_->Add<Image>("line " + std::to_string(i));
            row.rect = Kit::Span({0, 0}, {1, 0}, {0, y, 0, -(y + kRow - 2)});
            row.color = i % 2 == 0 ? Rgb(0x1E2E42) : Rgb(0x17263A);
            row.raycastTarget = false;
            Kit::Label(row, "label", lines[i].label, Kit::TopLeft(12, 0, kLabelWidth - 12, kRow), style::kLabel).style.color =
                style::kTextSecondary;
            for (std::size_t c = 0; c < 4; ++c)
                Kit::Label(row, "value " + std::to_string(c), lines[i].values[c], Kit::TopLeft(kLabelWidth + kColumn * float(c), 0, kColumn, kRow),
                           style::kLabel, c == 0, HAlign::Center);
        }
    }
    co_return true;
}

void StatsUI::OnClickOK() {
    if (!showing()) return;
    PlaySfx("SFX_Click");
    Kit::SetUsable(okButton, false);
    Close(true);
}

void StatsUI::OnEscapeKeyPressed(EscapeKeyEvent& event) {
    // showing() is tested before Take, so a hidden page does not use up the key press.
    if (showing() && event.Take()) OnClickOK();
}

}  // namespace Velkor
