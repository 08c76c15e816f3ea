#pragma once

#include "core/startup/base_manager.h"
#include "core/time/date_time.h"
#include "core/types/color.h"
#include "services/notifications/notification_center.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Velkor {

// Schedules notifications the device shows later (the game reminds the player of the free crate).
// They are kept in the data directory and shown by the desktop when due while the game runs.
class NotificationsManager : public BaseManager<NotificationsManager> {
public:
    static constexpr const char* kTypeName = "NotificationsManager";
    static constexpr const char* kKeptFileName = "notifications.json";

    // Where the current application's kept notifications live; set by the program before
    // start-up. Unset: nothing is written.
    static void SetDataDirectory(std::filesystem::path dataDir);
    static std::filesystem::path DataDirectory();
    // Makes the desktop notifier of the current application's manager; unset: notifications are
    // only kept (a headless program shows none).
    using DesktopNotifierMaker = std::function<std::unique_ptr<IDesktopNotifier>(const std::string& applicationName)>;
    static void SetDesktopNotifierMaker(DesktopNotifierMaker make);

    std::string _channelId;
    std::string _channelName;
    std::string _channelDescription;

    std::string _smallIcon;
    std::string _largeIcon;  // used when a notification names no large icon
    NotificationChannel _defaultNotificationChannel;
    Color notificationColor{0.105882354f, 0.050980393f, 0.30666667f, 1.0f};
    // The id of the latest notification sent under each key.
    std::map<std::string, int> _notificationID;

    // `fireTime` is in the device's local time. An earlier notification under the same key stays
    // scheduled; only the latest one can be cancelled by key.
    void SendNotification(const std::string& key, const std::string& title, const std::string& text,
                          DateTime fireTime, const std::string& largeIcon);
    void CancelNotification(const std::string& key);
    void SetSmallIcon(const std::string& iconName) { _smallIcon = iconName; }
    void LargeIcon(const std::string& iconName) { _largeIcon = iconName; }

    // Replaces the desktop notifier before initialisation (tests).
    void SetDesktopNotifier(std::unique_ptr<IDesktopNotifier> notifier) { notifier_ = std::move(notifier); }
    // Valid once initialised.
    NotificationCenter& center() { return *center_; }

    // Shows the notifications that fell due.
    void UpdateFromBootstrap() override;

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override { co_return true; }

private:
    std::unique_ptr<IDesktopNotifier> notifier_;
    std::unique_ptr<NotificationCenter> center_;
};

}  // namespace Velkor
