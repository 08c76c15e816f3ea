/*
 * Runs the reward dialog as a sequence: pages for characters and modes, then an optional crate,
 * then tiles. OnShow sorts the items into rewardPages and rewardItems and calls ShowNextPage,
 * which picks the next step from what is left in them and closes the dialog when both are empty.
 * The Build methods empty content_ before filling it, so widget pointers kept from the last step
 * go with it. Button clicks are parked in deferred_ for the next Update, which also drives the
 * crate's shake and the tile timer.
 */
#include "screens/result/reward_ui.h"

#include "core/analytics/analytics.h"
#include "core/startup/bootstrap.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_root.h"
#include "profile/crates/crates_system.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "screens/kit/character_info.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Velkor {

using namespace engine::ui;

namespace {

// extraInfo holds an enum name, and itemType decides which enum. Text that doesn't parse gives an
// empty optional, which the callers here turn into None.
std::optional<CharacterId> CharacterOf(const ItemData& item) { return engine::TryParseEnum<CharacterId>(item.extraInfo); }
std::optional<GameMode> ModeOf(const ItemData& item) { return engine::TryParseEnum<GameMode>(item.extraInfo); }

std::string ItemName(const ItemData& item) {
    switch (item.itemType) {
        case ItemType::Crates: {
            auto* crates = CratesSystem::Instance();
            auto type = engine::TryParseEnum<CrateType>(item.extraInfo);
            // type is tested before *type is read, so an extraInfo that names no crate falls
            // through to the raw text below.
            auto s = crates && type ? crates->GetCrateSettings(*type) : nullptr;
            return s ? s->displayName : item.extraInfo;
        }
        case ItemType::Coin: return "Coins";
        case ItemType::Character: return CharacterInfo::DisplayName(CharacterOf(item).value_or(CharacterId::None));
        case ItemType::CharacterCard: return CharacterInfo::DisplayName(CharacterOf(item).value_or(CharacterId::None)) + " Card";
        case ItemType::GameMode: {
            auto* modes = GameModeManager::Instance();
            auto s = modes ? modes->GetModeSetting(ModeOf(item).value_or(GameMode::None)) : nullptr;
            return s ? s->displayName : item.extraInfo;
        }
        default: return "";
    }
}

// Decides both the page button's wording and whether OnClickPageOK loads a scene, so the two
// agree. Without a UserManager nothing counts as unlockable.
bool Unlockable(const ItemData& item) {
    auto* users = UserManager::Instance();
    if (!users) return false;
    if (item.itemType == ItemType::Character) return users->IsUnlockableCharacter(CharacterOf(item).value_or(CharacterId::None));
    if (item.itemType == ItemType::GameMode) return users->IsUnlockableGameMode(ModeOf(item).value_or(GameMode::None));
    return false;
}

}  // namespace

void RewardUI::OnAwake() {
    content_ = frame.BuildFrame(layerWidget_, {660, 640});
}

engine::Task<bool> RewardUI::OnShow(ItemList list) {
    Analytics::SetCurrentScreen("screen_reward_result");
    rewardPages.clear();
    rewardItems.clear();
    tilesShown = false;
    crateOpening = false;
    // Taking the value out of nextCrate_ ties the crate to this one showing: a later plain Show
    // finds it empty.
    openingCrate = std::exchange(nextCrate_, std::nullopt);
    showRewardItemIndex = 0;
    // One item without a page brings out tiles for the whole list, page items included. A
    // character and some coins give one page and then two tiles; a character alone gives its page
    // and no tiles.
    bool someWithoutPage = false;
    for (const auto& item : list.items) {
        if (!item) continue;
        if (HasPage(item->itemType))
            rewardPages.push_back(*item);
        else
            someWithoutPage = true;
    }
    if (someWithoutPage)
        for (const auto& item : list.items) {
            if (!item) continue;
            // Custom items set someWithoutPage but get no tile, so a list of nothing else leaves
            // both vectors empty and ShowNextPage closes the dialog.
            if (item->itemType == ItemType::Custom) {
                engine::Log::Error("[RewardUI:OnShow] can't handle item. {0}", engine::EnumToString(item->itemType));
                continue;
            }
            rewardItems.push_back(*item);
        }
    ShowNextPage();
    // ShowNextPage may already have closed the dialog, so the result is not simply true.
    co_return showing();
}

