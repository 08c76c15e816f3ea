/*
 * Fills and drives the screen that closes a match. Build creates the widgets hidden; Show then
 * takes the result and reward, sets up the advert offers, fills the labels and pilot table, and
 * starts the trophy bar's climb. The text and flag fields are set alongside the widgets, so the
 * outcome can be read from them even when no interface was built. The two advert buttons run as
 * tasks that wait for the advert, apply the offer and refresh what is shown. They share one place
 * in the panel, and starRefreshShown decides which of them may have it.
 */
#include "screens/result/result_ui.h"

#include "core/analytics/analytics.h"
#include "core/startup/bootstrap.h"
#include "engine/loop/application.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tween.h"
#include "profile/crates/crates_system.h"
#include "profile/trophy/trophy_system.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "screens/kit/character_info.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/owned_task.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "screens/result/result_texts.h"
#include "services/ads/ads_manager.h"
#include "view/look/palette.h"
#include "view/match/match_analytics.h"

#include <fmt/format.h>

#include <algorithm>

namespace Velkor {

using namespace engine::ui;

namespace {

const glm::vec4 kGreen{0.47058824f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kMinusTrophy = style::kDanger;

// Without a trophy system each threshold is 0, which makes a rank's range empty and its bar full
// (see Share).
int Required(int rank) {
    auto* trophies = TrophySystem::Instance();
    return trophies ? trophies->GetRequiredTrophy(rank) : 0;
}

// The long remaining-time text of the star crate's charge; empty when it is not charging.
std::string StarCrateTimeLeft() {
    auto* crates = CratesSystem::Instance();
    auto product = crates ? crates->GetShopProduct(CrateType::Star) : nullptr;
    auto cooldown = product ? product->GetCooldownInstance() : nullptr;
    return cooldown ? cooldown->GetCoolTimeString(false).value_or("") : std::string();
}

// How far a value lies into a range, from 0 to 1: 30 in 20 to 40 gives 0.5. An empty or reversed
// range counts as full, which also avoids dividing by zero.
float Share(int value, int low, int high) { return high > low ? std::clamp(float(value - low) / float(high - low), 0.0f, 1.0f) : 1.0f; }

// Hands the count label back through `count`, so the caller's field points at it, and returns the
// panel for the caller to place.
Widget& RewardChip(Widget& parent, const std::string& name, const Pictures::Glyph& glyph, Text*& count) {
    auto& chip = Kit::Panel(parent, name, {});
    chip.color = Rgb(0x1E2E42);
    Pictures::GlyphBadge(chip, "icon", glyph, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 12}, {64, 64}}, Rgb(0x0E1622));
    count = &Kit::Label(chip, "count", "", Kit::Span({0, 1}, {1, 1}, {4, -48, 4, 8}), 32, true, HAlign::Center);
    return chip;
}

}  // namespace

// Cuts the climb into one segment per rank. With thresholds of 20, 40, 60 and 80 for ranks 2 to 5,
// going from rank 2 with 35 trophies to rank 4 with 62 gives 35 to 40, 40 to 60 and 60 to 62, or
// bar values 0.75 to 1, 0 to 1 and 0 to 0.1. At least the old rank's segment is returned.
std::vector<ResultUI::Segment> ResultUI::TrophySegments(const UserCharacterData& oldCharacter, const UserCharacterData& newCharacter) {
    std::vector<Segment> out;
    for (int r = oldCharacter.rank; r <= std::max(oldCharacter.rank, newCharacter.rank); ++r) {
        Segment s;
        s.rank = r;
        s.low = Required(r);
        s.high = Required(r + 1);
        s.from = r == oldCharacter.rank ? oldCharacter.trophy : s.low;
        s.to = r == newCharacter.rank ? newCharacter.trophy : s.high;
        s.fromValue = Share(s.from, s.low, s.high);
        s.toValue = Share(s.to, s.low, s.high);
        out.push_back(s);
    }
    return out;
}

