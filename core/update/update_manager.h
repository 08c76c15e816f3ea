#pragma once

#include "core/startup/base_manager.h"
#include "core/update/update_manager_settings.h"
#include "core/update/version.h"
#include "core/update/web_client.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Velkor {

// The newest and the oldest allowed version the version service announced for one platform.
struct RemoteVersions {
    std::optional<Version> current;
    std::optional<Version> minimum;
};

// Reads the version service's answer ({"android": {"current": "1.4.0", "minimum": "1.2.0"}}).
// Members are read in order, current first; reading stops at the first one that is missing or
// not a version, so what was read before it is kept.
RemoteVersions ReadVersionsAnswer(std::string_view body, std::string_view platform);

// First manager of the start-up: asks the version service which versions are current and which is
// the oldest still allowed. It never fails the start-up; without an answer no update is offered.
class UpdateManager : public BaseManager<UpdateManager> {
public:
    static constexpr const char* kTypeName = "UpdateManager";
    static constexpr const char* REQUEST = "/api/v1/versions";

    Version LocalVersion;
    std::optional<Version> RemoteCurrentVersion;
    std::optional<Version> RemoteMinimumVersion;

    // Set before initialisation to use these instead of the shipped asset (tests, tools).
    std::shared_ptr<const UpdateManagerSettings> settings;

    static std::string GetPlatform() { return "android"; }
    const std::string& SERVER_URL() const;
    // SERVER_URL + REQUEST (one trailing slash of the base is dropped).
    std::string VersionsAddress() const;

    bool CanUpdate() const { return RemoteCurrentVersion && *RemoteCurrentVersion > LocalVersion; }
    bool IsMandatoryUpdate() const { return RemoteMinimumVersion && *RemoteMinimumVersion > LocalVersion; }

    std::optional<std::string> GetInitializingDisplayName() override { return "Check for update..."; }

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override { co_return true; }

private:
    // Declared last: destroyed first, so no request outlives the fields it fills.
    std::unique_ptr<WebClient> web_;
};

}  // namespace Velkor
