/*
 * Schedules the Tavri crate notification under a fixed key, the same one BuyOpenSaveCrate cancels
 * before it asks for a new reminder.
 */
#include "profile/crates/tavri_crate_reminder.h"

#include "services/notifications/notifications_manager.h"

namespace Velkor {

void SendTavriCrateReminder(NotificationsManager& notifications, DateTime fireTime) {
    notifications.SendNotification(kTavriCrateReminderKey, "There\u2019s a huge reward awaiting you!",
                                   "Claim your Free Tavri Crate now!", fireTime, "icon_tavri");
}

}  // namespace Velkor
