/*
 * Ties badges and actions to the player's place in the guide. Both functions leave the guide alone
 * and return false unless it is at the given step.
 */
#include "screens/kit/guide.h"

#include "profile/user/user_manager.h"
#include "screens/kit/widgets.h"

namespace Velkor {

bool RefreshGuideBadge(UserGuideStep step, bool done, engine::ui::Widget* badge) {
    // Hidden first, so both early returns leave no badge showing.
    Kit::SetShown(badge, false);
    auto* users = UserManager::Instance();
    if (!users || users->GetGuideStep() != step) return false;
    if (done) {
        users->SetNextGuideStep();
        return false;
    }
    Kit::SetShown(badge, true);
    return true;
}

bool AdvanceGuideFrom(UserGuideStep step) {
    auto* users = UserManager::Instance();
    if (!users || users->GetGuideStep() != step) return false;
    users->SetNextGuideStep();
    return true;
}

}  // namespace Velkor
