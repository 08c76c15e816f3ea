/*
 * Checks the path from a device to a separate server process at three levels: a whole GameRuntime
 * start-up, a RemoteCloudBackend driven frame by frame, and the command-line program run through a
 * shell. Server and device data sit in the test's temporary directory, so a second start finds
 * what the first one left. Requests to a live server are waited for by running frames, with
 * RunUntil or Until, before their Result is read.
 */
#include "engine/io/resources.h"
#include "profile/user/user_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "services/remote_cloud/remote_cloud_backend.h"
#include "store/tree/cloud_error.h"
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/started_runtime.h"
#include "tests/support/test_app.h"

#include <chrono>
#include <sys/wait.h>
#include <thread>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

// A device whose account lives on `server`.
RuntimeOptions Device(const std::filesystem::path& dir, const std::string& server) { return velkor::testing::DeviceOn(dir, server); }

// A device's whole start-up against a real server: the account and profile live there.
TEST(RemoteCloud, AProfileSavedOnTheServerIsLoadedByTheNextStartOfTheDevice) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    TempDir dir;
    ServerProcess server(dir.path() / "server");
    std::string userId;
    {
        // The inner scope destroys this runtime before the next one opens the same "phone"
        // directory, so nothing is carried over in the object itself.
        GameRuntime device(Device(dir.path() / "phone", server.url()));
        ASSERT_TRUE(device.RunStartUp()) << device.FailureReason();
        auto* users = UserManager::Instance();
        ASSERT_TRUE(users->CurrentUser());
        userId = users->CurrentUser()->userId;
        ASSERT_TRUE(users->serverTime.has_value());  // "getTime" answered
        users->SetCoinCount(4321);
        auto save = users->SaveUserDataAsync();
        ASSERT_TRUE(device.RunUntil([&] { return save.IsCompleted(); }));
        ASSERT_TRUE(save.Result());
    }
    {
        GameRuntime again(Device(dir.path() / "phone", server.url()));
        ASSERT_TRUE(again.RunStartUp()) << again.FailureReason();
        auto* users = UserManager::Instance();
        EXPECT_EQ(users->CurrentUser()->userId, userId);
        // A new account starts with 0 coins, as the tablet below shows, so 4321 has to come from
        // the saved profile.
        EXPECT_EQ(users->CoinCount(), 4321);
    }
    // Another device is another account, with a profile of its own.
    GameRuntime other(Device(dir.path() / "tablet", server.url()));
    ASSERT_TRUE(other.RunStartUp()) << other.FailureReason();
    EXPECT_NE(UserManager::Instance()->CurrentUser()->userId, userId);
    EXPECT_EQ(UserManager::Instance()->CoinCount(), 0);
}

TEST(RemoteCloud, AnUnreachableServerFailsTheStartUpWithItsReason) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    TempDir dir;
    // No server is started on this port. The address is well formed, so the constructor takes it
    // and the failure comes from RunStartUp.
    GameRuntime device(Device(dir.path(), "ws://127.0.0.1:" + std::to_string(ServerProcess::FreePort())));
    EXPECT_FALSE(device.RunStartUp());
    EXPECT_NE(device.FailureReason().find("can't connect to 127.0.0.1"), std::string::npos) << device.FailureReason();
}

TEST(RemoteCloud, ABadAddressIsRefusedBeforeAnythingStarts) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    TempDir dir;
    // A scheme other than ws, a missing host and a port that is not a number: each has to throw
    // from the constructor, before RunStartUp could be called.
    for (const char* url : {"http://127.0.0.1:80", "ws://", "ws://host:port"}) {
        SCOPED_TRACE(url);
        EXPECT_THROW(GameRuntime(Device(dir.path(), url)), std::runtime_error);
    }
}

