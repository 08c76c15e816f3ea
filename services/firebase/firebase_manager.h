#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for the cloud services. It holds nothing yet and is ready at once.
class FirebaseManager : public BaseManager<FirebaseManager> {
public:
    static constexpr const char* kTypeName = "FirebaseManager";

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
