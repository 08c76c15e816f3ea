/*
 * Shows one character's level, speed, power, skill and cards, with a button that upgrades it or
 * offers an advert for coins. SetCharacterId picks the character and calls Refresh, which works
 * everything out from the character's settings, the upgrade table and the user's cards and coins.
 * Refresh also leaves upgradeUsable and offersAdvert behind, and OnClickUpgrade relies on them to
 * decide whether a click counts and what it does. A click that gets past its early checks ends in
 * another Refresh.
 */
#include "screens/upgrade/character_stats.h"

#include "core/analytics/analytics.h"
#include "core/util/string_extensions.h"
#include "profile/characters/character_manager.h"
#include "profile/user/user_manager.h"
#include "screens/kit/character_info.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/guide.h"
#include "screens/kit/owned_task.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "screens/menu/top_right_ui.h"
#include "services/ads/ads_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Velkor {

using namespace engine::ui;

namespace {

// The sign is written separately and the gain made absolute, so a negative gain shows a single
// minus. A value of 5 with a gain of 0.5 reads 5.0 followed by a green +0.5.
std::string WithGain(float value, float gain) {
    return fmt::format("{0:.1f} <color=#49FF32>{1}{2:.1f}</color>", value, gain >= 0 ? "+" : "-", std::abs(gain));
}

}  // namespace

void UpgradeCharacterStats::Build(Widget& panel) {
    auto& face = panel.Add<Kit::Responsive>("stats", nullptr);
    face.rect = RectTransform::Stretch();
    shipLevelText = &Kit::Label(face, "level", "", {}, style::kHeading, true);
    speedText = &Kit::Label(face, "speed", "", {}, style::kBody);
    powerText = &Kit::Label(face, "power", "", {}, style::kBody);
    auto& skill = face.Add<Widget>("skill");
    skillIcon = &skill;
    // The left inset of 72 keeps the text clear of the 60-wide badge that Refresh places in the
    // same widget.
    skillText = &Kit::Label(skill, "text", "", Kit::Span({0, 0}, {1, 1}, {72, 0, 0, 0}), style::kLabel);
    skillText->style.wrap = true;
    skillText->style.vAlign = VAlign::Top;
    auto& cardsRow = face.Add<Widget>("cards");
    cardText = &Kit::Label(cardsRow, "count", "", Kit::Span({0, 0}, {1, 0.5f}), style::kLabel, true);
    cardSlider = &Kit::Bar(cardsRow, "bar", Kit::Span({0, 0.6f}, {1, 0.95f}), Rgb(0x56CCF2));
    upgradeButton = &Kit::PrimaryButton(face, "upgrade", "", {});
    upgradeButton->onClick.Subscribe([this] { StartOwned(owner, [this] { return OnClickUpgrade(); }); });
    guideBadge = &Kit::GuideBadge(*upgradeButton);
    face.SetArrange([this, cardsRow = &cardsRow](bool tall) {
        if (tall) {
            shipLevelText->rect = Kit::Span({0, 0}, {1, 0}, {20, 14, 20, -58});
            speedText->rect = Kit::Span({0, 0}, {1, 0}, {20, 70, 20, -106});
            powerText->rect = Kit::Span({0, 0}, {1, 0}, {20, 110, 20, -146});
            skillIcon->rect = Kit::Span({0, 0}, {1, 0}, {20, 160, 20, -270});
            cardsRow->rect = Kit::Span({0, 0}, {1, 0}, {20, 286, 20, -346});
            upgradeButton->rect = Kit::Span({0, 1}, {1, 1}, {20, -84, 20, 18});
        } else {
            shipLevelText->rect = Kit::Span({0, 0}, {0.5f, 0}, {20, 12, 8, -56});
            speedText->rect = Kit::Span({0, 0}, {0.5f, 0}, {20, 64, 8, -100});
            powerText->rect = Kit::Span({0, 0}, {0.5f, 0}, {20, 104, 8, -140});
            skillIcon->rect = Kit::Span({0, 0}, {0.5f, 0}, {20, 150, 8, -262});
            cardsRow->rect = Kit::Span({0.5f, 0}, {1, 0}, {16, 24, 20, -84});
            upgradeButton->rect = Kit::Span({0.5f, 1}, {1, 1}, {16, -84, 20, 18});
        }
    });
}

