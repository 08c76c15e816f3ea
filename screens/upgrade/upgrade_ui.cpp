/*
 * Runs the pilot screen: a scrolling list, a ship stage, and summary and stats panels that follow
 * one selected item. OnBootstrapInitialized builds the widgets, fills the list in ListOrder and
 * makes the first selection. List clicks and the previous and next buttons then all go through
 * SetSelectedItem, which passes the id on to both panels. Upgrades and unlocks come back as
 * events, and their handlers refresh the list marks and the panels from the profile.
 */
#include "screens/upgrade/upgrade_ui.h"

#include "core/analytics/analytics.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tween.h"
#include "profile/characters/character_manager.h"
#include "profile/user/user_manager.h"
#include "screens/dialogs/escape_key.h"
#include "screens/kit/character_info.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "screens/menu/character_stage.h"
#include "screens/menu/drag_preview.h"

#include <algorithm>

namespace Velkor {

using namespace engine::ui;

// ---- list item ----

void CharacterListItem::Build(Widget& list) {
    // The badges and overlays are made once here, whatever the pilot's state; Refresh then shows
    // the ones that apply. The item must outlive its button, whose handler captures this.
    button = &list.Add<Button>("pilot " + engine::EnumToString(characterId), "");
    button->AsSecondary();
    button->rect.sizeDelta = {112, 112};
    button->onClick.Subscribe([this] { OnClickThis(); });
    Pictures::Portrait(*button, "portrait", characterId, CharacterInfo::RarityColor(characterId), RectTransform::Stretch({8, 8, 8, 8}));
    auto& lockDim = button->Add<Image>("locked");
    lockDim.rect = RectTransform::Stretch({8, 8, 8, 8});
    lockDim.color = Rgb(0x0A1018, 0.6f);
    lockDim.cornerRadius = 1000;
    // The dim layer covers the portrait, so it must let clicks through to the button beneath; the
    // selection ring does the same.
    lockDim.raycastTarget = false;
    Kit::Label(lockDim, "lock", Glyphs::kLock, RectTransform::Stretch(), 30, false, HAlign::Center).style.color = style::kTextSecondary;
    lockedImage = &lockDim;
    // The two badges take different corners, unlockable at the top right and upgradable at the
    // bottom right, so neither can hide the other.
    unlockableImage = &Pictures::GlyphBadge(*button, "unlockable", {Glyphs::kUnlock, Rgb(0x14202E)}, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {36, 36}},
                                            style::kWarning);
    upgradeAvailableImage = &Pictures::GlyphBadge(*button, "upgradable", {Glyphs::kArrowUp, Rgb(0x14202E)},
                                                  {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {36, 36}}, style::kPositive);
    auto& ring = button->Add<Image>("selected");
    // Negative insets push the ring 4 units past the button on each side, and its clear fill
    // leaves the portrait visible.
    ring.rect = RectTransform::Stretch({-4, -4, -4, -4});
    ring.color = {0, 0, 0, 0};
    ring.borderWidth = 4;
    ring.borderColor = style::kWarning;
    ring.cornerRadius = 16;
    ring.raycastTarget = false;
    selectedImage = &ring;
}

// Takes the three profile marks afresh but leaves selected alone, as that belongs to the screen.
// Without a UserManager the pilot shows as locked, with neither badge.
void CharacterListItem::Refresh() {
    auto* users = UserManager::Instance();
    locked = !users || !users->HasCharacter(characterId);
    unlockable = users && users->IsUnlockableCharacter(characterId);
    upgradeAvailable = users && users->CanUpgradeCharacter(characterId);
    Kit::SetShown(lockedImage, locked);
    Kit::SetShown(unlockableImage, unlockable);
    Kit::SetShown(upgradeAvailableImage, upgradeAvailable);
    Kit::SetShown(selectedImage, selected);
}

