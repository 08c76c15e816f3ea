#pragma once

#include "arbiter/records/game_events.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class LineRenderer;
class MeshRenderer;
}  // namespace engine

namespace Velkor {

class GameManagerView;
class PlayerView;

// The simulation object a skill view shows; the match view destroys it by this id.
class EntityView : public engine::Component {
public:
    std::int32_t entityId = 0;
    std::string owner;
    PlayerView* ownerPlayer = nullptr;
    GameManagerView* gameManager = nullptr;
    // Whether the owner is on the person's side: allies' warnings take the ally look.
    bool ally() const;
    // The colour its effects carry: the owner's own, else the person's side's warning colours.
    glm::vec4 ownerColor() const;
    void Sound(const std::string& clip);
    void OnDestroy() override;
};

// A laser: a thin warning line in its owner's colour that fades in to half opacity, then the
// white-hot beam tinged with that colour. Its timings and width are the skill's settings.
class LaserView : public EntityView {
public:
    float warnTime = 0.8f, remainWarnTime = 0.8f, remainEmitTime = 0.0f, laserDurationInSec = 0.4f, width = 3.0f;
    engine::LineRenderer* warnLine = nullptr;
    engine::LineRenderer* beam = nullptr;

    void SetUp(glm::vec3 start, glm::vec3 end);
    void Update() override;
    float warnAlpha() const;
    bool emitted() const { return emitted_; }

private:
    void Emit();
    bool emitted_ = false;
};

// EMP and bombs: a shell that flies from start to end (bombs arc), its landing circle drawn from
// the start, then the hit ring for `durationAfterEmit`.
class ProjectileView : public EntityView {
public:
    glm::vec3 start{0.0f}, end{0.0f}, direction{0.0f};
    float targetDistance = 0.0f, movedDistance = 0.0f, areaRange = 1.0f, projectileSpeed = 30.0f;
    float arcHeight = 0.0f, durationAfterEmit = 1.0f, remainTimeAfterEmit = 0.0f;
    engine::GameObject* projectTileObject = nullptr;
    engine::MeshRenderer* warn = nullptr;
    engine::GameObject* hitEffect = nullptr;
    std::string hitSound;

    void SetUp(glm::vec3 from, glm::vec3 to, float range);
    void Update() override;
    void ProcessProjectile(float deltaTime);

private:
    void Emit();
};

// Makes the view of a spawned skill object; null for a record that does not read.
EntityView* MakeSkillObjectView(GameManagerView& host, const GameEventEntity& event);

}  // namespace Velkor
