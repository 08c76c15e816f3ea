#pragma once

#include "pilot/skills/skill_object_base.h"

#include <vector>

namespace Velkor {

// A skill object that flies straight from its start to its landing point and acts there.
class ProjectileBase : public SkillObjectBase {
public:
    using SkillObjectBase::SkillObjectBase;

    glm::vec3 start{0.0f}, end{0.0f}, direction{0.0f};
    float targetDistance = 0.0f;
    float movedDistance = 0.0f;
    float projectileSpeed = 0.0f;

    void SetUp(const std::string& ownerUid, glm::vec3 from, glm::vec3 to, float speed);
    // At the settings' projectile speed.
    void SetUp(const std::string& ownerUid, glm::vec3 from, glm::vec3 to);
    void Emit();
    virtual void OnEmit() = 0;
    // The radius around the landing point it acts on (settings are loaded).
    virtual float AreaRange() const = 0;
    bool IsInWarn(glm::vec3 point, float range) const override;

    void Update() override { ProcessProjectile(); }

protected:
    // The living enemies of the owner whose body reaches into the area around the landing point.
    std::vector<Player*> EnemiesInArea() const;

private:
    void ProcessProjectile();
    bool emitted_ = false;
};

// Roots every enemy near its landing point.
class Emp : public ProjectileBase {
public:
    Emp() : ProjectileBase(Skills::SkillId::Emp) {}
    void OnEmit() override;
    float AreaRange() const override { return settings->areaRange; }
};

// Knocks out every enemy near its landing point.
class Bomb : public ProjectileBase {
public:
    Bomb() : ProjectileBase(Skills::SkillId::Bomb) {}
    void OnEmit() override;
    float AreaRange() const override { return settings->rangeOfEachBomb; }
};

}  // namespace Velkor
