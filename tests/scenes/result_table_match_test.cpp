// The result screen's table after a real match: every pilot's line says what the room's record
// holds of it when the match is over.
#include "engine/ui/text.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "tests/support/play_fixture.h"
#include "tests/support/test_app.h"
#include "tests/support/ui_find.h"
#include "view/hud/game_ui.h"
#include "view/match/game_manager_view.h"

#include <gtest/gtest.h>

namespace {

using namespace Velkor;

std::string CellText(const engine::ui::Widget& row, const char* column) {
    const auto* cell = velkor::testing::Showing(row, column);
    const auto* text = dynamic_cast<const engine::ui::Text*>(cell);
    return text ? text->text() : std::string("<none>");
}

TEST(ResultTable, AFinishedMatchsRecordFillsTheTable) {
    velkor::testing::TempDir dir;
    velkor::testing::PlayFixture play(GameMode::LastManStanding, 3, false, dir.path());
    ASSERT_TRUE(play.started());
    auto* view = play.view();
    // The idle person is shot down; the computer pilots finish it among themselves.
    ASSERT_TRUE(play.RunUntil([&] { return view->gameUI->resultScreenShown; }, 50 * 240));
    play.Frame();
    auto scope = play.Scope();
    const auto& root = engine::ui::CurrentUi()->root();
    const auto* table = velkor::testing::Showing(root, "pilots");
    ASSERT_NE(table, nullptr) << "the table shows beside the rewards";
    const auto room = view->room();
    ASSERT_EQ(room->players.size(), 4u);
    int kills = 0;
    for (std::size_t i = 0; i < room->players.size(); ++i) {
        SCOPED_TRACE(i);
        const auto* row = velkor::testing::Showing(*table, "row " + std::to_string(i));
        ASSERT_NE(row, nullptr);
        const auto& stats = *room->players[i]->dynamic->stats;
        EXPECT_EQ(CellText(*row, "Goals"), std::to_string(stats.goal));
        EXPECT_EQ(CellText(*row, "Kills"), std::to_string(stats.kill));
        EXPECT_EQ(CellText(*row, "Shots"), std::to_string(stats.shoot));
        kills += stats.kill;
    }
    EXPECT_GE(kills, 3) << "three ships went down";
    EXPECT_NE(velkor::testing::Showing(root, "best player"), nullptr);
}

}  // namespace
