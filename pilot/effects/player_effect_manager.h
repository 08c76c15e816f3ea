#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for the player effects. It holds nothing yet and is ready at once.
class PlayerEffectManager : public BaseManager<PlayerEffectManager> {
public:
    static constexpr const char* kTypeName = "PlayerEffectManager";

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
