#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for the skills. It holds nothing yet and is ready at once.
class SkillManager : public BaseManager<SkillManager> {
public:
    static constexpr const char* kTypeName = "SkillManager";

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