// The fields keep plain pointers to the widgets made here, and the button and layout callbacks
// capture `this`. The ResultUI must therefore stay at the same address for as long as those
// callbacks can run.
void ResultUI::Build(Widget& parent) {
    auto& screen = parent.Add<Kit::Responsive>(victory ? "victory" : "defeat", [this](bool portrait) { Arrange(portrait); });
    screen.rect = RectTransform::Stretch();
    root = &screen;
    layout_ = &screen;
    auto& dim = screen.Add<Image>("backdrop");
    dim.rect = RectTransform::Stretch({-400, -400, -400, -400});
    dim.color = {0.02f, 0.04f, 0.08f, 0.78f};
    auto& panel = Kit::Panel(screen, "panel", RectTransform::At({0.5f, 0.5f}, {0, 0}, {640, 660}));
    mainPanel_ = &panel;
    titleText = &Kit::Label(panel, "title", "", Kit::Span({0, 0}, {1, 0}, {24, 18, 24, -84}), 56, true, HAlign::Center);
    titleText->style.color = victory ? style::kWarning : style::kDanger;
    pilotProfile = &panel.Add<Widget>("pilot");
    pilotProfile->rect = Kit::TopLeft(40, 104, 120, 120);
    allyPilotProfile = &panel.Add<Widget>("ally");
    allyPilotProfile->rect = Kit::TopLeft(16, 170, 64, 64);  // at the portrait's lower left, clear of the bar
    characterRankText = &Kit::Label(panel, "rank", "", Kit::TopLeft(180, 110, 420, 40), style::kBody, true);
    characterTrophySlider = &Kit::Bar(panel, "trophy bar", Kit::TopLeft(180, 158, 420, 22), Rgb(0xF2994A));
    characterTrophy = &Kit::Label(panel, "trophies", "", Kit::TopLeft(180, 184, 420, 32), style::kLabel);
    characterTrophy->style.color = style::kTextSecondary;

    auto& rewards = panel.Add<Widget>("rewards");
    rewards.rect = Kit::TopLeft(40, 244, 560, 150);
    rewardStarObject = &RewardChip(rewards, "star reward", Pictures::Currency(CurrencyType::Star), rewardStar);
    rewardStarObject->rect = Kit::TopLeft(0, 0, 128, 150);
    RewardChip(rewards, "bolt reward", Pictures::Currency(CurrencyType::Bolt), rewardBolt).rect = Kit::TopLeft(144, 0, 128, 150);
    RewardChip(rewards, "trophy reward", Pictures::Trophy(), rewardTrophy).rect = Kit::TopLeft(288, 0, 128, 150);
    rankUpReward = &RewardChip(rewards, "rank-up reward", {Glyphs::kArrowUp, Rgb(0x56CCF2)}, rankUpRewardCount);
    rankUpReward->rect = Kit::TopLeft(432, 0, 128, 150);

    doubleRewards = &Kit::PrimaryButton(panel, "double rewards", "", Kit::TopLeft(40, 414, 560, 64));
    doubleRewards->onClick.Subscribe([this] { StartOwned(owner, [this] { return OnClickDoubleRewards(); }); });
    // Takes the same rectangle as the double rewards button. They don't overlap on screen because
    // CanDoubleRewards refuses while starRefreshShown is set.
    starRefresh = &Kit::SecondaryButton(panel, "star refresh", Pictures::Inline({Glyphs::kVideo, style::kText}) + "  Watch to win your " + Pictures::Inline(Pictures::Currency(CurrencyType::Star)) + " back",
                                        Kit::TopLeft(40, 414, 560, 64));
    starRefresh->onClick.Subscribe([this] { StartOwned(owner, [this] { return OnClickStarRefresh(); }); });
    noticeText = &Kit::Label(panel, "notice", "", Kit::TopLeft(40, 484, 560, 68), style::kLabel, false, HAlign::Center);
    noticeText->style.color = style::kTextSecondary;
    noticeText->style.wrap = true;
    auto& retry = Kit::SecondaryButton(panel, "retry", "Retry", Kit::TopLeft(40, 560, 200, 68));
    retry.onClick.Subscribe([this] { OnClickRetry(); });
    continueButton = &Kit::PrimaryButton(panel, "continue", std::string("Continue  ") + Glyphs::kChevronRight, Kit::TopLeft(256, 560, 344, 68));
    continueButton->onClick.Subscribe([this] { OnClickMenu(); });

    auto& table = Kit::Panel(screen, "match", RectTransform::At({0.5f, 0.5f}, {0, 0}, {520, 660}));
    matchPanel = &table;
    finalScoreText = &Kit::Label(table, "final score", "", Kit::Span({0, 0}, {1, 0}, {24, 16, 24, -72}), style::kHeading, true, HAlign::Center);
    bestPlayerText = &Kit::Label(table, "best player", "", Kit::Span({0, 0}, {1, 0}, {24, 76, 24, -112}), style::kLabel, false, HAlign::Center);
    bestPlayerText->style.color = style::kTextSecondary;
    pilotRows = &table.Add<Widget>("pilots");
    pilotRows->rect = Kit::Span({0, 0}, {1, 1}, {16, 124, 16, 16});
    table.active = false;
    screen.active = false;
}

