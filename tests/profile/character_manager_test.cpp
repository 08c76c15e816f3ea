/*
 * Checks the character roster, the saved selection, the cost of upgrades and the rating bars. The
 * first three run against a started game and reach the managers through their singletons, so
 * StartUp() must succeed before anything else is asked. The rating bars are a plain function and
 * need no fixture.
 */
#include "profile/characters/character_manager.h"

#include "profile/user/user_manager.h"
#include "tests/support/startup_fixture.h"

#include <set>

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

class CharacterManagerTest : public StartUpTest {
protected:
    CharacterManager& characters() { return *CharacterManager::Instance(); }
    UserManager& users() { return *UserManager::Instance(); }
};

TEST_F(CharacterManagerTest, ShipsSixPublicCharactersEachWithItsOwnSkill) {
    ASSERT_TRUE(StartUp());
    ASSERT_EQ(characters().CharacterIds.size(), 6u);
    // A set drops duplicates, so a size of six at the end means that no two characters share a
    // skill.
    std::set<Skills::SkillId> skills;
    for (auto id : characters().CharacterIds) {
        auto s = characters().GetCharacterSettings(id);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->id, id);
        skills.insert(s->skillId);
        EXPECT_TRUE(characters().GetRaritySettings(s->rarity));
    }
    EXPECT_EQ(skills.size(), 6u);
    engine::LogCapture log;
    EXPECT_FALSE(characters().GetCharacterSettings(CharacterId::None));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[CharacterManager:GetCharacterSettings] Can't find character id: None"));
}

TEST_F(CharacterManagerTest, ANewProfileOwnsTheDefaultAndAWithdrawnSelectionFallsBack) {
    ASSERT_TRUE(StartUp());
    const auto def = characters().DefaultCharacterId();
    EXPECT_EQ(users().OwnedCharacterIds(), std::vector<CharacterId>{def});
    EXPECT_EQ(users().SelectedCharacterId(), def);

    users().SetSelectedCharacterId(CharacterId::None);  // nothing on offer selected
    ASSERT_TRUE(users().SaveUserDataAsync().Result());
    // The selection is saved first, because the fallback to the default is expected when the
    // profile is loaded again.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(users().SelectedCharacterId(), def);
}

TEST_F(CharacterManagerTest, UpgradesSpendExactlyTheCostUpToTheLastLevel) {
    ASSERT_TRUE(StartUp());
    const auto id = characters().DefaultCharacterId();
    auto c = users().GetCharacter(id);
    const auto& table = characters().settings.data->upgrades;
    // Entry 0 is the price of going from level 0 to 1. Paying exactly that must leave both
    // balances at zero.
    c->card = table[0]->requiredCards;
    users().SetCoinCount(table[0]->requiredCoins);
    ASSERT_TRUE(characters().Upgrade(id));
    EXPECT_EQ(c->level, 1);
    EXPECT_EQ(c->card, 0);
    EXPECT_EQ(users().CoinCount(), 0);
    EXPECT_FALSE(characters().Upgrade(id));

    c->card = 1'000'000;
    users().SetCoinCount(1'000'000);
    // Ends when Upgrade() refuses; the large balances are there so that the last level stops it,
    // not a lack of cards or coins.
    while (characters().Upgrade(id)) {
    }
    EXPECT_EQ(c->level, characters().settings.data->characterMaxLevel());
}

TEST(RatingBars, LightOneImagePerThresholdReached) {
    const MinMaxPair range{10.0f, 20.0f};
    struct Case {
        int images;
        float value;
        int lit;
    };
    // Five images over 10 to 20 light up 2.5 apart, so 14.9 passes 10 and 12.5 and lights two. A
    // single image lights at the middle, 15. With no images the result can still be 1, so don't
    // use it unchecked as an index.
    for (const Case& c : {Case{5, 9.9f, 0}, Case{5, 10.0f, 1}, Case{5, 14.9f, 2}, Case{5, 15.0f, 3}, Case{5, 20.0f, 5},
                          Case{5, 99.0f, 5}, Case{1, 14.9f, 0}, Case{1, 15.0f, 1}, Case{0, 15.0f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.images << " images, value " << c.value);
        EXPECT_EQ(LitRatingImages(c.images, range, c.value), c.lit);
    }
}

}  // namespace
}  // namespace Velkor
