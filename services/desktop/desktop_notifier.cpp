/*
 * Shows notifications on the desktop through libnotify and gives up after the first failure. The
 * session bus is looked for once, at construction, while libnotify is started only by the first
 * Show that finds the notifier available. A failure to start or to show ends in Fail, which logs
 * it and sets failed_; nothing clears that flag, so later calls return false without trying again.
 */
#include "services/desktop/desktop_notifier.h"

#include "engine/log/log.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Velkor {
namespace {

// Looking for the bus ourselves keeps GLib from auto-launching a bus daemon when there is none.
bool SessionBusExists() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (!runtimeDir || !*runtimeDir) return false;
    std::error_code ec;
    // With XDG_RUNTIME_DIR=/run/user/1000 this tests /run/user/1000/bus. Passing ec makes a
    // missing file answer false instead of throwing.
    return std::filesystem::is_socket(std::filesystem::path(runtimeDir) / "bus", ec);
}

// Icons are theme names; anything path-like from the kept file is not handed to the desktop.
bool IsPlainIconName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

class LibnotifyNotifier : public IDesktopNotifier {
public:
    explicit LibnotifyNotifier(std::string applicationName)
        : applicationName_(std::move(applicationName)), busExists_(SessionBusExists()) {}

    ~LibnotifyNotifier() override {
        if (initialized_) notify_uninit();
    }

    bool Available() const override { return busExists_ && !failed_; }

    bool Show(const ScheduledNotification& n, const NotificationChannel&) override {
        if (!Available()) return false;
        if (!initialized_) {
            if (!notify_init(applicationName_.c_str())) return Fail("the notification service did not start");
            initialized_ = true;
        }
        // The choice is made before the name is checked: a large icon such as "a/b.png" is refused
        // for its '/' and '.', and the notification then goes out with no icon, not with the small
        // one.
        const std::string& icon = !n.largeIcon.empty() ? n.largeIcon : n.smallIcon;
        NotifyNotification* shown =
            notify_notification_new(n.title.c_str(), n.text.c_str(), IsPlainIconName(icon) ? icon.c_str() : nullptr);
        notify_notification_set_urgency(shown, NOTIFY_URGENCY_NORMAL);
        GError* error = nullptr;
        const bool ok = notify_notification_show(shown, &error);
        // The message belongs to the GError, so it is copied before the error is freed.
        std::string reason;
        if (!ok) reason = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        // Drops only our reference; the popup itself is held by the desktop's notification server.
        g_object_unref(G_OBJECT(shown));
        return ok ? true : Fail(reason);
    }

private:
    bool Fail(const std::string& reason) {
        engine::Log::Warning(
            "[NotificationsManager:SendNotification] the desktop can't show notifications ({0}); "
            "they are kept for a later run.",
            reason);
        failed_ = true;
        return false;
    }

    std::string applicationName_;
    bool busExists_;
    bool initialized_ = false;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<IDesktopNotifier> MakeDesktopNotifier(const std::string& applicationName) {
    return std::make_unique<LibnotifyNotifier>(applicationName);
}

}  // namespace Velkor
