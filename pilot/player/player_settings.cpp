/*
 * Picks a pilot's look by turning the team, the user flag and the other pilot's index into a
 * colour key, then looking that key up in playerViewMap.
 */
#include "pilot/player/player_settings.h"

#include "engine/log/log.h"

namespace Velkor {

std::shared_ptr<PlayerViewSettings> PlayerSettings::GetPlayerViewSettings(bool isUserPlayer, Team team,
                                                                          int otherPlayerCount) const {
    std::string key;
    switch (team) {
        case Team::None:
            if (isUserPlayer) {
                key = "green";
            } else {
                static const char* kOthers[] = {"red", "blue", "yellow", "purple"};
                // The index is zero-based and must stay inside kOthers: 0 gives red and 3 gives
                // purple, while 4 is logged and yields no look.
                if (otherPlayerCount < 0 || otherPlayerCount > 3) {
                    engine::Log::Error("Can't handle other player {0}", otherPlayerCount);
                    return nullptr;
                }
                key = kOthers[otherPlayerCount];
            }
            break;
        case Team::Red: key = isUserPlayer ? "yellow" : "red"; break;
        case Team::Blue: key = isUserPlayer ? "green" : "blue"; break;
        default: return nullptr;
    }
    auto it = playerViewMap.find(key);
    return it == playerViewMap.end() ? nullptr : it->second;
}

}  // namespace Velkor
