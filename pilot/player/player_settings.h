#pragma once

#include "core/json/json_form.h"
#include "core/types/game_enums.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Velkor {

// How a pilot looks in one colour key; the pilot view reads it.
struct PlayerViewSettings {
    std::string material;
    std::string trailColor;
};
VELKOR_RECORD(PlayerViewSettings, material, trailColor)

// Timings shared by every pilot, in seconds.
struct PlayerSettings {
    static constexpr const char* kTypeName = "PlayerSettings";
    float capturingTime = 0.5f;    // how long the capture window stays open
    float captureCooltime = 0.5f;  // wait after a window that ended without the ball
    float shootingTime = 1.5f;     // longest hold; then the ball is shot by itself
    float shootCooltime = 0.5f;    // wait after a shot
    float chargeSkillPerShoot = 20.0f;
    std::string playerPrefab = "Player";
    std::string playerViewPrefab = "PlayerView";
    std::string headUIPrefab = "PlayerHeadUI";
    std::string shootEffectPrefab = "ShootEffect";
    std::map<std::string, std::shared_ptr<PlayerViewSettings>> playerViewMap;

    // The look of a pilot by colour key; none (an error line for a fifth teamless other) when missing.
    std::shared_ptr<PlayerViewSettings> GetPlayerViewSettings(bool isUserPlayer, Team team, int otherPlayerCount) const;
};
VELKOR_RECORD(PlayerSettings, capturingTime, captureCooltime, shootingTime, shootCooltime, chargeSkillPerShoot,
              playerPrefab, playerViewPrefab, headUIPrefab, shootEffectPrefab, playerViewMap)

}  // namespace Velkor
