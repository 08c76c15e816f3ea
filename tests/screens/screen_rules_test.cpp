// The screens' own rules, case by case: the road marker and scrolling, the character list, the
// upgrade panel's fee, the result screen's offers and trophy bar, and the reward screen's pages.
#include "core/time/cooldown_data.h"
#include "engine/io/resources.h"
#include "profile/characters/character_manager.h"
#include "profile/crates/crates_system.h"
#include "profile/trophy/trophy_system.h"
#include "screens/dialogs/message_box.h"
#include "screens/menu/main_menu_ui.h"
#include "screens/result/result_texts.h"
#include "screens/result/result_ui.h"
#include "screens/result/reward_ui.h"
#include "screens/trophy/trophy_road_ui.h"
#include "screens/upgrade/upgrade_ui.h"
#include "services/ads/ads_manager.h"
#include "tests/screens/screens_fixture.h"

namespace Velkor {
namespace {

using velkor::testing::ScreensTest;

// The first item stands at 235 and each later one 470 further on. With items at 0, 100 and 200, a
// total of 150 lies halfway between 705 and 1175, which gives 940. Below the first item the marker
// takes a share of 235, but no less than 150.
TEST(TrophyRoadMarker, StandsBetweenTheItemsTheTotalLiesBetweenAndNeverBeforeTheStart) {
    struct Case {
        std::vector<int> required;
        int total;
        // The current value is where the marker already stands. It comes back unchanged when the
        // total is past the last item, which the 777 case shows; the other cases pass 0 so that a
        // leftover would be noticed.
        float current, marker;
    };
    const Case cases[] = {
        {{10, 30, 60, 25}, 25, 0, 587.5f},  // (0.75 + 0 + 0.5) x 470
        {{10, 30, 60, 25}, 4, 0, 150.0f},   // max(150, 0.4 x 235)
        {{10, 30, 60, 25}, 9, 0, 211.5f},   // 0.9 x 235
        {{0, 100, 200}, 150, 0, 940.0f},    // halfway from the second to the third
        {{10, 30}, 50, 777, 777.0f},        // past the last item it stays where it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_FLOAT_EQ(TrophyRoadUI::MarkerPosition(c.required, c.total, c.current), c.marker);
    }
}

// With six items the position rises from 0 at marker 940 to 1 at 1880, so 1410 gives 470 / 940 =
// 0.5. Markers outside that span, 100 and 5000, are held at the ends. Four items leave no room to
// scroll, and the answer is 0 even for a marker at 2000.
TEST(TrophyRoadScroll, BringsTheMarkerIntoViewClampedToTheStrip) {
    struct Case {
        float marker;
        int items;
        float position;
    };
    for (const Case c : {Case{940, 6, 0}, Case{1410, 6, 0.5f}, Case{1880, 6, 1}, Case{5000, 6, 1}, Case{100, 6, 0}, Case{2000, 4, 0}}) {
        SCOPED_TRACE(c.marker);
        EXPECT_FLOAT_EQ(TrophyRoadUI::ScrollPosition(c.marker, c.items), c.position);
    }
}

class ScreenRules : public ScreensTest {
protected:
    // Adds pilots to the running profile without selecting one; tests that need a selected pilot
    // set it themselves. It is called after StartUp, which brings up the profile.
    void Own(std::initializer_list<CharacterId> ids) {
        for (auto id : ids) users().AddCharacter(id);
    }
};

TEST_F(ScreenRules, TheCharacterListPutsOwnedPilotsFirstThenByRarityAndPreselectsFromTheExtraInformation) {
    ASSERT_TRUE(StartUp());
    Own({CharacterId::Fighter});
    const auto order = UpgradeUI::ListOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_TRUE(users().HasCharacter(order[0]));
    // Comparing neighbours is enough: an owned pilot anywhere after one not owned would show up as
    // one such pair.
    for (std::size_t i = 1; i < order.size(); ++i) {
        const bool ownedBefore = users().HasCharacter(order[i - 1]), owned = users().HasCharacter(order[i]);
        EXPECT_FALSE(owned && !ownedBefore) << "owned pilots come first";
        // Rarity is compared only inside the same group, because it starts over where the owned
        // pilots end. Equal rarities may stand in either order.
        if (owned == ownedBefore) {
            EXPECT_LE(static_cast<int>(CharacterManager::Instance()->GetCharacterSettings(order[i - 1])->rarity),
                      static_cast<int>(CharacterManager::Instance()->GetCharacterSettings(order[i])->rarity));
        }
    }
    // The selected pilot is the fallback, so it must differ from the pilot named in the first case
    // below for that case to prove anything.
    users().SetSelectedCharacterId(CharacterId::Fighter);
    struct Case {
        const char* extra;
        CharacterId expected;
    };
    // A name that is a pilot wins over the selection; an unknown name and an empty one both fall
    // back to it.
    for (const Case c : {Case{"Defender", CharacterId::Defender}, Case{"xyz", CharacterId::Fighter}, Case{"", CharacterId::Fighter}}) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(UpgradeUI::Preselected(c.extra), c.expected);
    }
}

// Portrait, where the list is wider than the screen.
class PortraitRules : public ScreensTest {
protected:
    PortraitRules() : ScreensTest({720, 1280}) {}
};

TEST_F(PortraitRules, TheCharacterListStopsAtItsEndsAndScrollsOnlyNearThem) {
    ASSERT_TRUE(StartIn("New_Upgrade"));
    auto* screen = Screen<UpgradeUI>("UpgradeUI");
    // The cases below index up to 5, so a shorter list has to stop the test here.
    ASSERT_GE(screen->characterList.size(), 6u);
    screen->SetSelectedItem(screen->characterList[0].get());
    screen->OnClickPrevCharacter();
    // This list stops at its ends, unlike the arrows on the main menu, which wrap round.
    EXPECT_EQ(screen->SelectedIndex(), 0) << "the first cannot go back";
    const int last = static_cast<int>(screen->characterList.size()) - 1;
    screen->SetSelectedItem(screen->characterList[static_cast<std::size_t>(last)].get());
    screen->OnClickNextCharacter();
    EXPECT_EQ(screen->SelectedIndex(), last) << "the last cannot go forward";
    struct Case {
        int index;
        float scroll;
    };
    // A target of -1 means that the selection asks for no scrolling. The order matters: 3 comes
    // after 5, so a target left over from the earlier selection would show up as 1 instead of -1.
    for (const Case c : {Case{2, -1}, Case{0, 0}, Case{5, 1}, Case{3, -1}, Case{4, 1}}) {
        SCOPED_TRACE(c.index);
        screen->SetSelectedItem(screen->characterList[static_cast<std::size_t>(c.index)].get());
        EXPECT_FLOAT_EQ(screen->scrollTarget, c.scroll);
    }
    // The last case selected index 4, whose target is the far end, and this gives the list time to
    // arrive there.
    RunSeconds(0.6f);
    // Without any overflow the list could not move, and the positions checked here would prove
    // nothing.
    EXPECT_GT(screen->characterListScrollRect->MaxOffset().x, 0.0f);
    EXPECT_NEAR(screen->characterListScrollRect->normalizedPosition().x, 1.0f, 1e-3f);
    screen->SetSelectedItem(screen->characterList[0].get());
    RunSeconds(0.6f);
    EXPECT_NEAR(screen->characterListScrollRect->normalizedPosition().x, 0.0f, 1e-3f);
}

TEST_F(ScreenRules, TheUpgradeFeeTurnsRedAndOffersAnAdvertOnlyWhenTheCardsAreThereAndTheCoinsAreNot) {
    ASSERT_TRUE(StartUp());
    auto* ads = AdsManager::Instance();
    (void)ads->IsReady(AdsUnitId::CoinCharge, true);
    // The advert needs this time to become ready. Without it the advert column below could read
    // false for lack of an advert instead of because of the cards or coins.
    RunSeconds(1.5f);
    ASSERT_TRUE(ads->IsReady(AdsUnitId::CoinCharge, false));
    Own({CharacterId::Bomber});
    // A reference into the profile, so the loop below edits the pilot that the panel reads.
    auto& bomber = *users().GetCharacter(CharacterId::Bomber);
    const auto& table = *CharacterManager::Instance()->settings.data;
    // Cards are the number held, while coinsShort is how far the purse falls below the fee, which
    // keeps the cases valid when the fees in the settings change.
    struct Case {
        const char* name;
        int level, cards, coinsShort;
        bool red, advert, usable;
        const char* cardText;
    };
    const int maxLevel = table.characterMaxLevel();
    const Case cases[] = {
        {"cards short, coins short", 2, 1, 500, false, false, false, "1 / 10"},
        {"cards there, coins short", 2, 10, 500, true, true, true, "10 / 10"},
        {"both there", 2, 10, 0, false, false, true, "10 / 10"},
        {"at the top level", maxLevel, 50, 0, false, false, false, "MAX LEVEL"},
    };
    // One panel serves all the cases, so setting the same pilot again has to refresh each value
    // instead of keeping those of the case before.
    UpgradeCharacterStats stats;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bomber.level = c.level;
        bomber.card = c.cards;
        // The entry at the current level is the price of leaving it. At the top level there is no
        // next step, so the table is not read and the fee is 0.
        const int fee = c.level < maxLevel ? table.upgrades[static_cast<std::size_t>(c.level)]->requiredCoins : 0;
        // A fee smaller than the shortage would give a negative purse, so it stops at 0.
        users().SetCoinCount(std::max(0, fee - c.coinsShort));
        stats.SetCharacterId(CharacterId::Bomber);
        EXPECT_EQ(stats.feeRed, c.red);
        EXPECT_EQ(stats.offersAdvert, c.advert);
        // The button stays usable when just the coins are missing, which is the same case in which
        // the advert is offered; missing cards disable it.
        EXPECT_EQ(stats.upgradeUsable, c.usable);
        EXPECT_EQ(stats.cards, c.cardText);
        EXPECT_EQ(stats.maxLevel, c.level == maxLevel);
        // At the top level the bar is full whatever number of cards is held, here 50.
        if (stats.maxLevel) {
            EXPECT_FLOAT_EQ(stats.cardProgress, 1.0f);
        }
    }
}

