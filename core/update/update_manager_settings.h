#pragma once

#include "core/json/json_form.h"

#include <string>

namespace Velkor {

// Where the version service lives and how long the start-up waits for it.
struct UpdateManagerSettings {
    static constexpr const char* kTypeName = "UpdateManagerSettings";
    // Base address of the version service; empty skips the check.
    std::string SERVER_URL;
    // Seconds the whole request may take before the start-up goes on without an answer.
    float requestTimeoutSeconds = 5.0f;
};
VELKOR_RECORD(UpdateManagerSettings, SERVER_URL, requestTimeoutSeconds)

}  // namespace Velkor
