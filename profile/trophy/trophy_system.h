#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for the trophy road. The rank table arrives with the trophy road itself;
// until then every trophy count is rank 0.
class TrophySystem : public BaseManager<TrophySystem> {
public:
    static constexpr const char* kTypeName = "TrophySystem";

    int GetRank(int /*trophy*/) const { return 0; }

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
