#pragma once

#include "services/notifications/scheduled_notification.h"

#include <memory>
#include <string>

namespace Velkor {

// Puts a due notification on the player's desktop.
class IDesktopNotifier {
public:
    virtual ~IDesktopNotifier() = default;
    // False while there is no desktop to show notifications on; they are then only kept.
    virtual bool Available() const = 0;
    // True once the desktop took it.
    virtual bool Show(const ScheduledNotification& notification, const NotificationChannel& channel) = 0;
};

}  // namespace Velkor
