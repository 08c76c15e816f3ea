#pragma once

#include "engine/scene/component.h"

namespace Velkor {

// A match object the match keeps track of (skill objects among them). Ids come from one
// process-wide counter, so they never repeat within a run.
class Entity : public engine::Component {
public:
    Entity();
    const int entityId;

    void OnDestroy() override;
};

}  // namespace Velkor
