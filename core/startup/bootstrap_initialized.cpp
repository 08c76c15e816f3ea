/*
 * Hooks a component to the end of start-up on its first enable, and unhooks it when it is
 * destroyed.
 */
#include "core/startup/bootstrap_initialized.h"

namespace Velkor {

void BootstrapInitialized::OnEnable() {
    // Enabling again must not add a second subscription.
    if (subscribed_) return;
    subscribed_ = true;
    token_ = Bootstrap::SubscribeOnInitialized([ref = engine::Ref<BootstrapInitialized>(this)](Bootstrap*, bool) {
        if (ref) ref->OnBootstrapInitialized();
    });
}

void BootstrapInitialized::OnDestroy() { Bootstrap::UnsubscribeOnInitialized(token_); }

}  // namespace Velkor
