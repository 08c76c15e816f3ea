#pragma once

#include "core/json/json_form.h"
#include "core/types/skill_enums.h"

#include <string>

namespace Velkor::Skills {

// One skill's settings, one asset per skill under Settings/Skills. Every skill's fields live in the
// one record; a skill reads the ones it needs. Distances in world units, times in seconds.
struct SkillBaseSettings {
    static constexpr const char* kTypeName = "SkillBaseSettings";
    SkillId id = SkillId::Stealth;
    SkillInputType inputType = SkillInputType::Immediate;
    std::string displayName;
    std::string description;
    std::string activeIcon, deactiveIcon;
    bool autoTarget = true;  // the controls aim at the closest enemy when the person does not aim

    float durationInSec = 0.0f;  // Stealth, Shield, Blitz

    float width = 0.0f;    // Laser: the beam's width
    float radius = -1.0f;  // directional reach as the guide shows it; Blitz: the jump distance
    std::string guideMaterial;
    float warnDurationInSec = 0.0f;   // Laser: between casting and firing
    float laserDurationInSec = 0.0f;  // Laser: how long the view shows the beam

    float areaRange = 0.0f;              // Emp: radius of the affected area
    float maxDistanceFromPlayer = 0.0f;  // Emp: farthest point that can be targeted
    std::string guideAreaMaterial;
    float projectileSpeed = 0.0f;  // Emp, Bomb: units per second
    std::string projectilePathHeightCurve;
    float projectilePathHeightScale = 1.0f;
    std::string projectilePathMaterial;
    float rootedDurationInSec = 0.0f;  // Emp

    float rangeOfEachBomb = 0.0f;  // Bomb: blast radius
    int bombCount = 0;
    float bombPlaceRadius = 0.0f;  // Bomb: landing distance from the caster

    std::string entityPrefab;      // Laser, Emp, Bomb: the simulation object
    std::string entityViewPrefab;  // and its view
};
VELKOR_RECORD(SkillBaseSettings, id, inputType, displayName, description, activeIcon, deactiveIcon, autoTarget,
              durationInSec, width, radius, guideMaterial, warnDurationInSec, laserDurationInSec, areaRange,
              maxDistanceFromPlayer, guideAreaMaterial, projectileSpeed, projectilePathHeightCurve,
              projectilePathHeightScale, projectilePathMaterial, rootedDurationInSec, rangeOfEachBomb, bombCount,
              bombPlaceRadius, entityPrefab, entityViewPrefab)

}  // namespace Velkor::Skills
