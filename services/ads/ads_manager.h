#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for rewarded adverts. It holds nothing yet and is ready at once.
class AdsManager : public BaseManager<AdsManager> {
public:
    static constexpr const char* kTypeName = "AdsManager";

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