// Places the panels around the screen's centre. The table appears only when the summary has
// pilots; without it the main panel stands alone in the middle.
void ResultUI::Arrange(bool portrait) {
    const bool table = matchPanel && !summary.pilots.empty();
    Kit::SetShown(matchPanel, table);
    if (!mainPanel_ || !matchPanel) return;
    if (!table) {
        mainPanel_->rect = RectTransform::At({0.5f, 0.5f}, {0, 0}, {640, 660});
    } else if (portrait) {
        // Stacked with a gap of 16: the main panel covers -568 to 92 vertically and the table 108
        // to 568, so the pair stays centred.
        mainPanel_->rect = RectTransform::At({0.5f, 0.5f}, {0, -238}, {640, 660});
        matchPanel->rect = RectTransform::At({0.5f, 0.5f}, {0, 338}, {640, 460});
    } else {
        // Side by side with the same gap: -588 to 52 for the main panel and 68 to 588 for the
        // table. Changing one width means moving both centres.
        mainPanel_->rect = RectTransform::At({0.5f, 0.5f}, {-268, 0}, {640, 660});
        matchPanel->rect = RectTransform::At({0.5f, 0.5f}, {328, 0}, {520, 660});
    }
}

void ResultUI::SetNotice(const std::string& text) {
    notice = text;
    Kit::SetText(noticeText, text);
}