void UpgradeCharacterStats::SetCharacterId(CharacterId id) {
    characterId = id;
    Refresh();
}

bool UpgradeCharacterStats::CanUpgrade() const {
    auto* users = UserManager::Instance();
    return users && users->CanUpgradeCharacter(characterId);
}

void UpgradeCharacterStats::Refresh() {
    auto* users = UserManager::Instance();
    auto* characters = CharacterManager::Instance();
    auto s = CharacterInfo::Settings(characterId);
    // Leaves the panel as it was when any source is missing, since everything below dereferences
    // them.
    if (!users || !characters || !characters->settings.data || !s) return;
    if (skillIcon) {
        // The badge is made anew on each refresh, so the old one must be detached first or badges
        // would pile up in the widget.
        if (auto* old = skillIcon->Find("icon")) old->Detach();
        Pictures::GlyphBadge(*skillIcon, "icon", Pictures::Skill(s->skillId), Kit::TopLeft(0, 0, 60, 60), Rgb(0x0E1622));
    }
    Kit::SetText(skillText, CharacterInfo::SkillText(characterId));
    const auto& table = *characters->settings.data;
    auto character = users->GetCharacter(characterId);
    offersAdvert = false;
    feeRed = false;
    maxLevel = false;
    std::string buttonText;
    // Stored levels count from 0 and are shown one higher: a stored level of 2 reads "Level 3" and
    // takes its costs from upgrades[2]. The bound is tested before the list is indexed, and a null
    // entry is treated like the maximum level.
    if (character && character->level < table.characterMaxLevel() && table.upgrades[static_cast<std::size_t>(character->level)]) {
        const auto& u = *table.upgrades[static_cast<std::size_t>(character->level)];
        const float lv = float(character->level);
        level = std::to_string(character->level + 1);
        speed = WithGain(s->speed + s->speedUpPerLevel * lv, s->speedUpPerLevel);
        // The factor is shown times 100. A base of 0.2 with 0.05 per level gives 30.0 at stored
        // level 2, with a gain of 5.0.
        power = WithGain((s->ballAccFactor + s->ballAccUpPerLevel * lv) * 100.0f, s->ballAccUpPerLevel * 100.0f);
        // The bar stops at full while the text keeps the real count: 12 cards of 10 fill the bar
        // and read "12 / 10". A requirement of 0 counts as full and avoids the division.
        cardProgress = u.requiredCards > 0 ? std::clamp(float(character->card) / float(u.requiredCards), 0.0f, 1.0f) : 1.0f;
        cards = fmt::format("{0} / {1}", character->card, u.requiredCards);
        const bool enoughCards = character->card >= u.requiredCards;
        upgradeUsable = enoughCards;
        const bool enoughCoins = users->CoinCount() >= u.requiredCoins;
        // Coins matter only once the cards suffice. With 10 of 10 cards and 150 coins for a fee of
        // 200, the fee turns red and the button stays usable only if an advert is ready. With too
        // few cards the button is off and no advert is offered.
        if (!enoughCoins && enoughCards) {
            feeRed = true;
            auto* ads = AdsManager::Instance();
            offersAdvert = ads && ads->IsReady(AdsUnitId::CoinCharge, true);
            if (!offersAdvert) upgradeUsable = false;
        }
        fee = std::to_string(u.requiredCoins);
        buttonText = std::string(Glyphs::kArrowUp) + " Upgrade  " + Pictures::Inline(Pictures::Currency(CurrencyType::Coin)) + " " +
                     Kit::Colored(fee, feeRed ? style::kDanger : style::kText);
        if (offersAdvert) buttonText += "  " + Pictures::Inline({Glyphs::kVideo, style::kText});
    } else if (character) {
        maxLevel = true;
        level = std::to_string(character->level + 1);
        const float lv = float(character->level);
        speed = fmt::format("{0:.1f}", s->speed + s->speedUpPerLevel * lv);
        power = fmt::format("{0:.1f}", (s->ballAccFactor + s->ballAccUpPerLevel * lv) * 100.0f);
        cards = "MAX LEVEL";
        cardProgress = 1.0f;
        upgradeUsable = false;
        buttonText = "MAX LEVEL";
    } else {
        // A character the user does not have yet is previewed at its base values, with the gain of
        // one level beside them.
        level = "1";
        speed = WithGain(s->speed, s->speedUpPerLevel);
        power = WithGain(s->ballAccFactor * 100.0f, s->ballAccUpPerLevel * 100.0f);
        cards = "0";
        cardProgress = 0.0f;
        upgradeUsable = false;
        buttonText = Pictures::Inline({Glyphs::kLock, style::kText}) + "  Unlock first";
    }
    Kit::SetText(shipLevelText, std::string(Glyphs::kArrowUp) + " Level " + level);
    Kit::SetText(speedText, std::string(Glyphs::kTachometer) + " Speed  " + speed);
    Kit::SetText(powerText, std::string(Glyphs::kFire) + " Power  " + power);
    Kit::SetText(cardText, Pictures::Inline({Glyphs::kIdCard, Rgb(0x56CCF2)}) + " Cards  " + cards);
    Kit::SetBar(cardSlider, cardProgress);
    if (upgradeButton) upgradeButton->label().SetText(buttonText);
    Kit::SetUsable(upgradeButton, upgradeUsable);
    const auto stats = users->Stats();
    guideBadgeShown = false;
    Kit::SetShown(guideBadge, false);
    if (users->GetGuideStep() == UserGuideStep::Upgrade) {
        // An upgrade already made finishes this guide step without a badge. Otherwise the badge
        // waits until an upgrade is possible, so it does not point at a button that cannot
        // upgrade.
        if (stats && stats->shipUpgradCount != 0)
            users->SetNextGuideStep();
        else if (CanUpgrade())
            guideBadgeShown = RefreshGuideBadge(UserGuideStep::Upgrade, false, guideBadge);
    }
}

