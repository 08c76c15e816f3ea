#pragma once

#include "core/json/json_form.h"
#include "core/startup/base_manager.h"
#include "engine/log/log.h"
#include "services/cloud/cloud_backend.h"

#include <memory>
#include <optional>
#include <string>

namespace Velkor {

// The game's one entry to the cloud back end: accounts, the realtime database and callable
// functions. Which back end stands behind it is set with ICloudBackend::SetDefault before start-up.
class FirebaseManager : public BaseManager<FirebaseManager> {
public:
    static constexpr const char* kTypeName = "FirebaseManager";

    IAuthService* auth = nullptr;
    IRealtimeDatabase* database = nullptr;
    ICloudFunctions* functions = nullptr;

    std::shared_ptr<const AuthUser> CurrentUser() const { return auth ? auth->CurrentUser() : nullptr; }

    // A failed sign-in ends the task with the back end's error.
    engine::Task<std::shared_ptr<const AuthUser>> SignInAnonymousAsync();
    engine::Task<void> UpdateUserDisplayName(const std::string& name);

    // The function's answer read as T, or null when there is none or the call failed (logged).
    template <typename T>
    engine::Task<std::shared_ptr<T>> CallFunctions(const std::string& functionName,
                                                   std::optional<nlohmann::json> param = std::nullopt);

    // Answer data read as T by the records' JSON form; null for no data or data that doesn't fit.
    template <typename T>
    static std::shared_ptr<T> GetObject(const nlohmann::json& data);

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override;

private:
    std::shared_ptr<ICloudBackend> backend_;
};

template <typename T>
std::shared_ptr<T> FirebaseManager::GetObject(const nlohmann::json& data) {
    if (data.is_null()) return nullptr;
    auto record = std::make_shared<T>();
    try {
        FromJson(data, *record);
    } catch (const std::exception& e) {
        engine::Log::Error("[FirebaseManager:GetObject] {0}", e.what());
        return nullptr;
    }
    return record;
}

template <typename T>
engine::Task<std::shared_ptr<T>> FirebaseManager::CallFunctions(const std::string& functionName,
                                                                std::optional<nlohmann::json> param) {
    nlohmann::json answer;
    try {
        if (!functions) throw std::runtime_error("the cloud functions are not ready");
        answer = co_await functions->CallAsync(functionName, param);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        co_return nullptr;
    }
    co_return GetObject<T>(answer);
}

}  // namespace Velkor
