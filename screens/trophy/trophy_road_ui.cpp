/*
 * Lays out the trophy road as a horizontal strip with a column for each reward it can draw, a
 * marker at the user's trophy count, and buttons to claim one reward or all that are ready.
 * OnBootstrapInitialized calls Build first, since the columns are added to the strip created
 * there, and then Refresh, which reads the trophy total and sets the items, marker and scroll. The
 * claim coroutines end in RefreshItems instead, so the scroll stays put. Columns are tied to the
 * road by roadIndex, which can differ from their position in items because entries that cannot be
 * drawn are skipped.
 */
#include "screens/trophy/trophy_road_ui.h"

#include "core/analytics/analytics.h"
#include "core/json/json_form.h"
#include "core/startup/bootstrap.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tween.h"
#include "profile/crates/crates_system.h"
#include "profile/trophy/trophy_system.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "screens/dialogs/escape_key.h"
#include "screens/kit/character_info.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/guide.h"
#include "screens/kit/owned_task.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "screens/result/reward_ui.h"

#include <fmt/format.h>

#include <algorithm>

namespace Velkor {

using namespace engine::ui;

namespace {

// The fallback is static because a reference is returned: callers can loop over an empty road
// without checking for TrophySystem themselves.
const std::vector<std::shared_ptr<TrophyRoadItem>>& Road() {
    static const std::vector<std::shared_ptr<TrophyRoadItem>> none;
    auto* trophies = TrophySystem::Instance();
    return trophies ? trophies->GetTrophyRoadRewards() : none;
}

// Decides which rewards get a column. A Custom reward passes only as "Question", and RewardText
// then gives it a plain question mark through its default case.
bool Shown(const ItemData& reward) {
    switch (reward.itemType) {
        case ItemType::Coin:
        case ItemType::Character:
        case ItemType::GameMode:
        case ItemType::Crates: return true;
        case ItemType::Custom: return reward.extraInfo == "Question";
        default: return false;
    }
}

// extraInfo carries the enum name of the character, mode or crate. A mode without settings falls
// back to that raw text, while a crate that cannot be parsed or has no settings gives an empty
// string.
std::string RewardText(const ItemData& reward) {
    const glm::vec4 pink = Rgb(0xFF2AAC);
    switch (reward.itemType) {
        case ItemType::Character:
            return "Unlock:\n" + Kit::Colored(CharacterInfo::DisplayName(engine::TryParseEnum<CharacterId>(reward.extraInfo).value_or(CharacterId::None)), pink);
        case ItemType::GameMode: {
            auto* modes = GameModeManager::Instance();
            auto s = modes ? modes->GetModeSetting(engine::TryParseEnum<GameMode>(reward.extraInfo).value_or(GameMode::None)) : nullptr;
            return "Unlock:\n" + Kit::Colored(s ? s->displayName : reward.extraInfo, pink);
        }
        case ItemType::Coin: return Pictures::Inline(Pictures::Currency(CurrencyType::Coin)) + " " + std::to_string(reward.count);
        case ItemType::Crates: {
            auto* crates = CratesSystem::Instance();
            auto type = engine::TryParseEnum<CrateType>(reward.extraInfo);
            auto s = crates && type ? crates->GetCrateSettings(*type) : nullptr;
            return s ? s->displayName : "";
        }
        default: return "?";
    }
}

}  // namespace

// Item i is centred at (i + 0.5) * kRoadUnit, and the marker moves linearly between two centres.
// With requirements 10, 20 and 40 and a total of 30, i = 1 matches, p is 0.5, and the marker lands
// at (0.5 + 1 + 0.5) * 470 = 940, halfway between 705 and 1175.
float TrophyRoadUI::MarkerPosition(const std::vector<int>& required, int total, float current) {
    float marker = current;
    for (std::size_t i = 0; i + 1 < required.size(); ++i)
        if (required[i] <= total && total < required[i + 1]) {
            // The test above only lets through a pair whose second requirement is larger, so the
            // divisor cannot be zero even when two neighbours need the same count.
            const float p = std::clamp(float(total - required[i]) / float(required[i + 1] - required[i]), 0.0f, 1.0f);
            marker = (p + float(i) + 0.5f) * kRoadUnit;
        }
    if (!required.empty() && total < required[0]) {
        // Before the first reward the marker has just the half unit up to that item's centre, 235,
        // and is held at 150 or more. With a first requirement of 10, a total of 4 gives 94 and is
        // raised to 150, while 8 gives 188.
        const float first = required[0] > 0 ? std::clamp(float(total) / float(required[0]), 0.0f, 1.0f) : 1.0f;
        marker = std::max(150.0f, first * kRoadUnit * 0.5f);
    }
    return marker;
}

// Takes four items as one view and aims to put the marker two units into it. With 10 items the
// span is 2820, so a marker at 1880 gives (1880 - 940) / 2820, about 0.33. Four items or fewer
// leave no span and return 0, which also avoids dividing by zero.
float TrophyRoadUI::ScrollPosition(float marker, int itemCount) {
    const float span = float(itemCount - 4) * kRoadUnit;
    return span > 0 ? std::clamp((marker - 2 * kRoadUnit) / span, 0.0f, 1.0f) : 0.0f;
}

void TrophyRoadUI::OnBootstrapInitialized() {
    Analytics::SetCurrentScreen("screen_trophy_road");
    AddBackKeyAction(gameObject(), [this] { OnClickBack(); });
    auto* layer = gameObject().GetComponent<UiLayer>();
    if (layer && layer->widget()) Build(*layer->widget());
    const auto& road = Road();
    for (int i = 0; i < static_cast<int>(road.size()); ++i) {
        // The order of these tests matters: the entry and then its reward must be known to exist
        // before Shown dereferences them.
        if (!road[static_cast<std::size_t>(i)] || !road[static_cast<std::size_t>(i)]->reward ||
            !Shown(*road[static_cast<std::size_t>(i)]->reward)) {
            engine::Log::Error("Cna't handle trophy road " + (road[static_cast<std::size_t>(i)] ? ToJsonText(*road[static_cast<std::size_t>(i)]) : std::string("null")));
            continue;
        }
        // The road index is passed on, not the position in items, so claims still reach the right
        // entry after a skipped one. The column keeps its road place too: index 2 is centred at
        // 750 whether or not index 1 was drawn.
        items.push_back(std::make_unique<TrophyRoadItemUI>(*this, i));
        if (strip_) items.back()->Build(*strip_, (float(i) + 0.5f) * kItemWidth);
    }
    // The marker goes over the road it stands on.
    if (markerWidget_) strip_->AddChild(markerWidget_->Detach());
    Refresh();
}

void TrophyRoadUI::OnDestroy() { BootstrapInitialized::OnDestroy(); }

void TrophyRoadUI::Build(Widget& root) {
    Kit::Backdrop(root);
    auto& screen = root.Add<Kit::Responsive>("trophy road", nullptr);
    screen.rect = RectTransform::Stretch();
    auto& back = Kit::SecondaryButton(screen, "back", std::string(Glyphs::kChevronLeft) + "  Back", Kit::TopLeft(32, 20, 160, 60));
    back.onClick.Subscribe([this] { OnClickBack(); });
    auto& title = Kit::Label(screen, "title", Pictures::Inline(Pictures::Trophy()) + "  Trophy Road", {}, style::kHeading, true, HAlign::Center);
    auto& total = Kit::Panel(screen, "total", {});
    total.cornerRadius = 30;
    userTrophyText = &Kit::Label(total, "count", "", RectTransform::Stretch({16, 0, 16, 0}), style::kBody, true, HAlign::Center);
    trophyScrollRect = &screen.Add<ScrollView>("road");
    trophyScrollRect->horizontal = true;
    trophyScrollRect->vertical = false;
    // Counts skipped entries as well, since columns are placed by road index and the last one
    // would otherwise fall outside the content.
    const float stripWidth = float(Road().size()) * kItemWidth;
    auto& strip = trophyScrollRect->content();
    strip.rect = {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {stripWidth, 0}};
    strip_ = &strip;
    auto& line = strip.Add<Image>("line");
    line.rect = {{0, 0}, {0, 0}, {0, 0.5f}, {0, 96}, {stripWidth, 10}};
    line.color = style::kTrack;
    line.raycastTarget = false;
    // Covers the stretch from the strip's left edge to the first item's centre, half an item wide.
    // The item bars take over from there, each starting at its own column's centre.
    firstProgress = &Kit::Bar(strip, "first progress", {{0, 0}, {0, 0}, {0, 0.5f}, {0, 96}, {kItemWidth * 0.5f, 10}}, Rgb(0xF2994A));
    markerWidget_ = &strip.Add<Widget>("marker");
    userTrophyTransform = markerWidget_;
    auto& pin = markerWidget_->Add<Image>("pin");
    pin.rect = RectTransform::At({0.5f, 0.5f}, {0, 0}, {108, 44});
    pin.color = Rgb(0xF2994A);
    pin.cornerRadius = 22;
    pin.borderWidth = 2;
    pin.borderColor = style::kText;
    pin.raycastTarget = false;
    Kit::Label(pin, "you", std::string(Glyphs::kUser) + " You", RectTransform::Stretch(), style::kLabel, true, HAlign::Center);
    claimAllButton = &Kit::PrimaryButton(screen, "claim all", "", {});
    claimAllButton->onClick.Subscribe([this] { StartOwned(&gameObject(), [this] { return OnClickClaimAll(); }); });
    auto& hint = Kit::Label(screen, "hint", Pictures::Inline(Pictures::Trophy()) + "  Win matches to earn trophies; every reward on the road is yours to claim once.",
                            {}, style::kLabel, false, HAlign::Center);
    hint.style.color = style::kTextSecondary;
    hint.style.wrap = true;
    // Gives a place to the scroll view and to the widgets created above with an empty rect. A new
    // widget on this screen needs a rect in both layouts here, or a fixed one where it is created.
    screen.SetArrange([title = &title, total = &total, hint = &hint, this](bool portrait) {
        title->rect = portrait ? Kit::Span({0, 0}, {1, 0}, {32, 96, 32, -150}) : Kit::Span({0, 0}, {1, 0}, {220, 20, 220, -80});
        total->rect = portrait ? RectTransform{{1, 0}, {1, 0}, {1, 0}, {-32, 20}, {180, 60}} : RectTransform{{1, 0}, {1, 0}, {1, 0}, {-32, 20}, {180, 60}};
        trophyScrollRect->rect = portrait ? Kit::Span({0, 0}, {1, 0}, {0, 330, 0, -830}) : Kit::Span({0, 0}, {1, 0}, {0, 110, 0, -600});
        claimAllButton->rect = portrait ? RectTransform{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 176}, {320, 60}}
                                        : Kit::TopLeft(208, 20, 220, 60);  // beside Back, clear of the title
        hint->rect = portrait ? Kit::Span({0, 0}, {1, 0}, {48, 880, 48, -1000}) : Kit::Span({0, 1}, {1, 1}, {48, -60, 48, 16});
    });
}

