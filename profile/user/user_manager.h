#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for the user profile. It holds nothing yet and is ready at once.
class UserManager : public BaseManager<UserManager> {
public:
    static constexpr const char* kTypeName = "UserManager";

    std::optional<std::string> GetInitializingDisplayName() override { return "Loading User Data..."; }

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
