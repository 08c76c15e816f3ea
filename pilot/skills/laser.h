#pragma once

#include "core/math/box_volume.h"
#include "core/util/coroutine_extensions.h"
#include "pilot/skills/skill_object_base.h"

namespace Velkor {

// A laser beam: it charges for the warning time, then kills every enemy whose body reaches into its
// box. It is cancelled when its caster can no longer play during the charge.
class Laser : public SkillObjectBase {
public:
    Laser() : SkillObjectBase(Skills::SkillId::Laser) {}

    BoxVolume boxCollider;  // the beam's body, in this object's frame
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};

    void SetUp(const std::string& ownerUid, glm::vec3 beamStart, glm::vec3 beamEnd);
    void Emit();
    void Cancel();
    bool IsInWarn(glm::vec3 point, float range) const override;
    bool emitPending() const { return emitPending_; }

    void Update() override;

private:
    glm::vec3 ClosestPoint(glm::vec3 point) const;

    CoroutineHandle emit_;
    bool emitPending_ = false;
};

}  // namespace Velkor