// Reads the match summary afresh, then rebuilds the score line, the best player line and the rows
// from it. Without a matchSummary callback the summary is empty, so those lines stay blank and the
// table stays hidden.
void ResultUI::ShowSummary(const GameResult& result) {
    summary = matchSummary ? matchSummary() : MatchSummary{};
    finalScore = bestPlayer = "";
    // Team modes show both scores; otherwise the line is the place among the pilots, such as "2nd
    // of 6" for rank 1. A negative rank leaves it empty.
    if (summary.teamMode) {
        finalScore = Kit::Colored("Blue " + std::to_string(summary.blueScore), Palette::BlueLight) + "  \u2013  " +
                     Kit::Colored(std::to_string(summary.redScore) + " Red", Palette::RedLight);
    } else if (result.rank >= 0 && !summary.pilots.empty()) {
        finalScore = fmt::format("{0} of {1}", PlaceName(result.rank), summary.pilots.size());
    }
    if (const auto* best = summary.bestPilot())
        bestPlayer = Pictures::Inline({Glyphs::kStar, style::kWarning}) + " Best player: " + (best->user ? "you" : best->displayName);
    Kit::SetText(finalScoreText, finalScore);
    Kit::SetText(bestPlayerText, bestPlayer);
    // Arrange looks at summary.pilots to decide on the table, so it is handed to the layout only
    // after the summary has been filled.
    if (layout_) layout_->SetArrange([this](bool portrait) { Arrange(portrait); });
    if (!pilotRows) return;
    // Rows from an earlier Show are dropped first, or the new ones would be added after them.
    pilotRows->DestroyChildren();
    constexpr float kRow = 46.0f;
    // Cells are placed from the row's right edge: Goals at 168, Kills at 88 and Shots at 8. The
    // header and the pilot rows use the same offsets, which keeps the columns aligned.
    auto cell = [](Widget& row, const std::string& name, const std::string& text, float right, float width, glm::vec4 colour) {
        auto& label = Kit::Label(row, name, text, {{1, 0}, {1, 0}, {1, 0}, {-right, 0}, {width, kRow}}, style::kLabel, true, HAlign::Center);
        label.style.color = colour;
        label.style.vAlign = VAlign::Middle;
    };
    auto& header = pilotRows->Add<Widget>("header");
    header.rect = Kit::Span({0, 0}, {1, 0}, {0, 0, 0, -kRow});
    Kit::Label(header, "pilot", "Pilot", Kit::Span({0, 0}, {1, 1}, {40, 0, 240, 0}), style::kLabel).style.color = style::kTextSecondary;
    const char* columns[] = {"Goals", "Kills", "Shots"};
    for (int c = 0; c < 3; ++c) cell(header, columns[c], columns[c], 8.0f + 80.0f * float(2 - c), 80.0f, style::kTextSecondary);
    for (std::size_t i = 0; i < summary.pilots.size(); ++i) {
        const auto& p = summary.pilots[i];
        // The header takes the first 46 units, so row 0 runs from 46 to 88 and leaves a gap of 4
        // before row 1 at 92.
        const float y = kRow * float(i + 1);
        auto& row = pilotRows->Add<Image>("row " + std::to_string(i));
        row.rect = Kit::Span({0, 0}, {1, 0}, {0, y, 0, -(y + kRow - 4)});
        row.color = p.user ? Rgb(0x2C3E55) : Rgb(0x1E2E42);
        const glm::vec4 team = Palette::TeamColor(p.team, static_cast<int>(i));
        auto& dot = row.Add<Image>("team");
        dot.rect = Kit::TopLeft(12, 13, 16, 16);
        dot.color = team;
        // Compared as int because `best` is -1 when nobody qualifies, and then no row gets the
        // star.
        const bool best = static_cast<int>(i) == summary.best;
        const std::string name = (best ? Pictures::Inline({Glyphs::kStar, style::kWarning}) + " " : std::string()) + (p.user ? "You" : p.displayName);
        auto& label = Kit::Label(row, "name", name, Kit::Span({0, 0}, {1, 1}, {40, 0, 240, 0}), style::kLabel, p.user);
        label.style.vAlign = VAlign::Middle;
        const int values[] = {p.goals, p.kills, p.shots};
        for (int c = 0; c < 3; ++c) cell(row, columns[c], std::to_string(values[c]), 8.0f + 80.0f * float(2 - c), 80.0f, style::kText);
    }
}