void TrophyRoadUI::RefreshItems() {
    for (auto& item : items) item->Refresh();
    // Counted after the items refresh, because that is where SyncTrophyRoadClaim is called, and
    // the count should follow it just as each item's own CanClaim check does.
    const std::size_t claimable = Claimable().size();
    // A lone claimable reward already has its own button, so the joint one appears from two
    // upwards.
    claimAllShown = claimable >= 2;
    Kit::SetShown(claimAllButton, claimAllShown);
    Kit::SetUsable(claimAllButton, claimAllShown);
    if (claimAllButton) claimAllButton->label().SetText(fmt::format("CLAIM ALL ({0})", claimable));
}

std::vector<int> TrophyRoadUI::Claimable() const {
    std::vector<int> out;
    for (const auto& item : items)
        if (item->CanClaim()) out.push_back(item->roadIndex);
    return out;
}

engine::Task<void> TrophyRoadUI::OnClickClaimAll() {
    if (!claimAllShown) co_return;
    // Cleared before the first co_await, so a second click during the claims returns at the check
    // above. RefreshItems sets it afresh, whether called at the end of this method or after a
    // single item's claim.
    claimAllShown = false;
    Kit::SetUsable(claimAllButton, false);
    auto* trophies = TrophySystem::Instance();
    ItemList all;
    // Claimable returns its own list of road indices, so the loop works through a snapshot and is
    // not disturbed by items changing state while a claim is awaited.
    for (int index : Claimable()) {
        if (!trophies) break;
        // Claims run one after another, and one that yields nothing is passed over without
        // stopping the rest.
        if (auto got = co_await trophies->ClaimTrophyRoad(index))
            for (const auto& item : got->items) all.items.push_back(item);
    }
    if (!all.items.empty()) {
        if (auto* rewards = RewardUI::Instance()) (void)rewards->Show(all);
        PlaySfx("Common_CrateOpen_01");
    }
    // Runs even when nothing was gained, because the button was disabled above and has to be
    // offered again if rewards are still claimable.
    RefreshItems();
}

