/*
 * Turns keyed requests from the game into notifications held by a NotificationCenter. The data
 * directory and the notifier maker are kept per application, outside the manager, and are picked
 * up during initialisation, so they have to be set before it. SendNotification remembers the id
 * the center returns under the caller's key, and CancelNotification looks it up there. Nothing is
 * shown at sending: due notifications appear when UpdateFromBootstrap runs, so it has to be called
 * regularly.
 */
#include "services/notifications/notifications_manager.h"

#include "core/util/application_info.h"
#include "engine/log/log.h"
#include "engine/loop/app_local.h"

namespace Velkor {

namespace {

// Each application's: the devices of one load run keep their notifications apart.
struct Outlet {
    std::filesystem::path dataDir;
    NotificationsManager::DesktopNotifierMaker makeNotifier;
};
engine::AppLocal<Outlet> outlet;

}  // namespace

void NotificationsManager::SetDataDirectory(std::filesystem::path dataDir) {
    // With no outlet for the current application the setting is dropped silently, and
    // DataDirectory then answers an empty path.
    if (auto* o = outlet.Find()) o->dataDir = std::move(dataDir);
}

std::filesystem::path NotificationsManager::DataDirectory() {
    const auto* o = outlet.Find();
    return o ? o->dataDir : std::filesystem::path();
}

void NotificationsManager::SetDesktopNotifierMaker(DesktopNotifierMaker make) {
    if (auto* o = outlet.Find()) o->makeNotifier = std::move(make);
}

engine::Task<bool> NotificationsManager::OnInitializeAsync() {
    const std::string product = ApplicationProductName();
    _channelId = product;
    _channelName = product + " Channel";
    _channelDescription = product + " Game";
    _notificationID.clear();

    const std::filesystem::path dataDir = DataDirectory();
    std::filesystem::path keptFile;
    if (dataDir.empty())
        engine::Log::Warning(
            "[NotificationsManager:OnInitializeAsync] no data directory: notifications last only "
            "while the game runs.");
    else
        keptFile = dataDir / kKeptFileName;
    // A notifier that is already set wins over the maker. The center takes it over below, which
    // leaves notifier_ null, so a repeated initialisation asks the maker again.
    if (!notifier_)
        if (const auto* o = outlet.Find(); o && o->makeNotifier) notifier_ = o->makeNotifier(product);
    center_ = std::make_unique<NotificationCenter>(std::move(keptFile), std::move(notifier_));
    center_->Load();

    _defaultNotificationChannel = NotificationChannel{_channelId, _channelName, _channelDescription, 3};
    if (!center_->RegisterNotificationChannel(_defaultNotificationChannel)) co_return false;
    // Notifications arriving while the game runs need no handling; the desktop shows them.
    _smallIcon = "icon_sm";
    co_return true;
}

void NotificationsManager::SendNotification(const std::string& key, const std::string& title, const std::string& text,
                                            DateTime fireTime, const std::string& largeIcon) {
    if (!center_) {
        engine::Log::Error("[NotificationsManager:SendNotification] not initialised; {0} is dropped.", key);
        return;
    }
    ScheduledNotification notification;
    notification.title = title;
    notification.text = text;
    notification.smallIcon = _smallIcon;
    notification.color = notificationColor;
    // An empty argument means the manager's own large icon.
    notification.largeIcon = largeIcon.empty() ? _largeIcon : largeIcon;
    notification.shouldAutoCancel = true;
    _notificationID[key] = center_->SendNotification(std::move(notification), fireTime, _channelId);
}

void NotificationsManager::CancelNotification(const std::string& key) {
    // An unknown key does nothing. Entries are added by SendNotification after it has checked
    // center_, so center_ is used here without a test.
    if (auto it = _notificationID.find(key); it != _notificationID.end())
        center_->CancelScheduledNotification(it->second);
}

void NotificationsManager::UpdateFromBootstrap() {
    if (center_) center_->ShowDue(DateTime::UtcNow());
}

}  // namespace Velkor
