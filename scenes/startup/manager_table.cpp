/*
 * Gives Bootstrap the ordered list of manager types that start-up creates, which GameRuntime
 * installs before it loads the first scene.
 */
#include "scenes/startup/manager_table.h"

#include "core/startup/bootstrap.h"
#include "core/update/update_manager.h"
#include "pilot/effects/player_effect_manager.h"
#include "profile/characters/character_manager.h"
#include "profile/crates/crates_system.h"
#include "profile/shop/shop_manager.h"
#include "profile/trophy/trophy_system.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "rules/skills/skill_manager.h"
#include "services/ads/ads_manager.h"
#include "services/firebase/firebase_manager.h"
#include "services/notifications/notifications_manager.h"

namespace Velkor {

// A new manager goes after those it reads while initialising. GameRuntime::FailureReason also
// depends on this order: it takes the number of managers initialised as the index of the one that
// failed, so two initialised points to NotificationsManager.
void InstallManagerTable() {
    // The order carries dependencies: the profile needs the cloud services, and the modes and
    // characters read the profile while they initialise.
    Bootstrap::SetManagerTable({
        ManagerEntry::Of<UpdateManager>(),
        ManagerEntry::Of<FirebaseManager>(),
        ManagerEntry::Of<NotificationsManager>(),
        ManagerEntry::Of<UserManager>(),
        ManagerEntry::Of<GameModeManager>(),
        ManagerEntry::Of<CharacterManager>(),
        ManagerEntry::Of<SkillManager>(),
        ManagerEntry::Of<PlayerEffectManager>(),
        ManagerEntry::Of<TrophySystem>(),
        ManagerEntry::Of<CratesSystem>(),
        ManagerEntry::Of<ShopManager>(),
        ManagerEntry::Of<AdsManager>(),
    });
}

}  // namespace Velkor
