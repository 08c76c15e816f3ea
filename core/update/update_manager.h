#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for the version check. It holds nothing yet and is ready at once.
class UpdateManager : public BaseManager<UpdateManager> {
public:
    static constexpr const char* kTypeName = "UpdateManager";

    std::optional<std::string> GetInitializingDisplayName() override { return "Check for update..."; }

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