void RewardUI::ShowNextPage() {
    if (!rewardPages.empty()) {
        const ItemData& page = rewardPages.front();
        // Both figures are empty on a mode page or for a character without settings. A
        // ballAccFactor of 0.125 becomes "12.5".
        const auto s = page.itemType == ItemType::Character ? CharacterInfo::Settings(CharacterOf(page).value_or(CharacterId::None)) : nullptr;
        pageSpeed = s ? fmt::format("{0:.1f}", s->speed) : "";
        pagePower = s ? fmt::format("{0:.1f}", s->ballAccFactor * 100.0f) : "";
        BuildPage(page);
        pageSound = page.itemType == ItemType::GameMode ? "Common_rewardNewMode" : "Common_rewardNewShip";
        PlaySfx(pageSound.c_str());
        return;
    }
    if (rewardItems.empty()) {
        Close(true);
        return;
    }
    wideRow = rewardItems.size() >= 4;
    showRewardItemIndex = 0;
    tileTimer_ = 0.0f;
    // The crate waits until the pages are done. Emptying openingCrate makes it play once, and the
    // return below leaves the tiles to OpenCrate.
    if (auto crate = std::exchange(openingCrate, std::nullopt)) {
        crateOpening = true;
        crateTimer_ = kCrateShakeSeconds;
        BuildCrate(*crate);
        return;
    }
    tilesShown = true;
    BuildTiles();
    ShowNextRewardItem();
}

engine::Task<bool> RewardUI::ShowCrate(CrateType type, ItemList items) {
    // Set before Show, because OnShow takes it from here.
    nextCrate_ = type;
    co_return co_await Show(std::move(items));
}

void RewardUI::BuildCrate(CrateType type) {
    crateWidget_ = nullptr;
    if (!content_) return;
    content_->DestroyChildren();
    tileWidgets_.clear();
    auto* crates = CratesSystem::Instance();
    auto settings = crates ? crates->GetCrateSettings(type) : nullptr;
    Kit::Label(*content_, "title", settings ? settings->displayName : "Crate", Kit::Span({0, 0}, {1, 0}, {24, 20, 24, -64}), style::kHeading,
               true, HAlign::Center)
        .style.color = style::kWarning;
    auto& holder = content_->Add<Widget>("opening crate");
    holder.rect = RectTransform::At({0.5f, 0.5f}, {0, 10}, {220, 220});
    Pictures::Item(holder, "picture", ItemData{ItemType::Crates, 1, engine::EnumToString(type)}, RectTransform::Stretch());
    crateWidget_ = &holder;
    // An impatient tap opens it at once.
    auto& open = Kit::PrimaryButton(*content_, "ok", "OPEN", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -28}, {300, 64}});
    open.onClick.Subscribe([this] {
        // Opening rebuilds content_ and this button with it, so it waits for Update. crateOpening
        // is tested again then, because the dialog can close in between.
        deferred_ = [this] {
            if (crateOpening) OpenCrate();
        };
    });
    frame.FocusFirst(&open);
}

void RewardUI::OpenCrate() {
    crateOpening = false;
    PlaySfx("Common_CrateOpen_01");
    if (crateWidget_) crateWidget_->Punch(0.6f, 0.3f);
    // BuildTiles destroys the crate's widget, so the pointer is dropped before it runs.
    crateWidget_ = nullptr;
    tilesShown = true;
    BuildTiles();
    ShowNextRewardItem();
}

// Reveals the tile at showRewardItemIndex and moves the index on. The first call comes straight
// after BuildTiles and the rest from Update, so three tiles appear at about 0, 0.5 and 1 second.
void RewardUI::ShowNextRewardItem() {
    if (showRewardItemIndex >= static_cast<int>(rewardItems.size())) return;
    if (showRewardItemIndex < static_cast<int>(tileWidgets_.size())) {
        auto* tile = tileWidgets_[static_cast<std::size_t>(showRewardItemIndex)];
        tile->active = true;
        tile->Punch(0.3f);
    }
    ++showRewardItemIndex;
    tileTimer_ = kTileInterval;
}

