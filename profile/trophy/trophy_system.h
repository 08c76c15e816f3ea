#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for the trophy road. It holds nothing yet and is ready at once.
class TrophySystem : public BaseManager<TrophySystem> {
public:
    static constexpr const char* kTypeName = "TrophySystem";

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
