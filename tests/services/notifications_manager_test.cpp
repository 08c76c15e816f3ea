/*
 * Follows notifications from sending through cancelling, delivery and restart, with a fake desktop
 * in place of the real one. Start() makes a fresh manager over the same data directory, so calling
 * it again within a test plays the part of a new run. Tests mostly pass the current time to
 * ShowDue themselves, then compare what the desktop recorded with what is still scheduled. The
 * last test leaves the manager out and tries the real desktop service under changed environment
 * variables.
 */
#include "services/notifications/notifications_manager.h"

#include "core/time/date_string.h"
#include "engine/io/files.h"
#include "engine/scene/game_object.h"
#include "services/desktop/desktop_notifier.h"
#include "tests/support/test_app.h"

#include <cstdlib>
#include <optional>

namespace Velkor {
namespace {

using velkor::testing::AppTest;

// Stands in for the desktop: records what it was asked to show.
struct FakeDesktop : IDesktopNotifier {
    // Held apart from the notifier because the manager owns that and Start() makes a new one for
    // each run. The test keeps this part, so its switches and the record of shown notifications
    // carry over restarts.
    struct Shared {
        bool available = true;
        bool failShow = false;
        std::vector<ScheduledNotification> shown;
    };
    explicit FakeDesktop(std::shared_ptr<Shared> s) : state(std::move(s)) {}
    bool Available() const override { return state->available; }
    bool Show(const ScheduledNotification& n, const NotificationChannel&) override {
        // A failed show leaves no record, so `shown` holds successful deliveries alone.
        if (state->failShow) return false;
        state->shown.push_back(n);
        return true;
    }
    std::shared_ptr<Shared> state;
};

// A fixed noon in UTC that fire times are counted from, so that the due checks given this time
// don't depend on the clock.
const DateTime kNow(2026, 5, 1, 12, 0, 0, DateTime::Kind::Utc);

class NotificationsTest : public AppTest {
protected:
    // The directory is static and outlives a single manager, so it is set before the first Start()
    // and cleared again for later tests.
    NotificationsTest() { NotificationsManager::SetDataDirectory(dataDir.path()); }
    ~NotificationsTest() override { NotificationsManager::SetDataDirectory({}); }

    // The reference returned is good until the next Start(), which destroys that manager. Tests
    // that restart must take the new one.
    NotificationsManager& Start() {
        if (manager) {
            engine::Destroy(&manager->gameObject());
            // Lets a frame pass after the destroy request, before a replacement is created.
            Frames(1);
        }
        manager = engine::GameObject::Create("Notifications")->AddComponent<NotificationsManager>();
        // Set before initialization, so start-up already has the fake desktop to work with.
        manager->SetDesktopNotifier(std::make_unique<FakeDesktop>(desktop));
        auto init = manager->InitializeAsync(nullptr);
        // Checks completion first: Result() is not read from a task that is still running.
        EXPECT_TRUE(init.IsCompleted() && init.Result());
        return *manager;
    }

    // Needs Start() first, as it sends through `manager`. The key is fixed, so two calls in one
    // test send under the same key.
    void SendCrate(const DateTime& fireTime, const std::string& largeIcon = "icon_tavri") {
        manager->SendNotification("tavri_crate_noti", "There\u2019s a huge reward awaiting you!",
                                  "Claim your Free Tavri Crate now!", fireTime, largeIcon);
    }
    std::filesystem::path keptFile() const { return dataDir.path() / "notifications.json"; }

