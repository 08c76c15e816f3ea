/*
 * Chooses the computer player class for a game mode and adds it to the pilot's game object as a
 * component. InstallComputerPlayers puts that choice behind GameManager's static factory hook.
 */
#include "ai/ai_factory.h"

#include "ai/ai_player_modes.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/util/enum_names.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"

namespace Velkor {

AIPlayerBase* AttachComputerPlayer(Player& pilot, GameMode mode) {
    engine::GameObject& object = pilot.gameObject();
    switch (mode) {
        case GameMode::TeamSoccer: return object.AddComponent<AIPlayerTS>();
        case GameMode::Tutorial: return object.AddComponent<AIPlayerTutorial>();
        case GameMode::DodgeBall: return object.AddComponent<AIPlayerDB>();
        case GameMode::LastManStanding:
        case GameMode::TestLab: return object.AddComponent<AIPlayerLMS>();
        default: return nullptr;
    }
}

void InstallComputerPlayers() {
    GameManager::aiControllerFactory = [](Player& pilot, GameMode mode) -> IAiController* {
        AIPlayerBase* ai = AttachComputerPlayer(pilot, mode);
        // A mode without a computer player is only logged; the null still goes back, so the caller
        // has to cope with it.
        if (!ai) engine::Log::Error("Can't find ai for game mode {0}", engine::EnumToString(mode));
        return ai;
    };
}

}  // namespace Velkor