// Fills the whole screen for one finished match. Order matters: the offers come first because
// reward() reads through them, the summary comes before the title colour, and starRefreshShown is
// set before the double rewards button is refreshed.
void ResultUI::Show(const GameResult& result, const GameRewardResult& rewardIn, const UserCharacterData& oldCharacter) {
    // Works on a copy so that a missing gameResult can be filled in before the offers are made
    // from it.
    GameRewardResult withResult = rewardIn;
    if (!withResult.gameResult) withResult.gameResult = std::make_shared<GameResult>(result);
    offers.emplace(withResult);
    shown = true;
    auto* modes = GameModeManager::Instance();
    auto mode = modes ? modes->GetModeSetting(result.PlayedMode()) : nullptr;
    Analytics::SetCurrentScreen("screen_" + (mode ? ModeKey(mode->displayName) : std::string("match")) + "_result");
    Kit::SetShown(root, true);

    auto* users = UserManager::Instance();
    auto current = users ? users->CurrentCharacter() : nullptr;
    // The current character is taken as the state after the match, so the trophies must already be
    // credited for the bar to climb. Without one, the old record stands in and the bar keeps
    // still.
    const UserCharacterData now = current ? *current : oldCharacter;
    if (pilotProfile) {
        pilotProfile->DestroyChildren();
        Pictures::Portrait(*pilotProfile, "portrait", now.id, CharacterInfo::RarityColor(now.id), RectTransform::Stretch());
    }
    const bool team = mode && mode->teamMode;
    shownAlly = team && firstAllyCharacter ? firstAllyCharacter() : CharacterId::None;
    if (allyPilotProfile) {
        allyPilotProfile->DestroyChildren();
        if (shownAlly != CharacterId::None)
            Pictures::Portrait(*allyPilotProfile, "portrait", shownAlly, CharacterInfo::RarityColor(shownAlly), RectTransform::Stretch());
    }
    // Later lines override this: outside team modes the title is the place counted from 1, and a
    // team draw replaces either word. An unknown mode is treated as not a team mode.
    title = victory ? "VICTORY!" : "DEFEAT";
    if (!team) title = fmt::format("Rank: {0}", result.rank + 1);
    else if (result.draw()) title = "Draw";
    Kit::SetText(titleText, title);
    ShowSummary(result);
    // The number of pilots tells ResultTitleColor which place is last. With no summary, the mode's
    // own player list supplies it, or 0 if the mode is unknown too.
    const int pilots = summary.pilots.empty() ? (mode ? static_cast<int>(mode->playerInfos.size()) : 0) : static_cast<int>(summary.pilots.size());
    titleColor = ResultTitleColor(result.win(), result.draw(), team, result.rank, pilots);
    if (titleText) titleText->style.color = titleColor;

    starRefreshShown = offers->starRefreshShown();
    starShown = result.win();
    // Red marks a star that was held back; OnClickStarRefresh turns it green once the star is won.
    starRed = starRefreshShown;
    starText = std::to_string(reward().star);
    Kit::SetShown(rewardStarObject, starShown);
    if (rewardStar) {
        rewardStar->SetText(starText);
        rewardStar->style.color = starRed ? style::kDanger : kGreen;
    }
    Kit::SetShown(starRefresh, starRefreshShown);
    Kit::SetUsable(starRefresh, starRefreshShown);
    SetNotice(starRefreshShown ? StarHeldBackText(StarCrateTimeLeft()) : std::string());
    boltText = std::to_string(reward().killBolt);
    // A negative number brings its own minus sign, so only the others need a prefix: "+8", "+0",
    // "-3".
    trophyText = reward().trophy >= 0 ? fmt::format("+{0}", reward().trophy) : fmt::format("{0}", reward().trophy);
    Kit::SetText(rewardBolt, boltText);
    Kit::SetText(rewardTrophy, trophyText);
    trophyLoss = reward().trophy < 0;
    if (rewardTrophy) rewardTrophy->style.color = trophyLoss ? kMinusTrophy : style::kText;
    if (characterTrophySlider && trophyLoss) characterTrophySlider->fillLook = {kMinusTrophy, kMinusTrophy, kMinusTrophy, kMinusTrophy};
    rankUpShown = reward().rankUpBolt > 0;
    rankUpText = std::to_string(reward().rankUpBolt);
    Kit::SetShown(rankUpReward, rankUpShown);
    Kit::SetText(rankUpRewardCount, rankUpText);

    segments = TrophySegments(oldCharacter, now);
    // The first segment is the rank already held, so three segments mean two ranks gained.
    rankPunches = static_cast<int>(segments.size()) - 1;
    // The final rank, count and bar value are written straight away. They are what remains when
    // AnimateTrophyBar has no interface to play on and returns early.
    if (!segments.empty()) {
        const auto& last = segments.back();
        Kit::SetText(characterRankText, Pictures::Inline(Pictures::Trophy()) + " Pilot rank " + std::to_string(last.rank + 1));
        Kit::SetText(characterTrophy, fmt::format("{0} / {1}", last.to, last.high));
        Kit::SetBar(characterTrophySlider, last.toValue);
    }
    AnimateTrophyBar();
    RefreshDoubleRewardButton();
    if (continueButton && continueButton->ui()) continueButton->ui()->SetFocus(continueButton, continueButton->ui()->focusVisible());
}

