// The screens between matches driven by device events inside the game's real start-up: what the
// player does reaches the stored profile, and a restart shows the same profile.
#include "core/update/update_manager.h"
#include "profile/characters/character_manager.h"
#include "profile/crates/crates_system.h"
#include "profile/trophy/trophy_system.h"
#include "rules/modes/game_mode_manager.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/settings_ui.h"
#include "screens/kit/widgets.h"
#include "screens/menu/main_menu_ui.h"
#include "screens/result/reward_ui.h"
#include "screens/title/intro_ui.h"
#include "screens/trophy/trophy_road_ui.h"
#include "screens/upgrade/upgrade_ui.h"
#include "tests/screens/screens_fixture.h"

#include <fstream>

namespace Velkor {
namespace {

using velkor::testing::ScreensTest;

class Flow : public ScreensTest {
protected:
    // Closes the reward dialog the way a player does: OK on each page, then OK on the tiles.
    void DismissRewards() {
        auto* rewards = RewardUI::Instance();
        // A failed ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_NE(rewards, nullptr);
        // The limit of ten rounds turns a dialog that never closes into a failed check below and
        // not an endless loop.
        for (int i = 0; i < 10 && rewards->showing(); ++i) {
            // The button's name depends on what is left: "page ok" while reward pages remain, "ok"
            // once only the tiles are shown. It is looked up again each round because the click
            // before may have changed which one applies.
            auto* ok = rewards->window()->Find(rewards->rewardPages.empty() ? "ok" : "page ok");
            ASSERT_NE(ok, nullptr);
            Click(ok);
            Run(2);
        }
        EXPECT_FALSE(rewards->showing());
    }
};

TEST_F(Flow, TheTitleTapLeadsToTheTutorialOnTheFirstRunAndToTheMainMenuAfterwards) {
    struct Case {
        bool tutorialDone;
        const char* scene;
    };
    for (const Case c : {Case{false, "Tutorial"}, Case{true, "NewMainMenu"}}) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(Restart());
        EXPECT_EQ(ActiveScene(), "Title");
        auto* intro = Screen<IntroUI>("TitleUI");
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(intro->stage, IntroUI::Stage::Ready);
        EXPECT_NE(intro->startButton->label().text().find("CLICK OR PRESS ENTER"), std::string::npos) << "a desktop is not tapped";
        if (c.tutorialDone) users().FinishTutorial();
        ASSERT_TRUE(WaitForCover());
        Tap(intro->tapButtonArea);
        // Behind the cover: it fades in over a quarter second before the load.
        auto* cover = Bootstrap::Instance()->loadingUI;
        EXPECT_TRUE(cover->visible());
        EXPECT_LT(cover->opacity(), 1.0f);
        EXPECT_TRUE(WaitForScene(c.scene, 600));
    }
}

TEST_F(Flow, AFreeCrateIsClaimedOpenedOnTheRewardScreenAndKeptInTheStoredProfile) {
    ASSERT_TRUE(StartUp());
    // A new player's free crate waits a day; this one is ready.
    users().RemoveCooldownInstance("shop_product_crate_tavri");
    // The menu is loaded only after the cooldown is removed, so its crate button is built from the
    // ready state.
    Bootstrap::Instance()->LoadScene("NewMainMenu");
    ASSERT_TRUE(WaitForScene("NewMainMenu"));
    auto* menu = Screen<NewMainMenuUI>("NewMainMenuUI");
    ASSERT_NE(menu, nullptr);
    auto* crate = menu->Crate(CrateType::Tavri);
    ASSERT_TRUE(crate->claimShown);
    Click(crate->claimButton);
    Run(5);
    auto* rewards = RewardUI::Instance();
    ASSERT_TRUE(rewards->showing());
    // A crate may give tiles, pages or both. Only a dialog with neither is wrong.
    EXPECT_FALSE(rewards->rewardItems.empty() && rewards->rewardPages.empty());
    DismissRewards();
    EXPECT_FALSE(crate->claimShown) << "the free crate cools down once opened";
    // From here on the checks use the stored JSON and users(), not menu or crate, which belong to
    // the run before the restart.
    const auto stored = StoredProfileAfterRestart();
    EXPECT_TRUE(stored["cooldownMap"].contains("shop_product_crate_tavri"));
    EXPECT_EQ(stored["stats"]["cratesStats"]["tavriOpenCount"], 1);
    EXPECT_TRUE(users().IsCooldown("shop_product_crate_tavri"));
}

TEST_F(Flow, ATrophyRoadStepIsClaimedAndItsPilotUnlockedAndUpgradedOnTheCharacterScreen) {
    ASSERT_TRUE(StartUp());
    users().CurrentCharacter()->trophy = 12;  // past the first step of the road
    ASSERT_TRUE(users().SaveUserDataAsync().Result());
    Bootstrap::Instance()->LoadScene("TrophyRoad");
    ASSERT_TRUE(WaitForScene("TrophyRoad"));
    auto* road = Screen<TrophyRoadUI>("TrophyRoadUI");
    ASSERT_NE(road, nullptr);
    auto* first = road->Item(0);
    ASSERT_TRUE(first->claimShown);
    EXPECT_FALSE(road->Item(1)->claimShown);
    Click(first->claimButton);
    Run(5);
    EXPECT_TRUE(first->claimedShown);
    EXPECT_TRUE(RewardUI::Instance()->showing());
    // The pilot's page offers to go and unlock it: that opens the character screen with it chosen.
    Click(RewardUI::Instance()->window()->Find("page ok"));
    ASSERT_TRUE(WaitForScene("New_Upgrade"));
    EXPECT_TRUE(users().IsUnlockableCharacter(CharacterId::Stealth));
    {
        const auto stored = StoredProfileAfterRestart();
        EXPECT_EQ(stored["claimedTrophyRoadIndices"], nlohmann::json::array({0}));
        EXPECT_EQ(stored["unlockableCharacterIds"], nlohmann::json::array({4}));
    }
    Bootstrap::Instance()->LoadScene("New_Upgrade", "Stealth");
    ASSERT_TRUE(WaitForScene("New_Upgrade"));
    auto* screen = Screen<UpgradeUI>("UpgradeUI");
    ASSERT_EQ(screen->selectedCharacterItem->characterId, CharacterId::Stealth);
    ASSERT_TRUE(screen->characterSummary.unlockShown);
    Click(screen->characterSummary.unlockButton);
    EXPECT_TRUE(users().HasCharacter(CharacterId::Stealth));
    EXPECT_EQ(users().SelectedCharacterId(), CharacterId::Stealth);
    // The whole screen shows it owned at once: no padlock in the list, its cards in the panel.
    EXPECT_FALSE(screen->selectedCharacterItem->locked);
    EXPECT_FALSE(screen->selectedCharacterItem->unlockable);
    EXPECT_NE(screen->characterStats.cards, "0");
    EXPECT_TRUE(screen->characterSummary.owned);
    // Enough cards and coins for the first level.
    const auto& cost = *CharacterManager::Instance()->settings.data->upgrades[0];
    users().GetCharacter(CharacterId::Stealth)->card = cost.requiredCards;
    users().SetCoinCount(cost.requiredCoins + 5);
    screen->characterStats.Refresh();
    ASSERT_TRUE(screen->characterStats.upgradeUsable);
    Click(screen->characterStats.upgradeButton);
    Run(3);
    EXPECT_EQ(users().GetCharacter(CharacterId::Stealth)->level, 1);
    EXPECT_EQ(screen->characterStats.level, "2");
    const auto stored = StoredProfileAfterRestart();
    EXPECT_EQ(stored["selectedCharacterId"], 4);
    EXPECT_EQ(stored["ownedCharactersMap"]["Stealth"]["level"], 1);
    EXPECT_EQ(stored["currencyMap"]["Coin"]["count"], 5);
    EXPECT_EQ(users().GetCharacter(CharacterId::Stealth)->level, 1);
    EXPECT_EQ(users().CoinCount(), 5);
    // The upgrade is reported with the ship in lower case and its new level.
    std::ifstream log(analyticsFile());
    nlohmann::json upgrade;
    for (std::string line; std::getline(log, line);)
        if (auto j = nlohmann::json::parse(line, nullptr, false); j.is_object() && j.value("name", "") == "event_ship_upgrade") upgrade = j;
    ASSERT_TRUE(upgrade.is_object());
    EXPECT_EQ(upgrade.dump().find("Stealth"), std::string::npos) << upgrade.dump();
    EXPECT_NE(upgrade.dump().find("\"stealth\""), std::string::npos) << upgrade.dump();
    EXPECT_NE(upgrade.dump().find("\"level\""), std::string::npos) << upgrade.dump();
}

// Several rewards reached: one claim keeps the road where the person scrolled it, and the rest
// are claimed at once and shown together.
TEST_F(Flow, TheTrophyRoadClaimsEveryRewardReachedAtOnceAndKeepsItsPlace) {
    ASSERT_TRUE(StartUp());
    const auto& road = TrophySystem::Instance()->GetTrophyRoadRewards();
    ASSERT_GE(road.size(), 4u);
    users().CurrentCharacter()->trophy = road[2]->requiredTrophyCount;  // three reached
    ASSERT_TRUE(users().SaveUserDataAsync().Result());
    Bootstrap::Instance()->LoadScene("TrophyRoad");
    ASSERT_TRUE(WaitForScene("TrophyRoad"));
    auto* screen = Screen<TrophyRoadUI>("TrophyRoadUI");
    ASSERT_NE(screen, nullptr);
    RunSeconds(1.5f);  // the road's own scroll to the marker is over
    EXPECT_EQ(screen->Claimable(), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(screen->claimAllShown);
    EXPECT_EQ(screen->claimAllButton->label().text(), "CLAIM ALL (3)");

    screen->trophyScrollRect->SetNormalizedPosition({0.4f, 0});
    Click(screen->Item(0)->claimButton);
    Run(2);
    RewardUI::Instance()->Close(true);
    EXPECT_NEAR(screen->trophyScrollRect->normalizedPosition().x, 0.4f, 1e-4f);
    EXPECT_TRUE(screen->claimAllShown);

    const int coins = users().CoinCount();
    Click(screen->claimAllButton);
    Run(2);
    EXPECT_TRUE(screen->Claimable().empty());
    EXPECT_FALSE(screen->claimAllShown);
    for (int i : {0, 1, 2}) EXPECT_TRUE(screen->Item(i)->claimedShown) << i;
    EXPECT_FALSE(screen->Item(3)->claimedShown);
    EXPECT_NEAR(screen->trophyScrollRect->normalizedPosition().x, 0.4f, 1e-4f);
    ASSERT_TRUE(RewardUI::Instance()->showing());
    EXPECT_GE(RewardUI::Instance()->rewardPages.size() + RewardUI::Instance()->rewardItems.size(), 2u);
    EXPECT_GE(users().CoinCount(), coins);
    const auto stored = StoredProfileAfterRestart();
    EXPECT_EQ(stored["claimedTrophyRoadIndices"], nlohmann::json::array({0, 1, 2}));
}

TEST_F(Flow, AModesPlayButtonLoadsThatModesMatchScene) {
    ASSERT_TRUE(StartIn("NewMainMenu"));
    auto* menu = Screen<NewMainMenuUI>("NewMainMenuUI");
    auto* soccer = menu->ModeButton(GameMode::TeamSoccer);
    ASSERT_NE(soccer, nullptr);
    // A new player's first mode waits behind its unlock cover.
    ASSERT_TRUE(soccer->unlockable);
    // Unlockable is not yet playable: the play button stays off until the cover's unlock button is
    // clicked.
    EXPECT_FALSE(soccer->playUsable);
    Click(soccer->unlockableCover->Find("unlock"));
    EXPECT_FALSE(users().IsLockedGameMode(GameMode::TeamSoccer));
    ASSERT_TRUE(soccer->playUsable);
    Click(soccer->playButton);
    for (auto& b : menu->modeButtons) EXPECT_FALSE(b->playUsable) << "one tap starts one match";
    // The chosen mode is already set here, before the wait for the match scene, so the scene can
    // rely on it while loading.
    EXPECT_EQ(GameModeManager::Instance()->CurrentMode(), GameMode::TeamSoccer);
    EXPECT_TRUE(WaitForScene("TeamSoccer", 600));
}

TEST_F(Flow, TheKeyboardAloneMovesTheFocusAndPressesAButton) {
    ASSERT_TRUE(StartIn("NewMainMenu"));
    auto* menu = Screen<NewMainMenuUI>("NewMainMenuUI");
    // Tab round the controls until the settings button has the focus, then Enter.
    for (int i = 0; i < 40 && ui->focused() != menu->topRight.settingsButton; ++i) Press(engine::Key::Tab);
    // The loop above also ends after 40 presses of Tab, so this tells a button that was reached
    // from one that Tab never gets to.
    ASSERT_EQ(ui->focused(), menu->topRight.settingsButton);
    Press(engine::Key::Enter);
    EXPECT_TRUE(SettingsUI::Instance()->showing());
}

}  // namespace
}  // namespace Velkor