void TrophyRoadUI::Refresh() {
    auto* users = UserManager::Instance();
    if (!users) return;
    totalTrophies = users->TotalTrophyCount();
    RefreshItems();
    std::vector<int> required;
    // A null entry counts as 0 instead of being left out, which keeps positions in this list equal
    // to road indices for MarkerPosition.
    for (const auto& r : Road()) required.push_back(r ? r->requiredTrophyCount : 0);
    markerX = MarkerPosition(required, totalTrophies, markerX);
    Kit::SetText(userTrophyText, Pictures::Inline(Pictures::Trophy()) + " " + std::to_string(totalTrophies));
    // An empty road or a first requirement of 0 shows a full bar, and the same test keeps the
    // division from having a zero divisor.
    Kit::SetBar(firstProgress, required.empty() || required[0] <= 0 ? 1.0f : float(totalTrophies) / float(required[0]));
    // Converts road units to strip pixels: a marker at 940 becomes 940 * 300 / 470 = 600, midway
    // between the column centres at 450 and 750.
    if (markerWidget_) markerWidget_->rect = {{0, 0}, {0, 0}, {0.5f, 0.5f}, {markerX * kItemWidth / kRoadUnit, 101}, {120, 48}};
    scrollTarget = ScrollPosition(markerX, static_cast<int>(Road().size()));
    if (trophyScrollRect) {
        // Rewinds to the left end so that the tween below can glide from there to the marker.
        trophyScrollRect->SetNormalizedPosition({0, 0});
        if (auto* ui = trophyScrollRect->ui()) {
            auto* view = trophyScrollRect;
            // A tween left from an earlier Refresh has to go first, or two of them would set the
            // position of the same view.
            ui->tweens().Kill(view);
            ui->tweens().Float(
                view, 0.0f, scrollTarget, 1.0f, [view](float x) { view->SetNormalizedPosition({x, 0}); }, UiTween());
        }
    }
}

