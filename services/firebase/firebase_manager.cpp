/*
 * Brings the cloud back end up and down and passes account calls on to it. The service pointers
 * are set only after the dependency check succeeds, so a null pointer means not ready, and the
 * other methods test for that.
 */
#include "services/firebase/firebase_manager.h"

namespace Velkor {

engine::Task<bool> FirebaseManager::OnInitializeAsync() {
    backend_ = ICloudBackend::Default();
    // No default back end is treated like a missing dependency and fails the start.
    const DependencyStatus status =
        backend_ ? co_await backend_->CheckAndFixDependenciesAsync() : DependencyStatus::UnavailableMissing;
    if (status != DependencyStatus::Available) {
        engine::Log::Error("Could not resolve all Firebase dependencies: {0}", engine::EnumToString(status));
        co_return false;
    }
    auth = &backend_->auth();
    database = &backend_->database();
    functions = &backend_->functions();
    database->SetPersistenceEnabled(true);
    // Push tokens and messages would be handled here; the game ignores them.
    co_return true;
}

engine::Task<bool> FirebaseManager::OnTerminate() {
    // These pointers were taken from the back end, so they are cleared before it is disposed and
    // released.
    auth = nullptr;
    database = nullptr;
    functions = nullptr;
    if (backend_) backend_->Dispose();
    backend_.reset();
    co_return true;
}

engine::Task<std::shared_ptr<const AuthUser>> FirebaseManager::SignInAnonymousAsync() {
    if (!auth) throw std::runtime_error("the authentication service is not ready");
    co_return co_await auth->SignInAnonymouslyAsync();
}

engine::Task<void> FirebaseManager::UpdateUserDisplayName(const std::string& name) {
    // Without a service or a signed-in user this quietly does nothing, unlike the sign-in, which
    // throws.
    if (!auth || !auth->CurrentUser()) co_return;
    co_await auth->UpdateDisplayNameAsync(name);
}

}  // namespace Velkor