namespace Velkor {
namespace {

class Title : public velkor::testing::ScreensTest {};

TEST_F(Title, TheVersionChecksOutcomeDecidesWhetherTheTapWaitsBehindAnUpdatePanel) {
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(WaitForCover());
    auto* updates = UpdateManager::Instance();
    auto* intro = Screen<IntroUI>("TitleUI");
    struct Case {
        const char* name;
        // Left empty, a version stands for no answer from the version check. When both are newer
        // than the running version, the minimum decides and the update is mandatory.
        std::optional<std::string> current, minimum;
        IntroUI::Stage stage;
    };
    const Case cases[] = {
        {"no newer version", std::nullopt, std::nullopt, IntroUI::Stage::Ready},
        {"a newer version", "99.0.0", std::nullopt, IntroUI::Stage::OptionalUpdate},
        {"this version too old", "99.0.0", "98.0.0", IntroUI::Stage::MandatoryUpdate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        updates->RemoteCurrentVersion = c.current ? Version::Parse(*c.current) : std::nullopt;
        updates->RemoteMinimumVersion = c.minimum ? Version::Parse(*c.minimum) : std::nullopt;
        // Panels and stage are put back by hand, since all cases share one title screen and a
        // panel left open by one would spoil the next.
        Kit::SetShown(intro->optionalUpdate, false);
        Kit::SetShown(intro->mandantoryUpdate, false);
        intro->stage = IntroUI::Stage::Waiting;
        intro->CheckUpdate();
        Run(1);
        EXPECT_EQ(intro->stage, c.stage);
        EXPECT_EQ(intro->optionalUpdate->active, c.stage == IntroUI::Stage::OptionalUpdate);
        EXPECT_EQ(intro->mandantoryUpdate->active, c.stage == IntroUI::Stage::MandatoryUpdate);
    }
    // Later on the optional panel lets the player in.
    updates->RemoteMinimumVersion.reset();
    // The last case left 99.0.0 as the current version. With the minimum gone, the same check now
    // gives the optional panel, which has the "later" button.
    Kit::SetShown(intro->mandantoryUpdate, false);
    intro->CheckUpdate();
    Click(intro->optionalUpdate->Find("later"));
    EXPECT_EQ(intro->stage, IntroUI::Stage::Ready);
    EXPECT_FALSE(intro->optionalUpdate->active);
    // Choosing "later" must lead to the same state as having no update: stage Ready and the tap
    // usable.
    EXPECT_TRUE(intro->tapUsable);
    EXPECT_EQ(IntroUI::GetUpdateURL(), std::string(IntroUI::kUpdateHost) + "/update_android");
}

}  // namespace
}  // namespace Velkor

namespace Velkor {
namespace {

class MenuMessage : public velkor::testing::ScreensTest {};

// A match its server could not finish comes back to the menu with the reason, shown once; an
// ordinary return shows nothing.
TEST_F(MenuMessage, TheMenuSaysWhyAMatchCameBackUnfinished) {
    ASSERT_TRUE(StartIn("NewMainMenu"));
    EXPECT_FALSE(MessageBox::Instance()->showing());
    Bootstrap::Instance()->LoadScene("NewMainMenu", "The server ended the match. Your profile is safe.");
    ASSERT_TRUE(WaitForScene("NewMainMenu"));
    Run(3);
    ASSERT_TRUE(MessageBox::Instance()->showing());
    EXPECT_EQ(MessageBox::Instance()->message, "The server ended the match. Your profile is safe.");
    // It offers the mode again, and its yes plays it.
    EXPECT_EQ(MessageBox::Instance()->okText, "Play again");
    const GameMode mode = GameModeManager::Instance()->CurrentMode();
    MessageBox::Instance()->OnClickOK();
    ASSERT_TRUE(WaitForScene(engine::EnumToString(mode)));
}

}  // namespace
}  // namespace Velkor