TEST_F(ScreenRules, TheMainMenusPilotArrowsWrapRoundTheOwnedPilotsAndNeedTwo) {
    ASSERT_TRUE(StartUp());
    Own({CharacterId::Bomber});
    users().SetSelectedCharacterId(CharacterId::Bomber);
    Bootstrap::Instance()->LoadScene("NewMainMenu");
    ASSERT_TRUE(WaitForScene("NewMainMenu"));
    auto* menu = Screen<NewMainMenuUI>("NewMainMenuUI");
    // One owned pilot has nowhere to go, so the arrows are off both in the panel's own flag and on
    // the button itself.
    EXPECT_FALSE(menu->selectedCharacter.arrowsUsable);
    EXPECT_FALSE(menu->selectedCharacter.nextPilot->interactable);
    Own({CharacterId::Defender, CharacterId::Cruiser});
    const auto owned = users().OwnedCharacterIds();
    // Exactly three, so the new account must have had no pilots besides those added here, and
    // owned[2] is the last in the order the arrows follow.
    ASSERT_EQ(owned.size(), 3u);
    users().SetSelectedCharacterId(owned[2]);
    // The menu is already open, so the panel is told about the changed selection and the new
    // pilots by hand.
    menu->selectedCharacter.UpdateCharacterPreview(owned[2]);
    EXPECT_TRUE(menu->selectedCharacter.arrowsUsable);
    Click(menu->selectedCharacter.nextPilot);
    EXPECT_EQ(users().SelectedCharacterId(), owned[0]) << "next from the last is the first";
    Click(menu->selectedCharacter.prevPilot);
    EXPECT_EQ(users().SelectedCharacterId(), owned[2]) << "previous from the first is the last";
    // The preview and the stored selection have to move together.
    EXPECT_EQ(menu->selectedCharacter.previewingCharacterId, owned[2]);
}