// Changes this item's flag and ring only; UpgradeUI::SetSelectedItem calls it on the old and the
// new item to keep a single ring lit.
void CharacterListItem::SetSelected(bool on) {
    selected = on;
    Kit::SetShown(selectedImage, on);
}

void CharacterListItem::OnClickThis() {
    PlaySfx("SFX_Click");
    upgradeUI->SetSelectedItem(this);
}

// ---- screen ----

std::vector<CharacterId> UpgradeUI::ListOrder() {
    auto* characters = CharacterManager::Instance();
    auto* users = UserManager::Instance();
    if (!characters) return {};
    // Sorted as a copy, so the manager's own order stays as it is.
    std::vector<CharacterId> ids = characters->CharacterIds;
    auto rarity = [&](CharacterId id) {
        auto s = characters->GetCharacterSettings(id);
        // A character without settings sorts as rarity 0.
        return s ? static_cast<int>(s->rarity) : 0;
    };
    // Rarity rises within each group: an owned 2, an unowned 0 and an owned 1 come out as owned 1,
    // owned 2, unowned 0.
    std::stable_sort(ids.begin(), ids.end(), [&](CharacterId a, CharacterId b) {
        const bool ownA = users && users->HasCharacter(a), ownB = users && users->HasCharacter(b);
        if (ownA != ownB) return ownA;
        return rarity(a) < rarity(b);
    });
    return ids;
}

CharacterId UpgradeUI::Preselected(const std::string& extraInfo) {
    // Text that is no character name, or that names None, falls through to the profile's selected
    // pilot.
    if (auto id = engine::TryParseEnum<CharacterId>(extraInfo); id && *id != CharacterId::None) return *id;
    auto* users = UserManager::Instance();
    return users ? users->SelectedCharacterId() : CharacterId::None;
}

// The order matters: the stage is handed on before the first selection uses it, Build makes
// listContent_ before the items are put into it, and the items exist before one is selected.
void UpgradeUI::OnBootstrapInitialized() {
    Analytics::SetCurrentScreen("screen_upgrade");
    AddBackKeyAction(gameObject(), [this] { OnClickBack(); });
    characterSummary.stage = stage;
    characterStats.owner = &gameObject();
    auto* layer = gameObject().GetComponent<UiLayer>();
    if (layer && layer->widget()) Build(*layer->widget());
    auto* bootstrap = Bootstrap::Instance();
    const CharacterId preselect = Preselected(bootstrap ? bootstrap->LoadSceneExtraInfo() : "");
    CharacterListItem* chosen = nullptr;
    for (CharacterId id : ListOrder()) {
        // Each item is held by pointer, so its address stays good for the button handlers and the
        // selection while the vector grows.
        characterList.push_back(std::make_unique<CharacterListItem>(id, *this));
        auto* item = characterList.back().get();
        if (listContent_) item->Build(*listContent_);
        item->Refresh();
        if (id == preselect) chosen = item;
    }
    // An upgrade can change which pilots are upgradable, so the whole list is refreshed and not
    // just this item.
    characterStats.OnUpgraded.Subscribe([this] {
        RefreshList();
        if (stage) stage->Replay();
    });
    // An unlocked pilot loses its padlock in the list and gets its upgrade panel at once.
    characterSummary.OnUnlocked.Subscribe([this] {
        RefreshList();
        characterStats.Refresh();
    });
    // A preselected pilot that is not in the list gives way to the first one. With an empty list
    // this passes null, which equals the starting selection and does nothing.
    SetSelectedItem(chosen ? chosen : (characterList.empty() ? nullptr : characterList.front().get()));
}