// The backend alone on an application that runs in real time.
class RemoteCloudBackendTest : public velkor::testing::AppTest {
protected:
    // Runs frames until `done` holds; false when it did not within a generous bound.
    bool Until(const std::function<bool()>& done) {
        // The sleeps give the server process real time to answer: 3000 rounds of 5 ms are at least
        // 15 seconds, while the app's clock moves 30. `done` is asked before each tick, so a
        // condition that already holds runs no frame.
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            app.Tick(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // True means completed, not succeeded: a failed task throws its error from Result.
    template <typename T>
    bool Finish(const engine::Task<T>& task) {
        return Until([&] { return task.IsCompleted(); });
    }
};

TEST_F(RemoteCloudBackendTest, ReconnectsSignsInAgainAndRenewsItsSubscriptions) {
    // Both server processes use this port, so the address the backend was given stays valid after
    // the restart.
    const std::uint16_t port = ServerProcess::FreePort();
    auto server = std::make_unique<ServerProcess>(dataDir.path() / "server", std::vector<std::string>{}, port);
    RemoteCloudBackend cloud(app, server->url(), dataDir.path() / "accounts.json");
    auto ready = cloud.CheckAndFixDependenciesAsync();
    ASSERT_TRUE(Finish(ready));
    ASSERT_EQ(ready.Result(), DependencyStatus::Available);
    auto signIn = cloud.auth().SignInAnonymouslyAsync();
    ASSERT_TRUE(Finish(signIn));
    const std::string userId = signIn.Result()->userId;
    const std::string path = "user_data/v1/" + userId + "/basic";

    std::vector<json> seen;
    cloud.database().SubscribeValueChanged(path, [&](const json& v) { seen.push_back(v); });
    auto write = cloud.database().SetRawJsonValueAsync(path, R"({"coins":1})");
    ASSERT_TRUE(Finish(write));
    // Called only for its error: a refused write would throw here.
    write.Result();
    ASSERT_TRUE(Until([&] { return !seen.empty() && seen.back() == json({{"coins", 1}}); }));

    server.reset();  // SIGTERM: the server goes away
    // The backend has to notice the loss first; a read made earlier could still go out on the old
    // connection.
    ASSERT_TRUE(Until([&] { return !cloud.connected(); }));
    auto whileDown = cloud.database().GetValueAsync(path);
    // No frame runs between the call and this check: the read must fail at once rather than wait
    // for the server to return.
    ASSERT_TRUE(whileDown.IsCompleted());
    try {
        whileDown.Result();
        ADD_FAILURE() << "a read while the server is down succeeded";
    } catch (const CloudError& e) {
        EXPECT_NE(std::string(e.what()).find("can't be reached"), std::string::npos) << e.what();
    }

    // The same directory keeps the account and its token across the restart. The test neither
    // signs in nor subscribes again, so the backend has to do both itself.
    server = std::make_unique<ServerProcess>(dataDir.path() / "server", std::vector<std::string>{}, port);
    ASSERT_TRUE(Until([&] { return cloud.connected(); }));
    // Another device of the same account writes; the renewed subscription hears it.
    const auto accounts = engine::ReadFile(dataDir.path() / "accounts.json");
    ASSERT_TRUE(accounts);
    // The accounts file is keyed by server address; its token signs the tablet in to the same
    // account.
    const std::string token = json::parse(*accounts)[server->url()]["token"];
    TestClient tablet(server->url());
    ASSERT_TRUE(tablet.SignIn(token).value("ok", false));
    ASSERT_TRUE(tablet.Request("set", {{"path", path}, {"value", {{"coins", 2}}}})->value("ok", false));
    // The last value seen before the restart had 1 coin, so only a new report can satisfy this.
    EXPECT_TRUE(Until([&] { return !seen.empty() && seen.back() == json({{"coins", 2}}); }));
    cloud.Dispose();
}

}  // namespace
}  // namespace Velkor

namespace Velkor {
namespace {

// `velkor profile show --server` waits for the server's answers (they come in real time).
TEST(ProfileCommand, ShowsTheProfileKeptOnAServer) {
    TempDir dir;
    ServerProcess server(dir.path() / "server");
    auto run = [&](const std::string& dataDir, int* exitCode) {
        // Errors are merged into the output, so a stray message on either stream spoils the JSON
        // parsed below.
        const std::string command = ServerProcess::Program().string() + " profile show --server " + server.url() +
                                    " --data-dir " + (dir.path() / dataDir).string() + " 2>&1";
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
        *exitCode = WEXITSTATUS(::pclose(pipe));
        return out;
    };
    int code = -1;
    // With exceptions off, output that is not JSON gives a discarded value, which is_object() then
    // rejects.
    const json first = json::parse(run("phone", &code), nullptr, false);
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(first.is_object());
    const json again = json::parse(run("phone", &code), nullptr, false);
    EXPECT_EQ(code, 0);
    // The same account, and the profile stored on the first run rather than a new one.
    EXPECT_EQ(again["uid"], first["uid"]);
    EXPECT_EQ(again["cooldownMap"], first["cooldownMap"]);
    EXPECT_EQ(first["uid"].get<std::string>().size(), 28u);
}

}  // namespace
}  // namespace Velkor
