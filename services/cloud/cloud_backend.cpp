#include "services/cloud/cloud_backend.h"

namespace Velkor {
namespace {
std::shared_ptr<ICloudBackend>& DefaultRef() {
    static std::shared_ptr<ICloudBackend> backend;
    return backend;
}
}  // namespace

void ICloudBackend::SetDefault(std::shared_ptr<ICloudBackend> backend) { DefaultRef() = std::move(backend); }
std::shared_ptr<ICloudBackend> ICloudBackend::Default() { return DefaultRef(); }

}  // namespace Velkor
