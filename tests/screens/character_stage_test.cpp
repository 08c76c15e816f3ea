// The ship's stage between matches: a change of ship goes out then in, by take-off and landing on
// the character screen and by dissolving on the main menu, and only the last choice comes in.
#include "screens/menu/character_stage.h"

#include "profile/user/user_manager.h"
#include "screens/upgrade/upgrade_ui.h"
#include "tests/screens/screens_fixture.h"

#include <gtest/gtest.h>

namespace Velkor {
namespace {

using ShipStage = velkor::testing::ScreensTest;
using Phase = CharacterStage::Phase;
using Look = CharacterStage::SwapLook;

TEST_F(ShipStage, AChangeOfShipGoesOutThenInAndOnlyTheLastChoiceComes) {
    struct Case {
        Look look;
        const char* leaving;  // the clip as the old ship goes
        const char* arriving;
    };
    for (const Case c : {Case{Look::Land, "Upgrade_TakingOff", "Upgrade_landing"}, Case{Look::Dissolve, "", "Common_shipIn"}}) {
        SCOPED_TRACE(c.arriving);
        auto* object = engine::GameObject::Create("Stage");
        auto* stage = object->AddComponent<CharacterStage>();
        stage->swapLook = c.look;
        stage->ShowCharacter(CharacterId::Bomber);  // the first comes at once
        EXPECT_EQ(stage->phase(), Phase::Arriving);
        EXPECT_EQ(stage->shownCharacter, CharacterId::Bomber);
        RunSeconds(stage->blendingTime + 0.05f);
        EXPECT_EQ(stage->phase(), Phase::Idle);
        EXPECT_EQ(stage->dissolve(), 0.0f);

        stage->ShowCharacter(CharacterId::Defender);
        EXPECT_EQ(stage->phase(), Phase::Leaving);
        EXPECT_EQ(stage->shownCharacter, CharacterId::Bomber) << "the old ship is still going";
        if (*c.leaving) {
            EXPECT_EQ(stage->lastClip(), c.leaving);
        }
        RunSeconds(stage->blendingTime * 0.5f);
        if (c.look == Look::Dissolve) {
            EXPECT_NEAR(stage->dissolve(), 0.5f, 0.1f);
        }
        stage->ShowCharacter(CharacterId::Stealth);  // chosen again while it leaves
        EXPECT_EQ(stage->phase(), Phase::Leaving);
        RunSeconds(stage->blendingTime * 0.5f + 0.05f);
        EXPECT_EQ(stage->phase(), Phase::Arriving);
        EXPECT_EQ(stage->shownCharacter, CharacterId::Stealth) << "only the last choice comes in";
        EXPECT_EQ(stage->lastClip(), c.arriving);
        RunSeconds(stage->blendingTime + 0.05f);
        EXPECT_EQ(stage->phase(), Phase::Idle);
        EXPECT_EQ(stage->dissolve(), 0.0f);
        // The same ship again stays; a replay takes it off and back.
        stage->ShowCharacter(CharacterId::Stealth);
        EXPECT_EQ(stage->phase(), Phase::Idle);
        stage->Replay();
        EXPECT_EQ(stage->phase(), Phase::Leaving);
        RunSeconds(2 * stage->blendingTime + 0.1f);
        EXPECT_EQ(stage->phase(), Phase::Idle);
        EXPECT_EQ(stage->shownCharacter, CharacterId::Stealth);
        engine::Destroy(object);
        Run(1);
    }
}

// On the character screen an unlock lifts the new ship off the pad and lands it again.
TEST_F(ShipStage, AnUnlockOnTheCharacterScreenReplaysTheLanding) {
    ASSERT_TRUE(StartUp());
    users().AddUnlockableCharacter(CharacterId::Stealth);
    Bootstrap::Instance()->LoadScene("New_Upgrade", "Stealth");
    ASSERT_TRUE(WaitForScene("New_Upgrade"));
    auto* screen = Screen<UpgradeUI>("UpgradeUI");
    auto* stage = Screen<CharacterStage>("CharacterStage");
    ASSERT_TRUE(screen && stage);
    RunSeconds(2 * stage->blendingTime + 0.1f);
    ASSERT_EQ(stage->phase(), Phase::Idle);
    ASSERT_TRUE(screen->characterSummary.unlockShown);
    Click(screen->characterSummary.unlockButton);
    EXPECT_EQ(stage->phase(), Phase::Leaving);
    EXPECT_EQ(stage->lastClip(), "Upgrade_TakingOff");
}

}  // namespace
}  // namespace Velkor