void ResultUI::AnimateTrophyBar() {
    auto* ui = root ? root->ui() : nullptr;
    if (!ui || segments.empty()) return;
    engine::TweenManager::Sequence bar, count;
    bar.AppendInterval(0.15f);
    count.AppendInterval(0.15f);
    const int firstRank = segments.front().rank;
    for (const auto& s : segments) {
        // Starts a segment by naming its rank and putting the bar at its starting value, which
        // empties it after a full rank. The punch and sound are left out for the first rank, as it
        // was reached before this match. The segment is captured by value because the callback
        // runs after the loop has ended.
        bar.AppendCallback([this, s, firstRank] {
            Kit::SetText(characterRankText, Pictures::Inline(Pictures::Trophy()) + " Pilot rank " + std::to_string(s.rank + 1));
            if (s.rank != firstRank) {
                characterRankText->Punch(0.5f, 0.5f, 5, 1.0f);
                PlaySfx("Common_gaugeFull_01");
            }
            Kit::SetBar(characterTrophySlider, s.fromValue);
        });
        bar.Append(2.0f, [this, s](float t) { Kit::SetBar(characterTrophySlider, s.fromValue + (s.toValue - s.fromValue) * t); });
        count.Append(2.0f, [this, s](float t) {
            // The cast drops the fraction, so halfway from 35 to 40 reads 37.
            Kit::SetText(characterTrophy, fmt::format("{0} / {1}", int(float(s.from) + float(s.to - s.from) * t), s.high));
        });
    }
    ui->tweens().Play(characterTrophySlider, std::move(bar), UiTween());
    ui->tweens().Play(characterTrophy, std::move(count), UiTween());
}

// The offers name their advert placement as text. A name that matches no AdsUnitId, or a missing
// ads manager, counts as not ready, and the offers then decide with that answer.
bool ResultUI::CanDoubleRewards() const {
    if (!offers) return false;
    auto* ads = AdsManager::Instance();
    const auto placement = engine::TryParseEnum<AdsUnitId>(offers->DoubleRewardsPlacement());
    const bool ready = ads && placement && ads->IsReady(*placement, true);
    return offers->CanDoubleRewards(ready) && !starRefreshShown;
}

// Stores the answer in doubleShown, which OnClickDoubleRewards checks again before it does
// anything.
void ResultUI::RefreshDoubleRewardButton() {
    doubleShown = CanDoubleRewards();
    if (doubleRewards) doubleRewards->label().SetText(Pictures::Inline({Glyphs::kVideo, style::kText}) + "  " + ResultRewardOffers::DoubleRewardsLabel());
    Kit::SetShown(doubleRewards, doubleShown);
    Kit::SetUsable(doubleRewards, doubleShown);
}

// Waits for the advert, then lets the offers decide whether the rewards are multiplied. If they
// decline, the button is evaluated again and may come back.
engine::Task<void> ResultUI::OnClickDoubleRewards() {
    if (!doubleShown || !offers) co_return;
    // Both are switched off before the wait, so a second click while the advert runs ends at the
    // check above.
    Kit::SetUsable(doubleRewards, false);
    doubleShown = false;
    const int m = ResultRewardOffers::Multiplier();
    auto* ads = AdsManager::Instance();
    const auto placement = engine::TryParseEnum<AdsUnitId>(offers->DoubleRewardsPlacement());
    // Evaluated left to right, so no advert is requested without a manager and a known placement;
    // that counts as not watched.
    const bool watched = ads && placement && co_await ads->Show(*placement);
    if (offers->ApplyDoubleRewards(watched)) {
        Kit::SetShown(doubleRewards, false);
        const auto& r = reward();
        // Only the extra is announced, since the single amount is already on the screen: 2 stars,
        // 20 kill bolts and 10 rank-up bolts times 3 read as +4 and +60. This relies on reward()
        // still holding the unmultiplied amounts after ApplyDoubleRewards.
        SetNotice(GrantedRewardsText(r.star * (m - 1), (r.killBolt + r.rankUpBolt) * (m - 1)));
        PlayMultiplyAnimation(m);
    } else {
        RefreshDoubleRewardButton();
    }
}

