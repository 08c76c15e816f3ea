#pragma once

#include "engine/scene/component.h"

namespace Velkor {

// A match object the match keeps track of (skill objects among them). Ids come from the match's
// context: its own, or the application's, which never repeat among its matches.
class Entity : public engine::Component {
public:
    Entity();
    const int entityId;

    void OnDestroy() override;
};

}  // namespace Velkor
