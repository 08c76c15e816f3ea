// The device's link to a server that floods it or sends what its subscribers can't take.
#include "services/remote_cloud/remote_cloud_backend.h"
#include "store/tree/cloud_error.h"
#include "tests/server/fake_server.h"
#include "tests/support/test_app.h"

#include <chrono>
#include <functional>
#include <thread>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::FakeAnswer;
using velkor::testing::FakeServer;
using velkor::testing::TempDir;

// A server sending faster than the main loop reads is left, not queued without end.
TEST(HostileLink, AServerThatFloodsTheDeviceIsLeftWithTheReason) {
    constexpr int kFlood = 20000;
    FakeServer server([](FakeServer& s, const json& r) {
        if (r.value("op", "") != "get") return s.Honest(r);
        FakeAnswer flood{FakeAnswer::Kind::Text, std::vector<std::string>(kFlood, R"({"event":"value","sub":424242})")};
        return flood;
    });
    TempDir dir;
    engine::Application app;
    RemoteCloudBackend cloud(app, server.url(), dir.path() / "accounts.json");
    auto ready = cloud.CheckAndFixDependenciesAsync();
    // Bounded waits, generous for a machine whose every core is busy.
    const auto until = [&](const std::function<bool()>& done, bool tick) {
        for (int i = 0; i < 12000 && !done(); ++i) {
            if (tick) app.Tick(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    ASSERT_TRUE(until([&] { return ready.IsCompleted(); }, true)) << "no connection to the fake server in a minute";
    auto read = cloud.database().GetValueAsync("user_data/v1/u/basic");
    // The main loop does not run while the flood comes in: all of it waits in the queue.
    ASSERT_TRUE(until([&] { return cloud.traffic().messagesReceived >= std::uint64_t(kFlood); }, false))
        << "the flood did not arrive in a minute";
    engine::LogCapture log;
    ASSERT_TRUE(until([&] { return read.IsCompleted(); }, true)) << "the read did not end in a minute";
    EXPECT_THROW(read.Result(), CloudError);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sends faster than this device reads"));
    cloud.Dispose();
}

// A subscriber that can't read what the server sent (as a record reader throws on a wrong type)
// is told in the log; the link and the requests on it go on.
TEST(HostileLink, ASubscriberThatRefusesTheServersDataLeavesTheLinkWorking) {
    FakeServer server([](FakeServer& s, const json& r) {
        if (r.value("op", "") != "subscribe") return s.Honest(r);
        FakeAnswer answer = FakeAnswer::Ok(r, json::object());
        answer.frames.push_back(json({{"event", "value"}, {"sub", r["sub"]}, {"value", "not a room"}}).dump());
        return answer;
    });
    TempDir dir;
    engine::Application app;
    RemoteCloudBackend cloud(app, server.url(), dir.path() / "accounts.json");
    const auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 12000 && !done(); ++i) {
            app.Tick(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    auto ready = cloud.CheckAndFixDependenciesAsync();
    ASSERT_TRUE(until([&] { return ready.IsCompleted(); })) << "no connection to the fake server in a minute";
    engine::LogCapture log;
    int heard = 0;
    cloud.database().SubscribeValueChanged("game_rooms/v5/teamsoccer/r", [&](const json& value) {
        ++heard;
        if (!value.is_object()) throw std::runtime_error("a room record must be an object");
    });
    ASSERT_TRUE(until([&] { return heard > 0; })) << "the subscription heard nothing in a minute";
    auto read = cloud.database().GetValueAsync("user_data/v1/u/basic");
    ASSERT_TRUE(until([&] { return read.IsCompleted(); })) << "the read did not end in a minute";
    EXPECT_NO_THROW(read.Result());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a room record must be an object"));
    cloud.Dispose();
}

}  // namespace
}  // namespace Velkor