// Sets the multiplied texts in the fields at once, while the labels change one after another. With
// all three rewards they change at 1.0, 1.5 and 2.0 seconds; without stars the bolts move up to
// 1.0 and the rank-up bolts to 1.5. Amounts of zero are passed over.
void ResultUI::PlayMultiplyAnimation(int m) {
    PlaySfx("Common_LevelUp_01");
    const auto& r = reward();
    starText = std::to_string(r.star * m);
    boltText = std::to_string(r.killBolt * m);
    rankUpText = std::to_string(r.rankUpBolt * m);
    auto* ui = root ? root->ui() : nullptr;
    // Without an interface the label takes its value immediately. Otherwise the value is captured
    // by copy, because the sequence plays after this function has returned.
    auto punchAt = [ui](Text* text, std::string value, float at) {
        if (!text) return;
        if (!ui) {
            text->SetText(value);
            return;
        }
        engine::TweenManager::Sequence s;
        s.AppendInterval(at);
        s.AppendCallback([text, value] {
            text->SetText(value);
            text->Punch(0.5f, 0.5f, 5, 1.0f);
        });
        ui->tweens().Play(text, std::move(s), UiTween());
    };
    const bool stars = rewardStar && r.star >= 1;
    if (stars) punchAt(rewardStar, starText, 1.0f);
    const float d = stars ? 1.5f : 1.0f;
    if (r.killBolt >= 1) punchAt(rewardBolt, boltText, d);
    if (r.rankUpBolt >= 1) punchAt(rankUpRewardCount, rankUpText, r.killBolt >= 1 ? d + 0.5f : d);
}

// Wins back the held-back star through an advert. Only when ApplyStarRenew accepts does the screen
// change to a green 1 and the notice announce the star.
engine::Task<void> ResultUI::OnClickStarRefresh() {
    if (!starRefreshShown || !offers) co_return;
    Kit::SetUsable(starRefresh, false);
    auto* ads = AdsManager::Instance();
    const bool watched = ads && co_await ads->Show(AdsUnitId::RenewStarCrate);
    if (offers->ApplyStarRenew(watched)) {
        // Must be cleared before RefreshDoubleRewardButton runs below, since CanDoubleRewards
        // refuses while it is set. The freed place can then go to the double rewards button.
        starRefreshShown = false;
        starRed = false;
        starText = "1";
        Kit::SetShown(starRefresh, false);
        SetNotice(GrantedRewardsText(1, 0));
        if (rewardStar) {
            rewardStar->style.color = kGreen;
            rewardStar->SetText(starText);
            if (auto* ui = root ? root->ui() : nullptr) {
                engine::TweenManager::Sequence punch;
                punch.AppendInterval(kStarPunchDelay);
                punch.AppendCallback([text = rewardStar] { text->Punch(0.5f, 0.5f, 5, 1.0f); });
                ui->tweens().Play(rewardStar, std::move(punch), UiTween());
            }
        }
        PlaySfx("Common_LevelUp_01");
    }
    // Reached on both outcomes: after an unwatched advert the button can be tried again, and after
    // a success it is already hidden.
    Kit::SetUsable(starRefresh, true);
    RefreshDoubleRewardButton();
}

// Retries by loading the active scene again through its build index, so this screen's state isn't
// reset by hand.
void ResultUI::OnClickRetry() {
    PlaySfx("SFX_Click");
    if (auto* bootstrap = Bootstrap::Instance())
        bootstrap->LoadScene(engine::Application::Current().scenes().GetActiveScene().buildIndex, "");
}

void ResultUI::OnClickMenu() {
    PlaySfx("SFX_Click");
    if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("NewMainMenu", "");
}

// Anything that isn't a win uses the defeat screen, draws and places in the middle included, so
// ResultUI::Show replaces the title and colour that Build gave it. `shown` points into this same
// object; a copy would still point at the original's screen.
void ResultScreens::Show(const GameResult& result, const GameRewardResult& reward, const UserCharacterData& oldCharacter) {
    shown = result.win() ? &victory : &defeat;
    shown->Show(result, reward, oldCharacter);
}

// Prepares both screens up front, since the outcome isn't known yet. Keep the returned pointer for
// as long as the widgets can call back, because their callbacks point into it. With no layer
// nothing is built, and Show still fills the plain fields.
std::shared_ptr<ResultScreens> MakeResultScreens(Widget* layer, engine::Object* owner, std::function<CharacterId()> firstAlly,
                                                 std::function<MatchSummary()> summary) {
    auto screens = std::make_shared<ResultScreens>();
    for (ResultUI* screen : {&screens->victory, &screens->defeat}) {
        screen->owner = owner;
        screen->firstAllyCharacter = firstAlly;
        screen->matchSummary = summary;
    }
    if (layer) {
        screens->victory.Build(*layer);
        screens->defeat.Build(*layer);
    }
    return screens;
}

}  // namespace Velkor