// Creates the widgets and wires the buttons; the places of the panels, arrows, title and list come
// from the arrange callback at the end, which runs with the screen's size.
void UpgradeUI::Build(Widget& root) {
    auto& drag = root.Add<CharacterDragPreview>("stage drag", stage);
    auto& screen = root.Add<Kit::Responsive>("character screen", nullptr);
    screen.rect = RectTransform::Stretch();
    auto& back = Kit::SecondaryButton(screen, "back", std::string(Glyphs::kChevronLeft) + "  Back", Kit::TopLeft(32, 20, 160, 60));
    back.onClick.Subscribe([this] { OnClickBack(); });
    auto& title = Kit::Label(screen, "title", std::string(Glyphs::kUsers) + "  Pilots", {}, style::kHeading, true, HAlign::Center);
    auto& summary = Kit::Panel(screen, "summary panel", {});
    characterSummary.Build(summary);
    auto& stats = Kit::Panel(screen, "stats panel", {});
    characterStats.Build(stats);
    auto& prev = Kit::SecondaryButton(screen, "previous", Glyphs::kChevronLeft, {});
    prev.label().fontSize = 32;
    prev.onClick.Subscribe([this] { OnClickPrevCharacter(); });
    auto& next = Kit::SecondaryButton(screen, "next", Glyphs::kChevronRight, {});
    next.label().fontSize = 32;
    next.onClick.Subscribe([this] { OnClickNextCharacter(); });
    characterListScrollRect = &screen.Add<ScrollView>("pilot list");
    characterListScrollRect->horizontal = true;
    characterListScrollRect->vertical = false;
    auto& row = characterListScrollRect->MakeContent<LayoutGroup>("pilots", LayoutGroup::Axis::Horizontal);
    row.spacing = 14;
    row.padding = {16, 8, 16, 8};
    row.fillAcross = false;
    row.alignment = {0, 0.5f};
    row.rect = {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}};
    listContent_ = &row;
    // The panels shrink to the room the height (portrait) or the width (landscape) leaves them; the
    // ship's stage gives up its room first.
    screen.SetArrangeToSize([this, title = &title, drag = &drag, prev = &prev, next = &next, summary = &summary, stats = &stats](glm::vec2 size) {
        const float m = style::kMargin;
        // A square screen counts as landscape.
        if (size.y > size.x) {
            // 720 wide, from 926 high (a window of 7:9).
            const float spare = std::max(size.y - 926.0f, 0.0f);
            // Spare height goes to the stage first, up to 210, then 50 to the summary and 60 to
            // the stats. At 1176 high the spare is 250, giving 340, 280 and 280; with the gaps and
            // the 140 list that fills the height exactly. Beyond 1246 the rest stays empty below
            // the list. This local hides the member of the same name, hence this->stage further
            // down.
            const float stage = 130.0f + std::min(spare, 210.0f);
            const float summaryHeight = 240.0f + std::clamp(spare - 210.0f, 0.0f, 50.0f);
            const float statsHeight = 280.0f + std::clamp(spare - 260.0f, 0.0f, 60.0f);
            const float summaryY = 96.0f + stage + 8.0f;
            const float statsY = summaryY + summaryHeight + 16.0f;
            title->rect = Kit::Span({0, 0}, {1, 0}, {200, 20, 200, -80});
            drag->rect = Kit::TopLeft(0, 96, 720, stage);
            // Both arrows are 96 high, so taking off 48 centres them on the stage strip; each
            // keeps 24 from its side of the 720 width.
            prev->rect = Kit::TopLeft(24, 96.0f + stage * 0.5f - 48.0f, 64, 96);
            next->rect = Kit::TopLeft(632, 96.0f + stage * 0.5f - 48.0f, 64, 96);
            summary->rect = Kit::TopLeft(24, summaryY, 672, summaryHeight);
            stats->rect = Kit::TopLeft(24, statsY, 672, statsHeight);
            characterListScrollRect->rect = Kit::TopLeft(0, statsY + statsHeight + 16.0f, 720, 140);
            // The middle of the stage strip as a share of the height: at 926 it is (96 + 65) /
            // 926, about 0.17.
            if (this->stage) this->stage->viewportTarget = {0.5f, (96.0f + stage * 0.5f) / size.y};
        } else {
            // 720 high and of any width: the panels keep to the sides of the ship's column.
            const auto [middle, panel] = Kit::LandscapeShipColumns(size.x, m);
            const auto centred = Kit::TopCentre;
            title->rect = Kit::Span({0, 0}, {1, 0}, {220, 20, 220, -80});
            drag->rect = centred(96, middle, 460);
            // Each arrow's centre lies 30 inside the edge of the middle column: a column 500 wide
            // puts them 220 left and right of the screen's centre.
            prev->rect = RectTransform{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-(middle * 0.5f - 30.0f), 250}, {56, 96}};
            next->rect = RectTransform{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {middle * 0.5f - 30.0f, 250}, {56, 96}};
            summary->rect = Kit::TopLeft(m, 100, panel, 470);
            stats->rect = RectTransform{{1, 0}, {1, 0}, {1, 0}, {-m, 100}, {panel, 470}};
            characterListScrollRect->rect = Kit::Span({0, 1}, {1, 1}, {m, -140, m, 8});
            if (this->stage) this->stage->viewportTarget = {0.5f, 0.42f};
        }
    });
}

