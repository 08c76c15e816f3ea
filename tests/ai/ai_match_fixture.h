#pragma once

#include "ai/ai_player_base.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "rules/modes/game_mode_manager.h"
#include "tests/support/startup_fixture.h"

namespace Velkor::testing {

// A mode's real match, run until it plays, every computer seat flown by its mode's controller.
class AiInMatch : public velkor::testing::StartUpTest {
protected:
    GameManager* match = nullptr;
    void OpenPlaying(GameMode mode);
    AIPlayerBase* ComputerOf(Player* p) { return p->gameObject().GetComponent<AIPlayerBase>(); }
};

}  // namespace Velkor::testing
