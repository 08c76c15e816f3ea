#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for the crates. It holds nothing yet and is ready at once.
class CratesSystem : public BaseManager<CratesSystem> {
public:
    static constexpr const char* kTypeName = "CratesSystem";

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
