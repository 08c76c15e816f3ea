#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for the game modes. It holds nothing yet and is ready at once.
class GameModeManager : public BaseManager<GameModeManager> {
public:
    static constexpr const char* kTypeName = "GameModeManager";

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
