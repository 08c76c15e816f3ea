#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for the shop. It holds nothing yet and is ready at once.
class ShopManager : public BaseManager<ShopManager> {
public:
    static constexpr const char* kTypeName = "ShopManager";

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
