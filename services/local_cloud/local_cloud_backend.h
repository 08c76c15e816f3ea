#pragma once

#include "services/cloud/cloud_backend.h"
#include "store/sqlite/json_tree_store.h"
#include "store/sqlite/push_key.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Velkor {

// The cloud back end running inside the game, its data in an SQLite file in the data directory.
// Answers complete within the call, on the main loop; change notifications follow each write.
class LocalCloudBackend : public ICloudBackend {
public:
    // Opening fails softly: a store that can't be opened or is corrupt makes the dependency check
    // answer UnavailableInvalid with the reason in openError(), and the file is left untouched.
    explicit LocalCloudBackend(const std::filesystem::path& file);
    // Anonymous sign-in on a new device takes this id instead of a random one. Only for throwaway
    // data directories whose runs must repeat exactly (the simulator's).
    void SetNewAccountId(std::string id) { newAccountId_ = std::move(id); }
    const std::string& newAccountId() const { return newAccountId_; }
    ~LocalCloudBackend() override;

    engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    IAuthService& auth() override;
    IRealtimeDatabase& database() override;
    ICloudFunctions& functions() override;
    void Dispose() override;

    const std::filesystem::path& file() const { return file_; }
    const std::string& openError() const { return openError_; }
    bool isOpen() const { return store_ != nullptr; }

private:
    class Auth;
    class Database;
    class Functions;

    // Throws CloudError when the store is not open.
    JsonTreeStore& Store();

    std::filesystem::path file_;
    std::string openError_;
    std::string newAccountId_;
    std::unique_ptr<JsonTreeStore> store_;
    std::unique_ptr<Auth> auth_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<Functions> functions_;
};

}  // namespace Velkor
