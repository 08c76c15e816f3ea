#pragma once

#include "core/time/date_time.h"
#include "services/notifications/desktop_notifier.h"
#include "services/notifications/scheduled_notification.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velkor {

// The device's notification service on a desktop: notifications wait in a file of the data
// directory until their fire time and are shown by the desktop notifier while the game runs.
// One that falls due while the game is closed is shown at the next run.
class NotificationCenter {
public:
    // `keptFile` empty: notifications live only as long as this object.
    NotificationCenter(std::filesystem::path keptFile, std::unique_ptr<IDesktopNotifier> notifier);

    // Reads what an earlier run kept. An unreadable file is reported and replaced at the next change.
    void Load();

    // False for a channel without an id.
    bool RegisterNotificationChannel(const NotificationChannel& channel);
    const std::optional<NotificationChannel>& channel() const { return channel_; }

    // Schedules `notification` on the registered channel `channelId`; returns its new id.
    int SendNotification(ScheduledNotification notification, const DateTime& fireTime, const std::string& channelId);
    // Drops a scheduled notification that was not shown yet; false when there is none with `id`.
    bool CancelScheduledNotification(int id);

    // Shows every notification whose fire time is at or before `now`, oldest first. Shown ones are
    // forgotten; while the desktop can't show them they stay kept.
    void ShowDue(const DateTime& now);

    const std::vector<ScheduledNotification>& Scheduled() const { return kept_.scheduled; }
    const ScheduledNotification* Find(int id) const;

private:
    void Save() const;

    std::filesystem::path keptFile_;
    std::unique_ptr<IDesktopNotifier> notifier_;
    std::optional<NotificationChannel> channel_;
    KeptNotifications kept_;
    std::vector<DateTime> fireTimes_;  // parallel to kept_.scheduled, read once
};

}  // namespace Velkor