// Sets up a profile with Bomber selected, loaded adverts for both multiply offers, and result
// screens ready to show. Tests describe a match with Result, wrap it with Reward and pass both to
// Show; afterwards the pointer shown leads to the screen that was picked.
class ResultRules : public ScreensTest {
protected:
    std::shared_ptr<ResultScreens> screens = nullptr;
    // Outside a team mode by default, with a rank that fits the type: 0 for a win, 3 otherwise.
    // Tests that want a team match change the mode on the copy they get back.
    GameResult Result(GameResultType type) {
        GameResult r;
        r.type = type;
        r.gameMode = GameMode::LastManStanding;
        r.rank = type == GameResultType::Win ? 0 : 3;
        return r;
    }
    // Holds its own copy of the result, so r must be finished before this is called.
    GameRewardResult Reward(const GameResult& r, int star, int killBolt, int rankUpBolt, int trophy = 0) {
        GameRewardResult reward;
        reward.gameResult = std::make_shared<GameResult>(r);
        reward.star = star;
        reward.killBolt = killBolt;
        reward.rankUpBolt = rankUpBolt;
        reward.trophy = trophy;
        return reward;
    }
    void SetUp() override {
        ASSERT_TRUE(StartUp());
        users().AddCharacter(CharacterId::Bomber);
        users().SetSelectedCharacterId(CharacterId::Bomber);
        (void)AdsManager::Instance()->IsReady(AdsUnitId::DoubleRewardsVictory, true);
        (void)AdsManager::Instance()->IsReady(AdsUnitId::DoubleRewardsDefeated, true);
        // Both adverts are asked for before this wait, so the offers in the tests do not fail for
        // want of a loaded advert.
        RunSeconds(1.5f);
        // The function supplies the ally, Jumper, which differs from the user's Bomber so that the
        // two cannot be mistaken for each other.
        screens = MakeResultScreens(nullptr, nullptr, [] { return CharacterId::Jumper; });
    }
    // Starts the Star crate's cooldown at the present moment, stored under the product's own id.
    // That is the state in which a win brings no star.
    void CoolTheStarCrate() {
        auto product = CratesSystem::Instance()->GetShopProduct(CrateType::Star);
        users().SetCooldownInstance(product->CoolDownId(), std::make_shared<CooldownInstance>(product->cooldownData->MakeNewFromNow()));
    }
};

