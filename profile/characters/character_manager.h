#pragma once

#include "core/startup/base_manager.h"

namespace Velkor {

// Start-up manager for the characters. It holds nothing yet and is ready at once.
class CharacterManager : public BaseManager<CharacterManager> {
public:
    static constexpr const char* kTypeName = "CharacterManager";

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
