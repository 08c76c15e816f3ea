/*
 * Keeps scheduled notifications in memory and in a file, and hands those that are due to the
 * notifier. Two lists run in parallel, the notifications and their parsed fire times, so each
 * change must touch both at the same index. Load() replaces both lists, so it belongs before the
 * first SendNotification. Changes are saved at once, and ShowDue() has to be called repeatedly
 * with the current time, as nothing here runs a timer.
 */
#include "services/notifications/notification_center.h"

#include "core/time/date_string.h"
#include "engine/io/files.h"
#include "engine/log/log.h"

#include <algorithm>

namespace Velkor {

NotificationCenter::NotificationCenter(std::filesystem::path keptFile, std::unique_ptr<IDesktopNotifier> notifier)
    : keptFile_(std::move(keptFile)), notifier_(std::move(notifier)) {}

void NotificationCenter::Load() {
    kept_ = {};
    fireTimes_.clear();
    if (keptFile_.empty()) return;
    auto text = engine::ReadFile(keptFile_);
    if (!text) return;  // nothing kept yet
    // Parsed into a separate object, so a failed read leaves nothing half-filled in kept_.
    KeptNotifications read;
    std::string error;
    if (!TryFromJsonText(*text, read, &error)) {
        engine::Log::Error("[NotificationsManager:OnInitializeAsync] {0} is unreadable, starting empty: {1}",
                           keptFile_.string(), error);
        return;
    }
    kept_.lastId = read.lastId;
    for (auto& n : read.scheduled) {
        auto fireTime = ISOStringToDateTime(n.fireTime);
        if (!fireTime) continue;  // a broken entry can never fall due
        // Keeps new ids clear of kept ones even if the stored counter lags: with lastId 3 and an
        // entry with id 7, the next id is 8.
        kept_.lastId = std::max(kept_.lastId, n.id);
        fireTimes_.push_back(*fireTime);
        kept_.scheduled.push_back(std::move(n));
    }
}

bool NotificationCenter::RegisterNotificationChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) return false;
    // There is one channel at a time; a later registration replaces it, while a rejected one
    // leaves it alone.
    channel_ = channel;
    return true;
}

int NotificationCenter::SendNotification(ScheduledNotification notification, const DateTime& fireTime,
                                         const std::string& channelId) {
    // Overwrites whatever id the caller set. The counter is saved with the list, so a later run
    // that loads it goes on from there.
    notification.id = ++kept_.lastId;
    notification.channelId = channelId;
    notification.fireTime = ToISOString(fireTime);
    fireTimes_.push_back(fireTime);
    kept_.scheduled.push_back(std::move(notification));
    Save();
    return kept_.lastId;
}

bool NotificationCenter::CancelScheduledNotification(int id) {
    for (std::size_t i = 0; i < kept_.scheduled.size(); ++i) {
        if (kept_.scheduled[i].id != id) continue;
        kept_.scheduled.erase(kept_.scheduled.begin() + static_cast<std::ptrdiff_t>(i));
        // The same index must go from both lists, or later entries would get their neighbour's
        // fire time.
        fireTimes_.erase(fireTimes_.begin() + static_cast<std::ptrdiff_t>(i));
        Save();
        return true;
    }
    return false;
}

void NotificationCenter::ShowDue(const DateTime& now) {
    // Without an available notifier or a registered channel, due notifications simply wait for a
    // later call.
    if (!notifier_ || !notifier_->Available() || !channel_) return;
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < fireTimes_.size(); ++i)
        if (fireTimes_[i] <= now) due.push_back(i);
    if (due.empty()) return;
    // Sorts indexes and leaves the lists in place. With fire times 20, 10, 30 and now 25, due is
    // 0, 1 and becomes 1, 0. The stable sort keeps scheduling order for equal times.
    std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) { return fireTimes_[a] < fireTimes_[b]; });

    std::vector<bool> shown(fireTimes_.size(), false);
    bool changed = false;
    for (std::size_t i : due) {
        if (!notifier_->Show(kept_.scheduled[i], *channel_)) break;  // the desktop went away: keep the rest
        shown[i] = true;
        changed = true;
    }
    // Nothing was shown, so the file need not be rewritten.
    if (!changed) return;
    // Rebuilds both lists from the entries not shown, in their old order, and carries lastId over
    // so ids are not reused.
    KeptNotifications left{kept_.lastId, {}};
    std::vector<DateTime> leftTimes;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i]) continue;
        left.scheduled.push_back(std::move(kept_.scheduled[i]));
        leftTimes.push_back(fireTimes_[i]);
    }
    kept_ = std::move(left);
    fireTimes_ = std::move(leftTimes);
    Save();
}

// The pointer leads into the kept list, so it holds only until the next send, cancel, load or
// showing.
const ScheduledNotification* NotificationCenter::Find(int id) const {
    for (const auto& n : kept_.scheduled)
        if (n.id == id) return &n;
    return nullptr;
}

// Writes the complete list each time; an empty path means it lives in memory only.
void NotificationCenter::Save() const {
    if (keptFile_.empty()) return;
    engine::WriteFileAtomically(keptFile_, ToJsonText(kept_));
}

}  // namespace Velkor
