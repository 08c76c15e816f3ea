#pragma once

#include "core/startup/base_manager.h"
#include "core/time/date_time.h"

#include <map>
#include <string>
#include <vector>

namespace Velkor {

// Schedules notifications the device shows later. Until the desktop notification service is wired
// in, requests are only remembered here.
class NotificationsManager : public BaseManager<NotificationsManager> {
public:
    static constexpr const char* kTypeName = "NotificationsManager";

    struct Request {
        std::string key, title, text, largeIcon;
        DateTime fireTime;  // device local time
    };
    std::vector<Request> sentNotifications;

    void SendNotification(const std::string& key, const std::string& title, const std::string& text,
                          DateTime fireTime, const std::string& largeIcon) {
        sentNotifications.push_back({key, title, text, largeIcon, fireTime});
    }

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
