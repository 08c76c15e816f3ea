#include "screens/dialogs/save_failure_notice.h"

#include "profile/user/user_manager.h"
#include "screens/dialogs/message_box.h"

namespace Velkor {

std::string SaveFailureNotice::Text(const std::string& reason) {
    return "Your progress could not be saved (" + reason + "). The game keeps trying.";
}

void SaveFailureNotice::Update() {
    if (!users_ && UserManager::InstanceExists()) {
        users_ = engine::Ref<UserManager>(UserManager::Instance());
        token_ = users_->OnSaveFailed.Subscribe([ref = engine::Ref<SaveFailureNotice>(this)](UserManager*, const std::string& why) {
            if (ref && !ref->told_) ref->waiting_ = why;
        });
    }
    if (!users_) return;
    if (!users_->saveFailure()) {
        told_ = false;
        waiting_.reset();
        return;
    }
    auto* box = MessageBox::Instance();
    if (!waiting_ || !box || box->showing()) return;
    // The store may be back (a server restarted, space freed): the person can try at once
    // rather than wait for the next quiet retry.
    auto answer = box->Show({Text(*waiting_), kRetryLabel, "OK"});
    answer.OnCompleted([answer, users = users_] {
        if (users && !answer.IsFaulted() && answer.Result()) users->SaveUserDataAsync();
    });
    told_ = true;
    waiting_.reset();
}

void SaveFailureNotice::OnDestroy() {
    if (users_) users_->OnSaveFailed.Unsubscribe(token_);
}

}  // namespace Velkor