TEST_F(ResultRules, TheMultiplyOfferStandsOnlyForSomethingEarnedAndNotWhileAStarIsWithheld) {
    struct Case {
        const char* name;
        GameResultType type;
        int star, bolt, rankUp;
        bool starCooling;
        bool offer, starRefresh, red;
    };
    // A star counts as withheld only for a win that brings none while the crate cools. The last
    // case has the same cooldown, but a defeat has no star to withhold, so its bolts can still be
    // multiplied.
    const Case cases[] = {
        {"nothing earned", GameResultType::Defeated, 0, 0, 0, false, false, false, false},
        {"bolts from a defeat", GameResultType::Defeated, 0, 10, 0, false, true, false, false},
        {"a win with its star", GameResultType::Win, 1, 5, 0, false, true, false, false},
        {"a win whose star was withheld", GameResultType::Win, 0, 5, 0, true, false, true, true},
        {"a defeat while the crate cools", GameResultType::Defeated, 0, 5, 0, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one profile, so each sets the cooldown it needs or clears what an
        // earlier one left.
        if (c.starCooling) CoolTheStarCrate();
        else users().RemoveCooldownInstance(CratesSystem::Instance()->GetShopProduct(CrateType::Star)->CoolDownId());
        const auto r = Result(c.type);
        screens->Show(r, Reward(r, c.star, c.bolt, c.rankUp), *users().CurrentCharacter());
        ResultUI& shown = *screens->shown;
        // Compares addresses: a win must pick the victory screen itself, and a defeat must not.
        EXPECT_EQ(&shown == &screens->victory, c.type == GameResultType::Win);
        EXPECT_EQ(shown.doubleShown, c.offer);
        EXPECT_EQ(shown.starRefreshShown, c.starRefresh);
        EXPECT_EQ(shown.starRed, c.red);
        EXPECT_EQ(shown.starShown, c.type == GameResultType::Win);
        EXPECT_EQ(shown.shownAlly, CharacterId::None) << "no ally outside team modes";
    }
    // The same kind of win in a team mode, where the ally from the fixture's function appears.
    auto team = Result(GameResultType::Win);
    team.gameMode = GameMode::TeamSoccer;
    screens->Show(team, Reward(team, 1, 1, 0), *users().CurrentCharacter());
    EXPECT_EQ(screens->shown->shownAlly, CharacterId::Jumper);
    EXPECT_EQ(screens->shown->title, "VICTORY!");
}

TEST_F(ResultRules, MultiplyingAddsTheEarnedStarsAndBoltsOnceMoreForEachStepAndOnlyOnce) {
    // Read from the offers instead of written as a number, so the sums below follow the multiplier
    // in use.
    const int m = ResultRewardOffers::Multiplier();
    const auto r = Result(GameResultType::Win);
    // Taken before Show, so the totals below also prove that showing the screen pays nothing by
    // itself.
    const int stars = users().StarCount(), bolts = users().BoltCount();
    screens->Show(r, Reward(r, 1, 10, 20), *users().CurrentCharacter());
    ResultUI& shown = *screens->shown;
    ASSERT_TRUE(shown.doubleShown);
    auto watching = shown.OnClickDoubleRewards();
    RunSeconds(7.0f);  // the advert runs to its end
    ASSERT_TRUE(watching.IsCompleted());
    EXPECT_EQ(users().StarCount(), stars + 1 * (m - 1));
    // The 30 is 10 for kills plus 20 for the rank. The base reward is not paid again: with a
    // multiplier of 3, for example, 60 bolts are added.
    EXPECT_EQ(users().BoltCount(), bolts + 30 * (m - 1));
    EXPECT_FALSE(shown.doubleShown);
    // This text covers the kill bolts alone, so it reads 10 times the multiplier and leaves out
    // the 20 for the rank.
    EXPECT_EQ(shown.boltText, std::to_string(10 * m));
    // What it added is said where the offer was.
    EXPECT_EQ(shown.notice, GrantedRewardsText(1 * (m - 1), 30 * (m - 1)));
    EXPECT_NE(shown.notice, "");
    // Refreshing works out the offer afresh, and the earned reward is still there, so the screen
    // has to remember that the offer was used.
    shown.RefreshDoubleRewardButton();
    EXPECT_FALSE(shown.doubleShown) << "the offer is gone for the rest of the screen";
}

TEST_F(ResultRules, WinningTheWithheldStarBackTurnsItGreenAndBringsBackTheMultiplyOffer) {
    CoolTheStarCrate();
    const auto r = Result(GameResultType::Win);
    const int stars = users().StarCount();
    screens->Show(r, Reward(r, 0, 5, 0), *users().CurrentCharacter());
    ResultUI& shown = *screens->shown;
    ASSERT_TRUE(shown.starRefreshShown);
    EXPECT_NE(shown.notice.find("Star Crate is charging"), std::string::npos) << "why there is no star";
    (void)AdsManager::Instance()->IsReady(AdsUnitId::RenewStarCrate, true);
    // The fixture does not ask for this advert, so it is requested here and given its own time to
    // load.
    RunSeconds(1.5f);
    auto watching = shown.OnClickStarRefresh();
    RunSeconds(7.0f);
    ASSERT_TRUE(watching.IsCompleted());
    EXPECT_EQ(users().StarCount(), stars + 1);
    EXPECT_FALSE(shown.starRed);
    EXPECT_EQ(shown.starText, "1");
    EXPECT_EQ(shown.notice, GrantedRewardsText(1, 0));
    // Watching the advert also ends the crate's cooldown. With no star withheld any longer, the
    // multiply offer may come back.
    EXPECT_FALSE(users().IsCooldown(CratesSystem::Instance()->GetShopProduct(CrateType::Star)->CoolDownId()));
    EXPECT_TRUE(shown.doubleShown);
}

TEST_F(ResultRules, TheTrophyBarPassesThroughEveryRankClimbed) {
    auto* trophies = TrophySystem::Instance();
    struct Case {
        int oldRank, oldTrophy, newTrophy;
        std::size_t segments;
    };
    // The thresholds are read from the trophy system, so the cases keep their meaning when the
    // settings change.
    const int r1 = trophies->GetRequiredTrophy(1), r2 = trophies->GetRequiredTrophy(2);
    // One segment for each rank touched. Staying below the first threshold gives one, going from
    // rank 0 past the second gives three, and landing exactly on the first gives two because
    // reaching the number is enough to climb.
    for (const Case c : {Case{0, 2, r1 - 1, 1}, Case{0, 2, r2 + 1, 3}, Case{0, r1 - 1, r1, 2}}) {
        SCOPED_TRACE(c.newTrophy);
        // The old state is a separate record, while the profile already holds the new one. The
        // screen needs both: it animates from the record passed to Show up to the current pilot's
        // trophies.
        UserCharacterData before;
        before.id = CharacterId::Bomber;
        before.rank = c.oldRank;
        before.trophy = c.oldTrophy;
        auto& now = *users().CurrentCharacter();
        now.trophy = c.newTrophy;
        now.rank = trophies->GetRank(c.newTrophy);
        const auto r = Result(GameResultType::Win);
        screens->Show(r, Reward(r, 1, 0, 0, c.newTrophy - c.oldTrophy), before);
        const auto& segs = screens->shown->segments;
        ASSERT_EQ(segs.size(), c.segments);
        // One punch for each rank climbed, which is one less than the number of segments.
        EXPECT_EQ(screens->shown->rankPunches, static_cast<int>(c.segments) - 1);
        EXPECT_EQ(segs.front().from, c.oldTrophy);
        EXPECT_EQ(segs.back().to, c.newTrophy);
        // After the first segment, each one starts at the bottom of its own rank, so the bar
        // refills from empty instead of carrying on from the old position.
        for (std::size_t i = 1; i < segs.size(); ++i) EXPECT_EQ(segs[i].from, segs[i].low);
    }
}

class RewardRules : public ScreensTest {
protected:
    // Each item is copied into an object of its own, so a list does not share items with another
    // or with the values it was made from.
    static ItemList List(std::initializer_list<ItemData> items) {
        ItemList list;
        for (const auto& i : items) list.items.push_back(std::make_shared<ItemData>(i));
        return list;
    }
};

TEST_F(RewardRules, PagesComeFirstThenTilesOfEverythingWhenSomeItemHasNoPage) {
    ASSERT_TRUE(StartUp());
    auto* rewards = RewardUI::Instance();
    struct Case {
        const char* name;
        ItemList list;
        std::size_t pages, tiles;
        bool wide;
    };
    const ItemData pilot{ItemType::Character, 1, "Stealth"}, mode{ItemType::GameMode, 1, "DodgeBall"};
    const ItemData coins{ItemType::Coin, 100, ""}, card{ItemType::CharacterCard, 5, "Bomber"};
    // Pilots and modes have pages; coins and cards do not. One item without a page is enough to
    // bring tiles for the whole list, so the pilot in the second case appears both as a page and
    // as a tile. Equal items are not merged: two lots of coins and two of cards make four tiles.
    const Case cases[] = {
        {"pages only", List({pilot, mode}), 2, 0, false},
        {"a page and coins", List({pilot, coins}), 1, 2, false},
        {"four tiles", List({coins, card, card, coins}), 0, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto closed = rewards->Show(c.list);
        EXPECT_EQ(rewards->rewardPages.size(), c.pages);
        EXPECT_EQ(rewards->rewardItems.size(), c.tiles);
        // Each OK turns one page, and the last one leads to the tiles or, if there are none,
        // closes the screen.
        for (std::size_t p = 0; p < c.pages; ++p) rewards->OnClickPageOK();
        if (c.tiles == 0) {
            EXPECT_TRUE(closed.IsCompleted()) << "the last page closes the screen";
            continue;
        }
        EXPECT_TRUE(rewards->tilesShown);
        EXPECT_EQ(rewards->wideRow, c.wide);
        // One interval for each tile is enough for all of them to come out, and the index has to
        // stop at their number.
        RunSeconds(RewardUI::kTileInterval * float(c.tiles));
        EXPECT_EQ(rewards->showRewardItemIndex, static_cast<int>(c.tiles));
        // Having all tiles out does not close the screen; that waits for the player's OK.
        EXPECT_FALSE(closed.IsCompleted());
        rewards->OnClickOK();
        EXPECT_TRUE(closed.IsCompleted());
    }
}

// A new pilot's page gives its speed and power as figures, and comes with a clip that is shipped.
TEST_F(RewardRules, ACharacterPageShowsItsFiguresWithItsOwnSound) {
    ASSERT_TRUE(StartUp());
    auto* rewards = RewardUI::Instance();
    // The shipped list of clips, keyed by name. Looking the page's sound up in it catches a name
    // that is set in code but has no clip.
    const auto clips = engine::Resources::Load("Settings/Audio/SoundEffects");
    ASSERT_TRUE(clips);
    for (CharacterId id : {CharacterId::Stealth, CharacterId::Bomber}) {
        SCOPED_TRACE(engine::EnumToString(id));
        (void)rewards->Show(List({{ItemType::Character, 1, engine::EnumToString(id)}}));
        const auto s = CharacterManager::Instance()->GetCharacterSettings(id);
        EXPECT_EQ(rewards->pageSpeed, fmt::format("{0:.1f}", s->speed));
        // The factor is shown times 100 with one decimal, so 0.254 would read "25.4".
        EXPECT_EQ(rewards->pagePower, fmt::format("{0:.1f}", s->ballAccFactor * 100.0f));
        EXPECT_EQ(rewards->pageSound, "Common_rewardNewShip");
        EXPECT_TRUE(clips->json->contains(rewards->pageSound));
        // Closed before the next turn, so each page is shown from a fresh start.
        rewards->Close(true);
    }
    (void)rewards->Show(List({{ItemType::GameMode, 1, "TeamSoccer"}}));
    EXPECT_EQ(rewards->pageSound, "Common_rewardNewMode");
    EXPECT_TRUE(clips->json->contains(rewards->pageSound));
    rewards->Close(true);
}

// A crate's contents wait for the crate to burst open, then come out one at a time; a plain
// reward window shows no crate.
TEST_F(RewardRules, ACrateOpensBeforeItsContentsComeOutOneByOne) {
    ASSERT_TRUE(StartUp());
    auto* rewards = RewardUI::Instance();
    const ItemList held = List({{ItemType::Coin, 120, ""}, {ItemType::CharacterCard, 4, "Bomber"}, {ItemType::CharacterCard, 2, "Defender"}});
    (void)rewards->ShowCrate(CrateType::Recycler, held);
    ASSERT_TRUE(rewards->showing());
    EXPECT_TRUE(rewards->crateOpening);
    EXPECT_FALSE(rewards->tilesShown);
    // Half the shake, so the crate must still be shut at this point.
    RunSeconds(RewardUI::kCrateShakeSeconds * 0.5f);
    EXPECT_TRUE(rewards->crateOpening);
    EXPECT_EQ(rewards->showRewardItemIndex, 0) << "nothing out while it rattles";
    // The other half and a little over, so that the end of the shake is passed whatever the
    // rounding of the frames. The extra 0.05 s has to stay shorter than a tile's interval, or a
    // second tile would be out as well.
    RunSeconds(RewardUI::kCrateShakeSeconds * 0.5f + 0.05f);
    EXPECT_FALSE(rewards->crateOpening);
    EXPECT_TRUE(rewards->tilesShown);
    // The first item comes out with the burst itself; each of the others then takes one interval.
    EXPECT_EQ(rewards->showRewardItemIndex, 1);
    RunSeconds(RewardUI::kTileInterval);
    EXPECT_EQ(rewards->showRewardItemIndex, 2);
    RunSeconds(RewardUI::kTileInterval);
    EXPECT_EQ(rewards->showRewardItemIndex, 3);
    rewards->Close(true);
    (void)rewards->Show(held);
    EXPECT_FALSE(rewards->crateOpening);
    // Without a crate there is nothing to wait for, and the first tile is out as soon as the
    // window opens.
    EXPECT_EQ(rewards->showRewardItemIndex, 1);
    rewards->Close(true);
}

TEST_F(RewardRules, TheCoinsForAnAdvertGiveExactlyFiveHundredAndShowThem) {
    ASSERT_TRUE(StartIn("NewMainMenu"));
    (void)AdsManager::Instance()->IsReady(AdsUnitId::CoinCharge, true);
    RunSeconds(1.5f);
    // Read before the offer is made, so that the check at the end measures the whole change.
    const int coins = users().CoinCount();
    // The task stays open through the question, the advert and the reward window, so the test
    // plays the player's part while it waits.
    auto charging = TopRightUI::ChargeCoinWithAds();
    auto* box = MessageBox::Instance();
    ASSERT_TRUE(box->showing());
    EXPECT_EQ(box->message, "Watch a short video and earn 500 coins?");
    EXPECT_EQ(box->okText, "Free Coins");
    Click(box->okButton);
    // Long enough for the advert to play to its end, after which the reward window has to be up.
    RunSeconds(7.0f);
    auto* rewards = RewardUI::Instance();
    ASSERT_TRUE(rewards->showing());
    ASSERT_EQ(rewards->rewardItems.size(), 1u);
    EXPECT_EQ(rewards->rewardItems[0].itemType, ItemType::Coin);
    EXPECT_EQ(rewards->rewardItems[0].count, 500);
    EXPECT_EQ(users().CoinCount(), coins + 500);
    rewards->OnClickOK();
    // The task waits for the reward window to close, and one frame lets it carry on and finish.
    Run(1);
    ASSERT_TRUE(charging.IsCompleted());
    EXPECT_TRUE(charging.Result());
}

TEST_F(RewardRules, TheLoadingCoverFadesInOverAQuarterSecondBeforeTheSceneChanges) {
    ASSERT_TRUE(StartUp());
    // The cover from start-up must be gone first, or the opacity measured below would not belong
    // to this fade.
    ASSERT_TRUE(WaitForCover());
    Bootstrap::Instance()->LoadScene("TrophyRoad");
    auto* cover = Bootstrap::Instance()->loadingUI;
    // A frame lasts 0.02 s. The fade is about half done here, and the wide bounds tell a gradual
    // fade from a jump without fixing its curve.
    Run(6);  // 0.12 s
    EXPECT_EQ(ActiveScene(), "Title");
    EXPECT_GT(cover->opacity(), 0.2f);
    EXPECT_LT(cover->opacity(), 0.95f);
    Run(5);  // 0.22 s
    EXPECT_EQ(ActiveScene(), "Title");
    // The 15 frames so far pass the quarter second, so the cover is closed and the scene may
    // change behind it.
    Run(4);  // 0.30 s
    EXPECT_EQ(ActiveScene(), "TrophyRoad");
}

}  // namespace
}  // namespace Velkor