    std::shared_ptr<FakeDesktop::Shared> desktop = std::make_shared<FakeDesktop::Shared>();
    NotificationsManager* manager = nullptr;
};

TEST_F(NotificationsTest, NotificationsGoOutOnTheChannelStartUpRegistered) {
    auto& m = Start();
    ASSERT_TRUE(m.center().channel());
    EXPECT_FALSE(m.center().channel()->id.empty());
    EXPECT_TRUE(m._notificationID.empty());
    // The fire time goes in as local time here, while other tests pass UTC; the manager has to
    // take both.
    SendCrate((kNow + TimeSpan::FromDays(1)).ToLocalTime());
    ASSERT_EQ(m.center().Scheduled().size(), 1u);
    EXPECT_EQ(m.center().Scheduled()[0].channelId, m.center().channel()->id);
}

TEST_F(NotificationsTest, ANotificationCarriesItsLookAndFireTime) {
    auto& m = Start();
    const DateTime fire = (kNow + TimeSpan::FromDays(1)).ToLocalTime();
    SendCrate(fire);
    ASSERT_EQ(m.center().Scheduled().size(), 1u);
    const auto& n = m.center().Scheduled()[0];
    EXPECT_EQ(n.id, m._notificationID.at("tavri_crate_noti"));
    EXPECT_EQ(n.title, "There\u2019s a huge reward awaiting you!");  // what was sent
    EXPECT_EQ(n.text, "Claim your Free Tavri Crate now!");
    EXPECT_EQ(n.smallIcon, m._smallIcon);
    EXPECT_EQ(n.largeIcon, "icon_tavri");
    EXPECT_EQ(n.color, m.notificationColor);
    EXPECT_TRUE(n.shouldAutoCancel);
    // The fire time is kept as ISO text, so it is parsed back before being compared with the time
    // that was sent.
    EXPECT_EQ(ISOStringToDateTime(n.fireTime), fire);
}

TEST_F(NotificationsTest, AnEmptyLargeIconFallsBackToTheDefault) {
    auto& m = Start();
    // Both defaults are set before sending. The empty large icon picks up the default, while a
    // named one wins over it.
    m.LargeIcon("icon_default");
    m.SetSmallIcon("icon_small2");
    SendCrate(kNow, "");
    SendCrate(kNow, "icon_tavri");
    const auto& s = m.center().Scheduled();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].largeIcon, "icon_default");
    EXPECT_EQ(s[1].largeIcon, "icon_tavri");
    EXPECT_EQ(s[0].smallIcon, "icon_small2");
}

TEST_F(NotificationsTest, SendingTwiceUnderOneKeyKeepsBothAndCancelsOnlyTheLatest) {
    auto& m = Start();
    SendCrate(kNow + TimeSpan::FromHours(1));
    // Copied now, because the second send replaces the id stored under this key. That is also why
    // cancelling by key reaches the second notification and leaves the first.
    const int first = m._notificationID.at("tavri_crate_noti");
    SendCrate(kNow + TimeSpan::FromHours(2));
    const int second = m._notificationID.at("tavri_crate_noti");
    EXPECT_NE(first, second);
    EXPECT_EQ(m.center().Scheduled().size(), 2u);

    m.CancelNotification("tavri_crate_noti");
    ASSERT_EQ(m.center().Scheduled().size(), 1u);
    EXPECT_EQ(m.center().Scheduled()[0].id, first);
    m.CancelNotification("no_such_key");
    m.CancelNotification("tavri_crate_noti");  // already gone: nothing else is touched
    EXPECT_EQ(m.center().Scheduled().size(), 1u);
}

TEST_F(NotificationsTest, DueNotificationsAreShownOnceOldestFirstAndTheRestKept) {
    auto& m = Start();
    // Sent out of time order: +10, -1, -5 and 0 minutes, the second in local time. Showing -5, -1,
    // 0 proves that they are sorted by instant and that a fire time equal to now is due.
    SendCrate(kNow + TimeSpan::FromMinutes(10));
    m.SendNotification("a", "later", "t", (kNow + TimeSpan::FromMinutes(-1)).ToLocalTime(), "");
    m.SendNotification("b", "earlier", "t", kNow + TimeSpan::FromMinutes(-5), "");
    m.SendNotification("c", "exactly now", "t", kNow, "");

    m.center().ShowDue(kNow);
    ASSERT_EQ(desktop->shown.size(), 3u);
    EXPECT_EQ(desktop->shown[0].title, "earlier");
    EXPECT_EQ(desktop->shown[1].title, "later");
    EXPECT_EQ(desktop->shown[2].title, "exactly now");
    ASSERT_EQ(m.center().Scheduled().size(), 1u);
    EXPECT_EQ(m.center().Scheduled()[0].title, "There\u2019s a huge reward awaiting you!");

    m.center().ShowDue(kNow);
    EXPECT_EQ(desktop->shown.size(), 3u);
    // The remaining notification falls due at exactly this time, which brings the count from 3 to
    // 4 and empties the schedule.
    m.center().ShowDue(kNow + TimeSpan::FromMinutes(10));
    EXPECT_EQ(desktop->shown.size(), 4u);
    EXPECT_TRUE(m.center().Scheduled().empty());
}

