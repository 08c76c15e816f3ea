// The whole game as a person plays it, through device events only: the title, the main menu, a
// match, its result screen and back to the main menu, with the profile saved on the way.
#include "core/startup/bootstrap.h"
#include "core/startup/loading_ui.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "profile/user/user_manager.h"
#include "screens/menu/game_mode_button.h"
#include "screens/menu/main_menu_ui.h"
#include "screens/title/intro_ui.h"
#include "tests/support/play_fixture.h"
#include "tests/support/scripted_person.h"
#include "tests/support/test_app.h"
#include "tests/support/ui_find.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Velkor;
using velkor::testing::PlayFixture;
using velkor::testing::Showing;

std::string ActiveScene() { return engine::Application::Current().scenes().GetActiveScene().name; }

template <typename T>
T* Screen(const char* object) {
    auto* o = engine::GameObject::Find(object);
    return o ? o->GetComponent<T>() : nullptr;
}

bool Covered() {
    auto* bootstrap = Bootstrap::Instance();
    return !bootstrap || !bootstrap->loadingUI || bootstrap->loadingUI->visible();
}

class WholeGame : public ::testing::Test {
protected:
    velkor::testing::TempDir dir;
};

TEST_F(WholeGame, TitleMainMenuAMatchItsResultAndBackToTheMenu) {
    PlayFixture play(GameMode::None, 7, false, dir.path());
    ASSERT_TRUE(play.started());
    {
        auto scope = play.Scope();
        UserManager::Instance()->FinishTutorial();  // a returning player: the title leads to the menu
    }
    const auto until = [&](const std::function<bool()>& done, int frames) { return play.RunUntil(done, frames); };
    ASSERT_TRUE(until([] { return ActiveScene() == "Title" && !Covered() && Screen<IntroUI>("TitleUI"); }, 600));
    ASSERT_TRUE(until([] { return Screen<IntroUI>("TitleUI")->tapUsable; }, 600));
    {
        auto scope = play.Scope();
        play.Click(Screen<IntroUI>("TitleUI")->tapButtonArea);
    }
    ASSERT_TRUE(until([] { return ActiveScene() == "NewMainMenu" && !Covered(); }, 600));

    GameModeButton* soccer = nullptr;
    {
        auto scope = play.Scope();
        soccer = Screen<NewMainMenuUI>("NewMainMenuUI")->ModeButton(GameMode::TeamSoccer);
        ASSERT_NE(soccer, nullptr);
        if (soccer->unlockable) play.Click(soccer->unlockableCover->Find("unlock"));
        ASSERT_TRUE(soccer->playUsable);
        play.Click(soccer->playButton);
    }
    ASSERT_TRUE(until([] { return ActiveScene() == "TeamSoccer" && GameManagerView::Instance(); }, 600));

    {
        auto scope = play.Scope();
        EXPECT_FALSE(engine::ui::CurrentUi()->keyboardNavigation);  // in the match the arrows fly the ship
    }
    // The person at the mouse plays the match to its end.
    velkor::testing::ScriptedPerson person(play, velkor::testing::ScriptedPerson::Aim::Goal);
    bool ended = false;
    for (int frame = 0; frame < 50 * 900 && !ended; ++frame) {
        play.Frame(person.Next());
        auto scope = play.Scope();
        const GameState s = GameManagerView::Instance()->gameState();
        ended = s == GameState::Win || s == GameState::Defeat || s == GameState::Draw;
    }
    ASSERT_TRUE(ended);
    GameState result;
    {
        auto scope = play.Scope();
        result = GameManagerView::Instance()->gameState();
        EXPECT_EQ(UserManager::Instance()->Stats()->totalGameStats->playCount, 1);
        EXPECT_EQ(UserManager::Instance()->Stats()->totalGameStats->winCount, result == GameState::Win ? 1 : 0);
    }
    // The result screen opens by itself a few seconds later; its continue leads back to the menu.
    const engine::ui::Widget* next = nullptr;
    ASSERT_TRUE(until(
        [&] {
            next = Showing(engine::ui::CurrentUi()->root(), "continue");
            return next != nullptr;
        },
        50 * 10));
    play.RunUntil([] { return false; }, 50 * 3);  // the bars and counters play out
    {
        auto scope = play.Scope();
        play.Click(Showing(engine::ui::CurrentUi()->root(), "continue"));
    }
    EXPECT_TRUE(until([] { return ActiveScene() == "NewMainMenu" && !Covered(); }, 600));
    auto scope = play.Scope();
    EXPECT_TRUE(engine::ui::CurrentUi()->keyboardNavigation);  // and in the menu they move the focus again
}

}  // namespace
