#pragma once

#include "core/startup/bootstrap.h"
#include "engine/scene/component.h"

namespace Velkor {

// A scene object that must not start its work before the managers are ready. Opened after start-up,
// it starts at once.
class BootstrapInitialized : public engine::Component {
public:
    virtual void OnBootstrapInitialized() = 0;

    void OnEnable() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
    engine::Event<Bootstrap*, bool>::Token token_ = 0;
};

}  // namespace Velkor
