#pragma once

#include "core/time/date_time.h"

namespace Velkor {

class NotificationsManager;

// The notification key of the reminder that the free Tavri crate is ready again.
inline constexpr const char* kTavriCrateReminderKey = "tavri_crate_noti";

// Schedules that reminder for `fireTime` (local time).
void SendTavriCrateReminder(NotificationsManager& notifications, DateTime fireTime);

}  // namespace Velkor