engine::Task<void> UpgradeCharacterStats::OnClickUpgrade() {
    if (!upgradeUsable) co_return;
    // Cleared before anything is awaited, so a second click during the save or the advert returns
    // at the check above.
    upgradeUsable = false;
    Kit::SetUsable(upgradeButton, false);
    auto* users = UserManager::Instance();
    auto* characters = CharacterManager::Instance();
    if (!users || !characters) co_return;
    // Asked again at the click, because upgradeUsable dates from the last Refresh and is also true
    // when only an advert is on offer.
    if (users->CanUpgradeCharacter(characterId)) {
        characters->Upgrade(characterId);
        PlaySfx("Common_LevelUp_01");
        if (AdvanceGuideFrom(UserGuideStep::Upgrade)) {
            guideBadgeShown = false;
            Kit::SetShown(guideBadge, false);
        }
        // Saved after the upgrade and the guide step, so both are done before the save starts and
        // before OnUpgraded tells its listeners.
        co_await users->SaveUserDataAsync();
        OnUpgraded.Invoke();
        const auto upgraded = users->GetCharacter(characterId);
        // Logs the stored level, which is one less than the panel shows, or 0 if the character
        // cannot be found.
        Analytics::LogEvent("event_ship_upgrade", std::map<std::string, AnalyticsValue>{
                                                      {"ship", ToLowerAscii(engine::EnumToString(characterId))},
                                                      {"level", upgraded ? upgraded->level : 0}});
        if (shipLevelText) shipLevelText->Punch(0.4f);
    } else if (offersAdvert) {
        // Does not upgrade by itself: the Refresh below reads the coins again, and the user has to
        // press the button once more.
        co_await TopRightUI::ChargeCoinWithAds();
    }
    Refresh();
}

}  // namespace Velkor
