#pragma once

#include "engine/io/resources.h"
#include "scenes/runtime/game_runtime.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace velkor::testing {

// A headless runtime over `dir` with the shipped settings, started up; a new account there gets
// `newAccountId`, so runs repeat exactly.
inline std::unique_ptr<Velkor::GameRuntime> StartedRuntime(const std::filesystem::path& dir,
                                                           const std::string& newAccountId = "pilot") {
    engine::Resources::SetRoot(ShippedSettings());
    Velkor::RuntimeOptions options;
    options.dataDir = dir;
    options.newAccountId = newAccountId;
    auto runtime = std::make_unique<Velkor::GameRuntime>(options);
    EXPECT_TRUE(runtime->RunStartUp());
    return runtime;
}

// A device in `dir` whose account and profile live on `server`.
inline Velkor::RuntimeOptions DeviceOn(const std::filesystem::path& dir, const std::string& server) {
    Velkor::RuntimeOptions options;
    options.dataDir = dir;
    options.serverUrl = server;
    return options;
}

}  // namespace velkor::testing