TEST_F(NotificationsTest, WithoutADesktopDueNotificationsStayKept) {
    struct Case {
        bool available;
        bool failShow;
    };
    // The second pass restarts over the file of the first, so `before` is 0 and then 1, and the
    // kept count grows to 1 and then 2.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.available ? "show fails" : "no desktop");
        desktop->available = c.available;
        desktop->failShow = c.failShow;
        auto& m = Start();
        const auto before = m.center().Scheduled().size();
        SendCrate(kNow - TimeSpan::FromMinutes(1));
        m.center().ShowDue(kNow);
        EXPECT_TRUE(desktop->shown.empty());
        EXPECT_EQ(m.center().Scheduled().size(), before + 1);
    }
    // The desktop came back: the next run shows what was kept.
    desktop->available = true;
    desktop->failShow = false;
    // A third run loads both kept notifications, and one update delivers them.
    auto& m = Start();
    m.UpdateFromBootstrap();
    EXPECT_EQ(desktop->shown.size(), 2u);
    EXPECT_TRUE(m.center().Scheduled().empty());
}

TEST_F(NotificationsTest, ScheduledNotificationsSurviveARestartButKeysDoNot) {
    Start();
    SendCrate(kNow + TimeSpan::FromDays(1));
    const int id = manager->_notificationID.at("tavri_crate_noti");
    // The file is there right after the send; nothing has been shut down yet.
    ASSERT_TRUE(std::filesystem::exists(keptFile()));

    auto& m = Start();
    ASSERT_EQ(m.center().Scheduled().size(), 1u);
    EXPECT_EQ(m.center().Scheduled()[0].id, id);
    // The map from keys to ids lives in memory alone, so a restored notification can't be
    // cancelled by its key.
    EXPECT_TRUE(m._notificationID.empty());
    m.CancelNotification("tavri_crate_noti");  // this run sent nothing under the key
    EXPECT_EQ(m.center().Scheduled().size(), 1u);
    SendCrate(kNow + TimeSpan::FromDays(2));
    EXPECT_GT(m._notificationID.at("tavri_crate_noti"), id);  // ids are never reused
}

TEST_F(NotificationsTest, AnUnreadableKeptFileStartsEmptyAndIsReplaced) {
    // JSON cut off inside its first entry, so it can't be parsed.
    ASSERT_TRUE(engine::WriteFileAtomically(keptFile(), "{\"lastId\": 3, \"scheduled\": [ {\"id\": "));
    // Capturing begins before Start(), because the error is logged during initialization. Start()
    // still expects success: a bad file doesn't stop the service.
    engine::LogCapture log;
    auto& m = Start();
    EXPECT_TRUE(m.center().Scheduled().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[NotificationsManager:OnInitializeAsync]"));
    SendCrate(kNow);
    KeptNotifications kept;
    ASSERT_TRUE(TryFromJsonText(*engine::ReadFile(keptFile()), kept));
    EXPECT_EQ(kept.scheduled.size(), 1u);
}

TEST_F(NotificationsTest, WithoutADataDirectoryNothingIsWritten) {
    // Undoes the directory set by the fixture's constructor. keptFile() still points to where the
    // file would have been.
    NotificationsManager::SetDataDirectory({});
    auto& m = Start();
    SendCrate(kNow);
    EXPECT_EQ(m.center().Scheduled().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(keptFile()));
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied into a string, as the pointer from
    // getenv may not survive the setenv that follows.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // The name isn't copied, so it must outlive this object; the string literals used here do.
    const char* name_;
    // Empty means the variable was unset before, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

TEST_F(NotificationsTest, TheDesktopServiceNeedsASessionBus) {
    ScheduledNotification n;
    n.title = "t";
    {
        // The address is removed and the runtime directory is moved as well, so a bus running on
        // the test machine isn't found.
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
        ScopedEnv runtime("XDG_RUNTIME_DIR", dataDir.path().c_str());  // holds no bus socket
        auto notifier = MakeDesktopNotifier("Velkor");
        EXPECT_FALSE(notifier->Available());
        EXPECT_FALSE(notifier->Show(n, {}));
    }
    {
        const std::string address = "unix:path=" + (dataDir.path() / "no-bus").string();
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", address.c_str());
        auto notifier = MakeDesktopNotifier("Velkor");
        // An address alone makes the service count as available. The missing socket shows up at
        // the first Show, which fails, logs a warning and turns availability off.
        EXPECT_TRUE(notifier->Available());
        engine::LogCapture log;
        EXPECT_FALSE(notifier->Show(n, {}));
        EXPECT_FALSE(notifier->Available());  // no second try this run
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[NotificationsManager:SendNotification]"));
    }
}

}  // namespace
}  // namespace Velkor
