#pragma once

#include "core/json/json_form.h"
#include "core/time/cooldown_instance.h"
#include "core/types/game_enums.h"
#include "profile/shop/currency_type.h"
#include "profile/stats/game_stats.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velkor {

VELKOR_ENUM(UserGuideStep, FirstGame = 0, PathOfHonorForNewCharacter = 1, UnlockNewCharacter = 2, RecycleCrate = 3,
            Upgrade = 4, PathOfHonorForNewMode = 5, PlayNewMode = 6, ProfileName = 7, Finished = 8)

// One owned character.
struct UserCharacterData {
    CharacterId id = CharacterId::None;
    int level = 0;  // upgrade level, shown as level + 1
    int trophy = 0;
    int rank = 0;         // never goes down
    int card = 0;         // cards collected and not yet spent
    std::string getTime;  // when it was obtained, in the stored date form

    // Adds trophies and raises the rank to the trophy system's rank for the new total, if higher.
    void AddTrophy(int trophies);
};
VELKOR_RECORD(UserCharacterData, id, level, trophy, rank, card, getTime)

struct UserCurrencyData {
    CurrencyType type = CurrencyType::Free;
    int count = 0;
};
VELKOR_RECORD(UserCurrencyData, type, count)

struct UserSettings {
    bool dynamicCamera = true;
};
VELKOR_RECORD(UserSettings, dynamicCamera)

struct UserFlags {
    bool tutorial = false;  // true once the tutorial is finished
    UserGuideStep guideStep = UserGuideStep::FirstGame;
};
VELKOR_RECORD(UserFlags, tutorial, guideStep)

// The saved profile: one JSON document in the cloud database.
struct UserData {
    std::string uid;
    CharacterId selectedCharacterId = CharacterId::None;
    std::map<CharacterId, std::shared_ptr<UserCharacterData>> ownedCharactersMap;
    std::vector<CharacterId> unlockableCharacterIds;  // earned, not yet unlocked; never an owned one
    std::shared_ptr<UserSettings> settings = std::make_shared<UserSettings>();
    std::map<CurrencyType, std::shared_ptr<UserCurrencyData>> currencyMap;
    std::map<std::string, std::shared_ptr<CooldownInstance>> cooldownMap;
    std::vector<int> claimedTrophyRoadIndices;  // ascending, no duplicates
    std::vector<GameMode> unlockedGameMode;
    std::vector<GameMode> unlockableGameMode;  // earned, still locked
    std::shared_ptr<UserFlags> flags = std::make_shared<UserFlags>();
    std::shared_ptr<UserStats> stats = std::make_shared<UserStats>();
};
VELKOR_RECORD(UserData, uid, selectedCharacterId, ownedCharactersMap, unlockableCharacterIds, settings, currencyMap,
              cooldownMap, claimedTrophyRoadIndices, unlockedGameMode, unlockableGameMode, flags, stats)

}  // namespace Velkor