void RewardUI::Update() {
    // deferred_ is emptied before the call, so the action runs once, from a local copy that
    // outlives whatever it rebuilds or closes.
    if (auto act = std::exchange(deferred_, nullptr)) act();
    if (crateOpening) {
        crateTimer_ -= engine::time().unscaledDeltaTime;
        // A rattle that grows until the lid gives.
        if (crateWidget_) {
            // t goes from 0 to 1 over the 0.9 seconds and widens the swing up to 14 units. With
            // 0.45 seconds left t is 0.5 and the offset 7 x sin(20), about 6.4. The max keeps t
            // from passing 1 when the timer drops below zero.
            const float t = 1.0f - std::max(0.0f, crateTimer_) / kCrateShakeSeconds;
            crateWidget_->rect.anchoredPosition.x = 14.0f * t * std::sin(t * 40.0f);
        }
        if (crateTimer_ <= 0.0f) OpenCrate();
        return;
    }
    if (!tilesShown || showRewardItemIndex >= static_cast<int>(rewardItems.size())) return;
    tileTimer_ -= engine::time().unscaledDeltaTime;
    // The call sets the timer back to kTileInterval, so a long frame still brings out one tile and
    // no more.
    if (tileTimer_ <= 0.0f) ShowNextRewardItem();
}

void RewardUI::OnClickPageOK() {
    if (rewardPages.empty()) return;
    PlaySfx("SFX_Click");
    // A copy, not a reference: the erase below removes the element, and page is still read
    // afterwards.
    const ItemData page = rewardPages.front();
    rewardPages.erase(rewardPages.begin());
    if (Unlockable(page)) {
        // A character's scene gets its extraInfo as argument; a mode goes to the main menu.
        // ShowNextPage runs either way, so remaining pages and tiles still follow.
        if (auto* bootstrap = Bootstrap::Instance()) {
            if (page.itemType == ItemType::Character)
                bootstrap->LoadScene("New_Upgrade", page.extraInfo);
            else
                bootstrap->LoadScene("NewMainMenu");
        }
    }
    ShowNextPage();
}

void RewardUI::OnClickOK() {
    if (!showing()) return;
    PlaySfx("SFX_Click");
    Close(true);
}

// Back does what the OK on screen would do. While a crate is opening the pages are already used
// up, so back closes the dialog.
void RewardUI::OnEscapeKeyPressed(EscapeKeyEvent& event) {
    if (!event.Take()) return;
    if (!rewardPages.empty())
        OnClickPageOK();
    else
        OnClickOK();
}

// Resets the sequence whichever step it ended on, so Update finds no shake or tiles to carry on
// with.
void RewardUI::OnClose(const bool&) {
    crateOpening = false;
    openingCrate.reset();
    crateWidget_ = nullptr;
    rewardPages.clear();
    rewardItems.clear();
    tileWidgets_.clear();
    tilesShown = false;
    if (content_) content_->DestroyChildren();
}

void RewardUI::BuildPage(const ItemData& item) {
    if (!content_) return;
    content_->DestroyChildren();
    tileWidgets_.clear();
    const bool character = item.itemType == ItemType::Character;
    Kit::Label(*content_, "title", character ? "NEW PILOT!" : "NEW MODE!", Kit::Span({0, 0}, {1, 0}, {24, 20, 24, -64}),
               style::kHeading, true, HAlign::Center)
        .style.color = style::kWarning;
    Pictures::Item(*content_, "picture", item, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 92}, {180, 180}});
    Kit::Label(*content_, "name", ItemName(item), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 284}, {-48, 48}}, style::kHeading, true,
               HAlign::Center);
    auto& details = content_->Add<Widget>("details");
    details.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 340}, {-64, 180}};
    if (character) {
        const auto id = CharacterOf(item).value_or(CharacterId::None);
        auto& rarity = Kit::Label(details, "rarity", CharacterInfo::RarityName(id), Kit::Span({0, 0}, {1, 0}, {0, 0, 0, -30}),
                                  style::kLabel, true, HAlign::Center);
        rarity.style.color = CharacterInfo::RarityColor(id);
        const auto r = CharacterInfo::RatingsOf(id);
        CharacterInfo::RatingRow(details, "speed", std::string(Glyphs::kTachometer) + " Speed", r.speed, Kit::TopLeft(0, 36, 270, 36),
                                 pageSpeed);
        CharacterInfo::RatingRow(details, "power", std::string(Glyphs::kFire) + " Power", r.power, Kit::TopLeft(0, 76, 270, 36),
                                 pagePower);
        CharacterInfo::RatingRow(details, "capture", std::string(Glyphs::kMagnet) + " Reach", r.captureRange, Kit::TopLeft(0, 116, 270, 36));
        auto s = CharacterInfo::Settings(id);
        const auto skill = Pictures::Skill(s ? s->skillId : Skills::SkillId::Stealth);
        auto& skillText = Kit::Label(details, "skill", Pictures::Inline(skill) + " " + CharacterInfo::SkillText(id),
                                     Kit::Span({0.5f, 0}, {1, 1}, {16, 36, 0, 0}), style::kLabel);
        skillText.style.wrap = true;
        skillText.style.vAlign = VAlign::Top;
    } else {
        auto* modes = GameModeManager::Instance();
        auto s = modes ? modes->GetModeSetting(ModeOf(item).value_or(GameMode::None)) : nullptr;
        auto& kind = Kit::Label(details, "type", s ? s->typeDescription : "", Kit::Span({0, 0}, {1, 0}, {0, 0, 0, -32}), style::kBody,
                                true, HAlign::Center);
        kind.style.color = style::kPrimaryLight;
        auto& text = Kit::Label(details, "description", s ? s->description : "", Kit::Span({0, 0}, {1, 1}, {0, 44, 0, 0}), style::kBody,
                                false, HAlign::Center);
        text.style.wrap = true;
        text.style.vAlign = VAlign::Top;
    }
    auto& ok = Kit::PrimaryButton(*content_, "page ok", Unlockable(item) ? "GO TO UNLOCK" : "OK",
                                  {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -28}, {300, 64}});
    // The page goes away with its button: act after the click has finished.
    ok.onClick.Subscribe([this] { deferred_ = [this] { OnClickPageOK(); }; });
    frame.FocusFirst(&ok);
}

