#pragma once

#include "arbiter/records/game_objects.h"
#include "arbiter/records/record_enums.h"
#include "core/json/json_form.h"
#include "core/types/game_enums.h"
#include "engine/log/log.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>

// The typed match event records carried by GameEventData.
namespace Velkor {

struct GameEventBase {
    GameEventType type;

protected:
    explicit GameEventBase(GameEventType code) : type(code) {}
};
VELKOR_RECORD(GameEventBase, type)

// Events about one pilot; only a base.
struct GameEventPlayerBase : GameEventBase {
    std::string playerUid;

protected:
    using GameEventBase::GameEventBase;
};
VELKOR_RECORD_DERIVED(GameEventPlayerBase, GameEventBase, playerUid)

// The match entered `state`.
struct GameEventState : GameEventBase {
    static constexpr GameEventType kType = GameEventType::State;
    GameState state = GameState::None;
    GameEventState() : GameEventBase(kType) {}
};
VELKOR_RECORD_DERIVED(GameEventState, GameEventBase, state)

struct GameEventPlayerDie : GameEventBase {
    static constexpr GameEventType kType = GameEventType::PlayerDie;
    std::string playerUid;
    std::string attackPlayerUid;  // the killer; empty when there is none
    GameEventPlayerDie() : GameEventBase(kType) {}
};
VELKOR_RECORD_DERIVED(GameEventPlayerDie, GameEventBase, playerUid, attackPlayerUid)

struct GameEventGoal : GameEventBase {
    static constexpr GameEventType kType = GameEventType::Goal;
    Team team = Team::None;  // the hit goal's own team
    GameEventGoal() : GameEventBase(kType) {}
};
VELKOR_RECORD_DERIVED(GameEventGoal, GameEventBase, team)

struct GameEventHitWall : GameEventBase {
    static constexpr GameEventType kType = GameEventType::HitWall;
    glm::vec3 position{0.0f};  // first contact point
    glm::vec3 normal{0.0f};
    GameEventHitWall() : GameEventBase(kType) {}
};
VELKOR_RECORD_DERIVED(GameEventHitWall, GameEventBase, position, normal)

// An effect was added, extended or removed on `playerUid`.
struct GameEventPlayerEffect : GameEventPlayerBase {
    static constexpr GameEventType kType = GameEventType::PlayerEffect;
    PlayerEffectId effectType = PlayerEffectId::Invincibility;
    float durationInSec = 0.0f;  // seconds left; exactly 0 means removed
    std::string creatorUid;      // the pilot that caused it
    GameEventPlayerEffect() : GameEventPlayerBase(kType) {}

    bool IsRemoval() const { return durationInSec == 0.0f; }
};
VELKOR_RECORD_DERIVED(GameEventPlayerEffect, GameEventPlayerBase, effectType, durationInSec, creatorUid)

// A skill object of `playerUid` was spawned (enable) or removed; `json` holds the object record.
struct GameEventEntity : GameEventPlayerBase {
    static constexpr GameEventType kType = GameEventType::Entity;
    std::int32_t entityId = 0;  // the object's id within the match
    bool enable = true;
    GameObjectType objectType = GameObjectType::Laser;
    std::string json;

    // The default lets a reader build one before filling it from JSON.
    explicit GameEventEntity(std::int32_t id = 0) : GameEventPlayerBase(kType), entityId(id) {}

    template <GameObjectRecord O>
    void SetObject(const O& object) {
        objectType = O::kObjectType;
        json.clear();
        AppendJsonText(json, object);
    }

    // The carried object; null when it is not an O or its text does not read.
    template <GameObjectRecord O>
    std::shared_ptr<O> ParseObject() const {
        if (objectType != O::kObjectType) {
            engine::Log::Error("[GameEventEntity:ParseObject] The event holds {0}, not {1}.",
                               engine::EnumToString(objectType), engine::EnumToString(O::kObjectType));
            return nullptr;
        }
        return ParseRecord<O>(json);
    }
};
VELKOR_RECORD_DERIVED(GameEventEntity, GameEventPlayerBase, entityId, enable, objectType, json)

struct GameEventPlayerShoot : GameEventBase {
    static constexpr GameEventType kType = GameEventType::Shoot;
    std::string playerUid;
    GameEventPlayerShoot() : GameEventBase(kType) {}
};
VELKOR_RECORD_DERIVED(GameEventPlayerShoot, GameEventBase, playerUid)

}  // namespace Velkor
