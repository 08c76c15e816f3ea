#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for local notifications. It holds nothing yet and is ready at once.
class NotificationsManager : public BaseManager<NotificationsManager> {
public:
    static constexpr const char* kTypeName = "NotificationsManager";

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
