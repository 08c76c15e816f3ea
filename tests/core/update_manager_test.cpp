/*
 * Checks the start-up version check from parsing the service's answer to the offer of an optional
 * or mandatory update. Local HTTP servers stand in for the service, and the frame loop has to be
 * ticked for a request's result to arrive. The rule tests set versions directly, while the
 * fixture's tests go through settings, request and parsing. A failed check must end like a
 * successful one, only without an offer.
 */
#include "core/update/update_manager.h"

#include "core/update/web_client.h"
#include "core/util/application_info.h"
#include "engine/scene/game_object.h"
#include "tests/core/local_http_server.h"
#include "tests/support/test_app.h"

#include <chrono>
#include <thread>

namespace Velkor {
namespace {

using velkor::testing::AppTest;
using velkor::testing::LocalHttpServer;

constexpr const char* kAnswer = R"({"android": {"current": "1.4.0", "minimum": "1.2.0"}})";

class UpdateCheckTest : public AppTest {
protected:
    // Runs frames until `task` is done, with real sleeps so the loop's clock never outruns the
    // wall clock the worker's time-out counts in. Bounded: a few seconds at most.
    template <typename T>
    void RunUntilDone(const engine::Task<T>& task) {
        // At most 400 rounds of 10 ms are made, so about 4 s of loop time and at least as much
        // wall time pass. Request time-outs used with this helper must stay below that, or the
        // task is reported as unfinished.
        for (int i = 0; i < 400 && !task.IsCompleted(); ++i) {
            app.Tick(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(task.IsCompleted());
    }

    // Settings are assigned before InitializeAsync, which reads them. The returned reference
    // belongs to a component of the created object, so it is valid only until that object is
    // destroyed.
    UpdateManager& Check(const std::string& serverUrl, float timeoutSeconds = 2.0f) {
        auto* manager = engine::GameObject::Create("Updates")->AddComponent<UpdateManager>();
        auto s = std::make_shared<UpdateManagerSettings>();
        s->SERVER_URL = serverUrl;
        s->requestTimeoutSeconds = timeoutSeconds;
        manager->settings = s;
        auto init = manager->InitializeAsync(nullptr);
        RunUntilDone(init);
        EXPECT_TRUE(init.Result()) << "the version check must never fail the start-up";
        return *manager;
    }
};

TEST(VersionsAnswerTest, ReadsTheAndroidMembersInOrder) {
    struct Case {
        const char* body;
        const char* current;  // "" for unknown
        const char* minimum;
    };
    // The members are read in a fixed order whatever their order in the text: current first, then
    // minimum. An unreadable minimum leaves current in place, but a missing or non-text current
    // leaves both unknown.
    const Case cases[] = {
        {kAnswer, "1.4.0", "1.2.0"},
        {R"({"ios": {"current": "9.0"}, "android": {"minimum": "1.1", "current": "1.3"}})", "1.3", "1.1"},
        {R"({"android": {"current": "1.4.0"}})", "1.4.0", ""},
        {R"({"android": {"current": "1.4.0", "minimum": "soon"}})", "1.4.0", ""},
        {R"({"android": {"minimum": "1.2.0"}})", "", ""},  // reading stops at the missing current
        {R"({"android": {"current": 140, "minimum": "1.2.0"}})", "", ""},
        {R"({"ios": {"current": "1.4.0", "minimum": "1.2.0"}})", "", ""},
        {R"({"android": "1.4.0"})", "", ""},
        {R"([1, 2])", "", ""},
        {"<html><body>502 Bad Gateway</body></html>", "", ""},
        {"", "", ""},
        {R"({"android": {"current": "1.4.0", "minimum": "1.2.0")", "", ""},  // cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The expectations follow the "android" member, so they hold only while GetPlatform
        // selects that one in this build.
        const auto read = ReadVersionsAnswer(c.body, UpdateManager::GetPlatform());
        EXPECT_EQ(read.current ? read.current->ToString() : "", c.current);
        EXPECT_EQ(read.minimum ? read.minimum->ToString() : "", c.minimum);
    }
}

// The two answers are independent: an update is on offer when current is above the local version,
// and it is mandatory when minimum is above it. With 1.4.0 and 1.3 against 1.2.0 both hold; with
// 1.2.0 and 1.2.1 only the second does.
TEST(UpdateManagerRulesTest, OffersOptionalAndMandatoryUpdates) {
    struct Case {
        const char* current;  // "" for unknown
        const char* minimum;
        bool canUpdate;
        bool mandatory;
    };
    // The application is 1.2.0 here.
    const Case cases[] = {
        {"1.4.0", "1.2.0", true, false},  // newer release, still allowed: optional
        {"1.2.0", "1.2.1", false, true},  // minimum above us even though current equals us
        {"1.4.0", "1.3", true, true},
        {"1.2.0", "1.2.0", false, false},
        {"1.2", "1.2", false, false},  // 1.2 is older than 1.2.0
        {"1.2.0.0", "", true, false},  // 1.2.0.0 is newer than 1.2.0
        {"", "", false, false},
        {"1.1", "1.0", false, false},  // the service lags behind a newer build
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.minimum);
        UpdateManager m;
        m.LocalVersion = *Version::Parse("1.2.0");
        // An empty text leaves the optional unset, which is how an unknown remote version looks to
        // the rules; it must never count as newer.
        if (*c.current) m.RemoteCurrentVersion = Version::Parse(c.current);
        if (*c.minimum) m.RemoteMinimumVersion = Version::Parse(c.minimum);
        EXPECT_EQ(m.CanUpdate(), c.canUpdate);
        EXPECT_EQ(m.IsMandatoryUpdate(), c.mandatory);
    }
}

TEST_F(UpdateCheckTest, TheApplicationKnowsItsOwnVersion) {
    EXPECT_EQ(std::string(ApplicationProductName()), "Velkor");
    // Parsing is asserted first because the result is dereferenced below.
    ASSERT_TRUE(Version::Parse(ApplicationVersion()));
    auto& m = Check("");  // no service configured: nothing is asked
    EXPECT_EQ(m.LocalVersion, *Version::Parse(ApplicationVersion()));
    EXPECT_FALSE(m.CanUpdate());
    EXPECT_EQ(m.GetInitializingDisplayName(), "Check for update...");
}

TEST_F(UpdateCheckTest, AsksTheVersionServiceAndReadsItsAnswer) {
    struct Case {
        const char* body;
        bool canUpdate;
        bool mandatory;
    };
    // The build is 0.1.0.
    const Case cases[] = {
        {kAnswer, true, true},
        {R"({"android": {"current": "1.4.0", "minimum": "0.1.0"}})", true, false},
        {R"({"android": {"current": "0.1.0", "minimum": "0.1.1"}})", false, true},
        {R"({"android": {"current": "0.1.0", "minimum": "0.1"}})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // A new server for each case makes the request log start empty, so exactly one line proves
        // that the check asked once.
        LocalHttpServer server({200, c.body});
        // The configured address ends in a slash here, yet the requested path must not start with
        // two.
        auto& m = Check(server.Address() + "/");
        EXPECT_EQ(m.CanUpdate(), c.canUpdate);
        EXPECT_EQ(m.IsMandatoryUpdate(), c.mandatory);
        const auto lines = server.RequestLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "GET /api/v1/versions HTTP/1.1");
        // The manager is destroyed and a frame is run while its server still exists, before the
        // next case creates another object of the same name.
        engine::Destroy(&m.gameObject());
        Frames(1);
    }
}

TEST_F(UpdateCheckTest, AFailedCheckOffersNoUpdateAndStillFinishes) {
    LocalHttpServer errorPage({500, "<html><body>Internal Server Error</body></html>"});
    LocalHttpServer junk({200, "{\"android\": {\"current\": \"1.4.0\", \"mini"});
    LocalHttpServer slow({200, kAnswer, /*silent=*/true});
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort());
    // Five ways to fail are covered: an error status, a truncated body, a server that stays
    // silent, a port where nobody listens, and a scheme other than HTTP. Each must leave both
    // versions unknown and log a warning.
    for (const std::string& url : {errorPage.Address(), junk.Address(), slow.Address(), unreachable,
                                   std::string("file:///etc/passwd")}) {
        SCOPED_TRACE(url);
        engine::LogCapture log;
        // The 1 s time-out lets the silent server's case finish well within the roughly 4 s that
        // RunUntilDone allows.
        auto& m = Check(url, 1.0f);
        EXPECT_FALSE(m.RemoteCurrentVersion);
        EXPECT_FALSE(m.RemoteMinimumVersion);
        EXPECT_FALSE(m.CanUpdate());
        EXPECT_FALSE(m.IsMandatoryUpdate());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[UpdateManager:OnInitializeAsync]"));
        engine::Destroy(&m.gameObject());
        Frames(1);
    }
}

TEST_F(UpdateCheckTest, HeadlessFramesNeverWaitOnTheNetworkBeyondTheTimeOut) {
    // Frames that run faster than the wall clock still end the wait after the time-out's worth of
    // loop time, so a headless start-up with a frame budget always gets past the check.
    LocalHttpServer slow({200, kAnswer, /*silent=*/true});
    auto* manager = engine::GameObject::Create("Updates")->AddComponent<UpdateManager>();
    auto s = std::make_shared<UpdateManagerSettings>();
    s->SERVER_URL = slow.Address();
    s->requestTimeoutSeconds = 1.0f;
    manager->settings = s;
    auto init = manager->InitializeAsync(nullptr);
    // No sleeping happens between these frames, unlike in RunUntilDone. The 1 s time-out is used
    // up after about 50 frames of 0.02 s, half of the 100 allowed, even if far less real time has
    // passed.
    app.RunUntil([&] { return init.IsCompleted(); }, 0.02f, 100);  // 2 s of loop time
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_TRUE(init.Result());
    EXPECT_FALSE(manager->CanUpdate());
}

TEST_F(UpdateCheckTest, WebClientReportsStatusBodyAndLimits) {
    LocalHttpServer server({404, "missing"});
    WebClient client;
    auto found = client.GetAsync(server.Address() + "/x");
    RunUntilDone(found);
    // ok tells that an HTTP answer arrived, not that the status was a success, so callers must
    // look at the status as well.
    EXPECT_TRUE(found.Result().ok);
    EXPECT_EQ(found.Result().status, 404);
    EXPECT_EQ(found.Result().body, "missing");

    LocalHttpServer big({200, std::string(2048, 'x')});
    // The options are the time-out in seconds and the largest body in bytes. The 2048-byte body
    // exceeds the 1024 allowed, which fails the request instead of handing back a shortened body.
    auto cut = client.GetAsync(big.Address(), WebRequestOptions{1.0, 1024});
    RunUntilDone(cut);
    EXPECT_FALSE(cut.Result().ok);
    EXPECT_NE(cut.Result().error.find("1024"), std::string::npos);

    auto refused = client.GetAsync("ftp://127.0.0.1/versions");
    // An unsupported scheme is refused within the call itself, so the task is complete without any
    // frame having run.
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_FALSE(refused.Result().ok);
}

TEST_F(UpdateCheckTest, AClientGoingAwayAbandonsItsRequest) {
    LocalHttpServer slow({200, kAnswer, /*silent=*/true});
    auto client = std::make_unique<WebClient>();
    auto pending = client->GetAsync(slow.Address(), WebRequestOptions{2.0});
    client.reset();  // aborts and joins the worker
    Frames(3);
    // The abandoned task stays incomplete even after further frames, so code waiting on it is
    // never resumed with a result from a client that no longer exists.
    EXPECT_FALSE(pending.IsCompleted());
}

}  // namespace
}  // namespace Velkor
