#include "services/cloud/cloud_backend.h"

#include "engine/loop/app_local.h"

namespace Velkor {
namespace {
// Each application (a room on a server, the game on a device) has its own back end.
std::shared_ptr<ICloudBackend>& DefaultRef() {
    static const engine::AppLocal<std::shared_ptr<ICloudBackend>> perApplication;
    static std::shared_ptr<ICloudBackend> outside;  // for code that runs with no application
    auto* backend = perApplication.Find();
    return backend ? *backend : outside;
}
}  // namespace

void ICloudBackend::SetDefault(std::shared_ptr<ICloudBackend> backend) { DefaultRef() = std::move(backend); }
std::shared_ptr<ICloudBackend> ICloudBackend::Default() { return DefaultRef(); }

IRealtimeDatabase::SubscriptionId IRealtimeDatabase::SubscribeChanges(const std::string& path, ChangesHandler handler) {
    return SubscribeValueChanged(path, [handler = std::move(handler)](const nlohmann::json& value) {
        handler({Change{"", value}});
    });
}

}  // namespace Velkor
