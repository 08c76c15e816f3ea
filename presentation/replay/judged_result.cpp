/*
 * Names the shown view's state when it is one of the three final ones, and gives an empty string
 * for every other.
 */
#include "presentation/replay/judged_result.h"

#include "engine/util/enum_names.h"
#include "view/match/game_manager_view.h"

namespace Velkor {

std::string JudgedResult() {
    auto* view = GameManagerView::Instance();
    if (!view) return {};
    const GameState s = view->gameState();
    return s == GameState::Win || s == GameState::Defeat || s == GameState::Draw ? engine::EnumToString(s) : std::string();
}

}  // namespace Velkor