void TrophyRoadUI::OnClickBack() {
    PlaySfx("SFX_Click");
    if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("NewMainMenu", "");
}

// Searches by road index because skipped entries make it differ from the position in items.
// Returns null for an index without a column; the screen keeps ownership of the result.
TrophyRoadItemUI* TrophyRoadUI::Item(int index) {
    for (auto& item : items)
        if (item->roadIndex == index) return item.get();
    return nullptr;
}

// Needs a roadIndex inside the road and an entry with a reward, as both are dereferenced
// unchecked; the screen tests this before it creates the item. x is the column's centre on the
// strip.
void TrophyRoadItemUI::Build(Widget& strip, float x) {
    const auto& road = Road();
    roadItem = road[static_cast<std::size_t>(roadIndex)];
    auto& column = strip.Add<Widget>("road item " + std::to_string(roadIndex));
    column.rect = {{0, 0}, {0, 1}, {0.5f, 0}, {x, 0}, {TrophyRoadUI::kItemWidth, 0}};
    root = &column;
    Kit::Label(column, "required", Pictures::Inline(Pictures::Trophy()) + " " + std::to_string(roadItem->requiredTrophyCount),
               Kit::Span({0, 0}, {1, 0}, {0, 20, 0, -64}), style::kBody, true, HAlign::Center);
    // Starts at this column's centre and is one item wide, so it reaches over the next column to
    // that item's centre.
    trophyProgress = &Kit::Bar(column, "progress", {{0.5f, 0}, {0.5f, 0}, {0, 0.5f}, {0, 96}, {TrophyRoadUI::kItemWidth, 10}}, Rgb(0xF2994A));
    auto& dot = column.Add<Image>("dot");
    dot.rect = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 101}, {26, 26}};
    dot.cornerRadius = 13;
    dot.color = style::kText;
    dot.raycastTarget = false;
    auto& card = Kit::Panel(column, "reward", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 140}, {-28, 250}});
    const ItemData& reward = *roadItem->reward;
    if (reward.itemType == ItemType::Character) {
        const auto id = engine::TryParseEnum<CharacterId>(reward.extraInfo).value_or(CharacterId::None);
        Pictures::Portrait(card, "picture", id, CharacterInfo::RarityColor(id), {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 18}, {128, 128}});
    } else {
        Pictures::Item(card, "picture", reward, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 18}, {128, 128}});
    }
    auto& text = Kit::Label(card, "reward text", RewardText(reward), Kit::Span({0, 0}, {1, 1}, {10, 156, 10, 10}), style::kBody, true,
                            HAlign::Center);
    text.style.wrap = true;
    text.style.vAlign = VAlign::Top;
    claimButton = &Kit::PrimaryButton(column, "claim", "CLAIM", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 408}, {220, 60}});
    // The captured this stays valid while the items vector grows, because the screen holds its
    // items through unique_ptr. The task is started on the screen's game object, as the item is
    // not a component.
    claimButton->onClick.Subscribe([this] { StartOwned(&screen->gameObject(), [this] { return OnClickClaim(); }); });
    auto& claimed = Kit::Label(column, "claimed", Pictures::Inline({Glyphs::kCheck, style::kPositive}) + " Claimed",
                               {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 408}, {220, 60}}, style::kBody, true, HAlign::Center);
    claimedObject = &claimed;
    guideBadge = &Kit::GuideBadge(card);
}

