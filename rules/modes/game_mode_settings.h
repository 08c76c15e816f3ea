#pragma once

#include "core/json/json_form.h"
#include "core/settings/scene_field.h"
#include "core/types/game_enums.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Velkor {

// One seat of a mode: where its pilot starts in the arena (local position, rotation in degrees).
struct GameModePlayerInfo {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
};
VELKOR_RECORD(GameModePlayerInfo, position, rotation)

struct GameModeSettings {
    std::string displayName;
    std::string typeDescription;
    std::string description;
    GameMode mode = GameMode::None;
    SceneField scene;
    bool supportNetwork = true;
    bool active = false;
    bool canWatch = false;  // pilots are not told win or defeat at the end
    bool teamMode = true;
    std::vector<std::shared_ptr<GameModePlayerInfo>> playerInfos;  // the seats
    std::string sprite, buttonSprite;

    int PlayerCount() const { return static_cast<int>(playerInfos.size()); }
    // Answered by the user profile.
    bool IsLocked() const;
    bool IsUnlockable() const;
};
VELKOR_RECORD(GameModeSettings, displayName, typeDescription, description, mode, scene, supportNetwork, active,
              canWatch, teamMode, playerInfos, sprite, buttonSprite)

struct GameModeManagerSettings {
    static constexpr const char* kTypeName = "GameModeManagerSettings";
    std::vector<std::shared_ptr<GameModeSettings>> modes;  // entry i describes mode i
    GameMode defaultMode = GameMode::TeamSoccer;
};
VELKOR_RECORD(GameModeManagerSettings, modes, defaultMode)

// Scoring and respawn of the soccer mode. Times in seconds.
struct TeamSoccerSettings {
    static constexpr const char* kTypeName = "TeamSoccerSettings";
    int winScore = 5;
    int goalScore = 1;
    int killScore = 0;
    float playerRespwanTime = 3.0f;
    float playerRespawnInvincibilityTime = 2.0f;
};
VELKOR_RECORD(TeamSoccerSettings, winScore, goalScore, killScore, playerRespwanTime, playerRespawnInvincibilityTime)

// Scoring, respawn and clock of the dodge-ball mode. Times in seconds.
struct DodgeBallSettings {
    static constexpr const char* kTypeName = "DodgeBallSettings";
    int shootScore = 1;
    int killScore = 3;
    float playerRespwanTime = 3.0f;
    float playerRespawnInvincibilityTime = 2.0f;
    float playTime = 120.0f;
};
VELKOR_RECORD(DodgeBallSettings, shootScore, killScore, playerRespwanTime, playerRespawnInvincibilityTime, playTime)

}  // namespace Velkor