// Gives -1 when nothing is selected, which the previous and next handlers rely on to do nothing.
int UpgradeUI::SelectedIndex() const {
    for (std::size_t i = 0; i < characterList.size(); ++i)
        if (characterList[i].get() == selectedCharacterItem) return static_cast<int>(i);
    return -1;
}

// The one place where the selection changes. Choosing the current item again returns at once, so
// the panels are not filled again and the stage is not asked for the same ship. Null clears the
// ring and leaves the panels as they were.
void UpgradeUI::SetSelectedItem(CharacterListItem* item) {
    if (item == selectedCharacterItem) return;
    if (selectedCharacterItem) selectedCharacterItem->SetSelected(false);
    selectedCharacterItem = item;
    if (!item) return;
    item->SetSelected(true);
    characterSummary.SetCharacterId(item->characterId);
    characterStats.SetCharacterId(item->characterId);
    const int p = SelectedIndex();
    // The first item scrolls the list to its start and the fifth or any later one to its end;
    // those between, indexes 1 to 3, leave it where it is.
    scrollTarget = p == 0 ? 0.0f : p >= 4 ? 1.0f
                                          : -1.0f;
    if (scrollTarget >= 0.0f && characterListScrollRect && characterListScrollRect->ui()) {
        auto* view = characterListScrollRect;
        auto& tweens = view->ui()->tweens();
        // A scroll still running from an earlier choice is stopped first, or two tweens would move
        // the list at once.
        tweens.Kill(view);
        tweens.Float(
            view, view->normalizedPosition().x, scrollTarget, kScrollSeconds, [view](float x) { view->SetNormalizedPosition({x, 0}); },
            UiTween());
    }
    // Focus follows the selection, also when it came from an arrow button; passing focusVisible
    // back keeps the highlight as it was.
    if (item->button && item->button->ui()) item->button->ui()->SetFocus(item->button, item->button->ui()->focusVisible());
}

void UpgradeUI::OnClickPrevCharacter() {
    const int p = SelectedIndex();
    if (p > 0) SetSelectedItem(characterList[static_cast<std::size_t>(p - 1)].get());
}

void UpgradeUI::OnClickNextCharacter() {
    const int p = SelectedIndex();
    // The list does not wrap: with 6 pilots, index 5 is the last and goes no further.
    if (p >= 0 && p + 1 < static_cast<int>(characterList.size())) SetSelectedItem(characterList[static_cast<std::size_t>(p + 1)].get());
}

void UpgradeUI::OnClickBack() {
    PlaySfx("SFX_Click");
    if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("NewMainMenu", "");
}

// Leaves the stats panel out, so the unlock handler refreshes that itself. RefreshPanel does not
// raise OnUnlocked, so calling this from that handler can't loop.
void UpgradeUI::RefreshList() {
    for (auto& item : characterList) item->Refresh();
    characterSummary.RefreshPanel();
}

}  // namespace Velkor