bool TrophyRoadItemUI::CanClaim() const {
    auto* trophies = TrophySystem::Instance();
    return trophies && trophies->CanClaimTrophyRoad(roadIndex);
}

void TrophyRoadItemUI::Refresh() {
    auto* trophies = TrophySystem::Instance();
    auto* users = UserManager::Instance();
    const auto& road = Road();
    // The road is read again on each refresh, so a column whose index no longer exists is hidden
    // before anything indexes the list with it.
    shown = roadIndex >= 0 && roadIndex < static_cast<int>(road.size());
    Kit::SetShown(root, shown);
    if (!shown || !trophies || !users) return;
    roadItem = road[static_cast<std::size_t>(roadIndex)];
    trophies->SyncTrophyRoadClaim(roadIndex);
    // No value means there is no progress to draw, and the bar is hidden instead of shown empty.
    const auto next = trophies->GetTrophyRoadProgress(roadIndex);
    hasProgress = next.has_value();
    progress = next.value_or(0.0f);
    Kit::SetShown(trophyProgress, hasProgress);
    Kit::SetBar(trophyProgress, progress);
    claimedShown = users->IsClaimedTrophyRoad(roadIndex);
    claimShown = CanClaim();
    Kit::SetShown(claimedObject, claimedShown);
    Kit::SetShown(claimButton, claimShown);
    Kit::SetUsable(claimButton, claimShown);
    guideBadgeShown = false;
    Kit::SetShown(guideBadge, false);
    const auto step = users->GetGuideStep();
    // Each of these two guide steps points at one fixed column: index 0 for the new character,
    // index 1 for the new mode. The badge was hidden just above, so it goes away once the step has
    // moved on.
    if ((step == UserGuideStep::PathOfHonorForNewCharacter && roadIndex == 0) || (step == UserGuideStep::PathOfHonorForNewMode && roadIndex == 1))
        guideBadgeShown = RefreshGuideBadge(step, claimedShown, guideBadge);
}

engine::Task<void> TrophyRoadItemUI::OnClickClaim() {
    if (!CanClaim()) co_return;
    Kit::SetUsable(claimButton, false);
    claimShown = false;
    // Not null here: CanClaim has just returned true, which requires the instance, and nothing was
    // awaited in between.
    auto* trophies = TrophySystem::Instance();
    auto items = co_await trophies->ClaimTrophyRoad(roadIndex);
    if (items) {
        if (auto* rewards = RewardUI::Instance()) (void)rewards->Show(*items);
        PlaySfx("Common_CrateOpen_01");
    }
    // Refreshes the whole screen, not just this item, because the claim-all count depends on it
    // too. After a failed claim this also brings the button back.
    screen->RefreshItems();
}

}  // namespace Velkor
