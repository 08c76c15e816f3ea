#pragma once

#include "core/json/json_form.h"
#include "core/types/color.h"

#include <string>
#include <vector>

namespace Velkor {

// A channel notifications are sent on (the desktop shows its name as the sender).
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's default level
};
VELKOR_RECORD(NotificationChannel, id, name, description, importance)

// One notification waiting for its fire time, as it is kept in the data directory.
struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    Color color;
    std::string fireTime;           // round-trip date text; device local time with its offset
    bool shouldAutoCancel = false;  // dismissed when the player taps it
};
VELKOR_RECORD(ScheduledNotification, id, channelId, title, text, smallIcon, largeIcon, color, fireTime,
              shouldAutoCancel)

// The kept file's content.
struct KeptNotifications {
    int lastId = 0;  // ids are never reused, even across runs
    std::vector<ScheduledNotification> scheduled;
};
VELKOR_RECORD(KeptNotifications, lastId, scheduled)

}  // namespace Velkor