void RewardUI::BuildTiles() {
    if (!content_) return;
    content_->DestroyChildren();
    tileWidgets_.clear();
    Kit::Label(*content_, "title", "REWARDS", Kit::Span({0, 0}, {1, 0}, {24, 20, 24, -64}), style::kHeading, true, HAlign::Center)
        .style.color = style::kWarning;
    // Up to three tiles a row: the wide layout takes a second row.
    const int n = static_cast<int>(rewardItems.size());
    // n is at least 1, because ShowNextPage closes on an empty list, so columns is never zero in
    // the division below. Five items give 4 columns and (5 + 3) / 4 = 2 rows.
    const int columns = wideRow ? std::min(n, 4) : n;
    const float tileW = wideRow ? 136.0f : 170.0f, tileH = 190.0f, gap = 14.0f;
    const int rows = (n + columns - 1) / columns;
    const float top = rows > 1 ? 96.0f : 200.0f;
    for (int i = 0; i < n; ++i) {
        const auto& item = rewardItems[static_cast<std::size_t>(i)];
        const int row = i / columns, col = i % columns;
        // A short last row is centred on its own width. With five items, row 0 is 4 x 136 + 3 x 14
        // = 586 wide and starts at -293; row 1 has one tile, starts at -68 and sits at 96 + 190 +
        // 14 = 300.
        const int inRow = std::min(columns, n - row * columns);
        const float rowWidth = float(inRow) * tileW + float(inRow - 1) * gap;
        auto& tile = Kit::Panel(*content_, "tile " + std::to_string(i),
                                {{0.5f, 0}, {0.5f, 0}, {0, 0}, {-rowWidth / 2 + float(col) * (tileW + gap), top + float(row) * (tileH + gap)}, {tileW, tileH}});
        tile.color = Rgb(0x1E2E42);
        Pictures::Item(tile, "picture", item, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 14}, {96, 96}});
        auto& name = Kit::Label(tile, "name", ItemName(item), {{0, 1}, {1, 1}, {0.5f, 1}, {0, -44}, {-12, 28}}, style::kLabel, false,
                                HAlign::Center);
        name.style.color = style::kTextSecondary;
        if (item.itemType != ItemType::Character && item.itemType != ItemType::GameMode)
            Kit::Label(tile, "count", fmt::format("x{0}", item.count), {{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-12, 32}}, style::kBody,
                       true, HAlign::Center);
        // Tiles start hidden and are pushed in item order, so tileWidgets_[i] belongs to
        // rewardItems[i]; ShowNextRewardItem relies on that to turn them on.
        tile.active = false;
        tileWidgets_.push_back(&tile);
    }
    auto& ok = Kit::PrimaryButton(*content_, "ok", "OK", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -28}, {300, 64}});
    // Closing destroys this button, so the click waits for Update. Pressing it while tiles are
    // still coming out skips the rest.
    ok.onClick.Subscribe([this] { deferred_ = [this] { OnClickOK(); }; });
    frame.FocusFirst(&ok);
}

}  // namespace Velkor
