/*
 * Runs Bootstrap through start-up, failure, termination and scene changes with three fake managers
 * in its static table. The fixture resets the fakes and fills the table, a test sets the fakes'
 * static switches, and Make then builds the object whose start-up creates and initialises the
 * managers in table order. The fakes write their steps to g_order and the status text they see to
 * g_statusSeen, which the tests compare with the expected sequence. Switches must be set before
 * Make, because start-up begins inside that call.
 */
#include "core/startup/bootstrap.h"

#include "core/analytics/analytics.h"
#include "core/startup/bootstrap_initialized.h"
#include "engine/scene/game_object.h"
#include "engine/task/scheduler.h"
#include "tests/support/test_app.h"

#include <string>
#include <vector>

namespace Velkor {
namespace {

using velkor::testing::AppTest;

// File-wide, because Bootstrap creates the managers itself and the fakes need one common place to
// record the order across instances. The fixture's constructor empties both lists.
std::vector<std::string> g_order;
std::vector<std::string> g_statusSeen;

// A manager whose behaviour the test picks: succeed, fail, throw, or wait some game seconds first.
template <int N>
class FakeManager : public BaseManager<FakeManager<N>> {
public:
    // Statics belong to one instantiation, so FakeManager<2>::fail affects the second manager
    // alone. The type name is the same for all three, so log texts that use it cannot tell them
    // apart.
    static inline const std::string name = "Fake" + std::to_string(N);
    static constexpr const char* kTypeName = "FakeManager";
    static inline bool fail = false, throws = false, failTerminate = false;
    static inline double waitSeconds = 0;
    static inline std::optional<std::string> displayName;
    static inline int updates = 0;

    std::optional<std::string> GetInitializingDisplayName() override { return displayName; }
    void UpdateFromBootstrap() override { updates++; }

protected:
    engine::Task<bool> OnInitializeAsync() override {
        // Read before any wait, so this is the text on show when this manager's turn begins.
        g_statusSeen.push_back(this->bootstrap->loadingUI->statusText());
        if (waitSeconds > 0) co_await engine::WaitForSeconds{waitSeconds};
        // Throwing comes before the entry in g_order, so a manager that throws leaves no "init"
        // line, while one that returns false does leave one.
        if (throws) throw std::runtime_error("boom");
        g_order.push_back("init " + name);
        co_return !fail;
    }
    engine::Task<bool> OnTerminate() override {
        // Recorded before the result is returned, so a termination that reports failure still
        // shows up in the order.
        g_order.push_back("term " + name);
        co_return !failTerminate;
    }
};

// Static members outlive the manager instances and the test, so switches set earlier would leak
// into the next start-up unless they are put back here.
template <int N>
void ResetFake() {
    using M = FakeManager<N>;
    M::fail = M::throws = M::failTerminate = false;
    M::waitSeconds = 0;
    M::displayName.reset();
    M::updates = 0;
}

// Counts how often start-up reports success to a component in the scene; after a failed start-up
// the count must stay at zero.
struct Watcher : BootstrapInitialized {
    int calls = 0;
    void OnBootstrapInitialized() override { calls++; }
};

class BootstrapTest : public AppTest {
protected:
    BootstrapTest() {
        g_order.clear();
        g_statusSeen.clear();
        ResetFake<1>();
        ResetFake<2>();
        ResetFake<3>();
        Bootstrap::SetManagerTable(
            {ManagerEntry::Of<FakeManager<1>>(), ManagerEntry::Of<FakeManager<2>>(), ManagerEntry::Of<FakeManager<3>>()});
    }
    ~BootstrapTest() override { Bootstrap::SetManagerTable({}); }

    // Builds the bootstrap object with its loading screen as a child, so destroying the parent
    // takes the screen along. Start-up runs inside AddComponent as far as it can without waiting:
    // a creation error is already logged when this returns.
    Bootstrap* Make() {
        auto* go = engine::GameObject::Create("Bootstrap");
        auto* ui = engine::GameObject::Create("LoadingUI", go)->AddComponent<LoadingUI>();
        return go->AddComponent<Bootstrap>(ui, std::make_shared<GameSettings>());
    }
};

TEST_F(BootstrapTest, ManagersInitialiseInOrderWithTheirStatusTexts) {
    FakeManager<1>::displayName = "Check for update...";
    // The wait holds start-up open after Make returns, which lets the test see the uninitialised
    // state before 1.5 seconds carry it past the end.
    FakeManager<2>::waitSeconds = 1.0;
    int raised = 0;
    // Success adds 1 and failure 100, so a total of exactly 1 means one call, and a successful
    // one.
    Bootstrap::SubscribeOnInitialized([&](Bootstrap*, bool ok) { raised += ok ? 1 : 100; });
    auto* b = Make();
    EXPECT_TRUE(b->loadingUI->visible());
    EXPECT_FALSE(Bootstrap::Initialized());
    Seconds(1.5f);

    ASSERT_TRUE(Bootstrap::Initialized());
    EXPECT_EQ(g_order, (std::vector<std::string>{"init Fake1", "init Fake2", "init Fake3"}));
    // A manager without a display name gets a numbered text that counts from zero: the second
    // manager shows 1 and the third shows 2.
    EXPECT_EQ(g_statusSeen, (std::vector<std::string>{"Check for update...", "Initializing...(1)", "Initializing...(2)"}));
    EXPECT_EQ(b->managers.size(), 3u);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(b->loadingUI->statusText(), "Initialization done.");
    EXPECT_NE(FakeManager<2>::Instance(), nullptr);
    Seconds(1.0f);
    EXPECT_FALSE(b->loadingUI->visible());  // faded out over 0.5 s
    EXPECT_GT(FakeManager<3>::updates, 0);

    // After start-up, subscribers are called at once and not kept.
    int late = 0;
    // The returned id is 0 because nothing was stored; the callback has already run inside the
    // call.
    EXPECT_EQ(Bootstrap::SubscribeOnInitialized([&](Bootstrap* s, bool ok) { late += (s == b && ok); }), 0u);
    EXPECT_EQ(late, 1);
}

TEST_F(BootstrapTest, AFailingManagerStopsTheStartUp) {
    // Both ways of failing must end in the same state, so the rounds share their checks; only the
    // throwing round also expects a log line.
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode == 0 ? "returns false" : "throws");
        ResetFake<2>();
        g_order.clear();
        FakeManager<2>::fail = mode == 0;
        FakeManager<2>::throws = mode == 1;
        engine::LogCapture log;
        auto* watcherObject = engine::GameObject::Create("watcher");
        auto* watcher = watcherObject->AddComponent<Watcher>();
        auto* b = Make();
        Frames(5);

        EXPECT_FALSE(Bootstrap::Initialized());
        EXPECT_EQ(b->loadingUI->statusText(), "Initialization failed!!");
        EXPECT_TRUE(b->loadingUI->visible());
        // The first manager had already succeeded and stays in the list; the failed one is not
        // added and the third is never created.
        EXPECT_EQ(b->managers.size(), 1u);
        EXPECT_EQ(FakeManager<2>::Instance(), nullptr);
        EXPECT_EQ(FakeManager<3>::Instance(), nullptr);
        EXPECT_EQ(watcher->calls, 0);
        EXPECT_EQ(std::count(g_order.begin(), g_order.end(), "init Fake3"), 0);
        if (mode == 1) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[FakeManager:InitializeAsync] boom"));
        }
        engine::Destroy(&b->gameObject());
        engine::Destroy(watcherObject);
        // Destruction needs a frame to take effect. Without it the next round's Make could meet
        // the old bootstrap and be treated as a second copy.
        Frames(1);
    }
}

TEST_F(BootstrapTest, AThrowingCreationStepIsLoggedAndReported) {
    struct Sink : IAnalyticsOutlet {
        std::vector<std::string> events;
        void LogEvent(const std::string& n, const std::vector<AnalyticsParameter>& p) override {
            // Joins the first parameter's text to the event name so one string shows both.
            // std::get throws if that parameter does not hold a string.
            events.push_back(n + (p.empty() ? "" : ":" + std::get<std::string>(p[0].value)));
        }
        void SetUserProperty(const std::string&, const std::string&) override {}
        void SetCurrentScreen(const std::string&, const std::string&) override {}
        void SetUserId(const std::string&) override {}
    };
    auto sink = std::make_shared<Sink>();
    Analytics::SetOutlets(sink, nullptr);
    // This entry throws while creating its manager, so the failure arises before there is any
    // manager to initialise.
    Bootstrap::SetManagerTable({{"Broken", [](engine::GameObject&) -> IBaseManager* { throw std::runtime_error("no"); }}});
    engine::LogCapture log;
    Make();
    Analytics::SetOutlets(nullptr, nullptr);
    const std::string text = "[Bootstrap:InitializeManagerAsync] Broken initialization failed. no";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, text));
    // The first-open funnel step goes out before the managers are created, and the error event
    // carries the same text as the log.
    EXPECT_EQ(sink->events, (std::vector<std::string>{"funnel_first_open", "event_game_error:" + text}));
}

TEST_F(BootstrapTest, SecondBootstrapDestroysItselfAndDoubleInitialisationFails) {
    auto* first = Make();
    Frames(1);
    // The flag is read right after creation, before a frame can remove the object: the second
    // bootstrap has already marked itself for destruction by the time Make returns.
    auto* secondObject = Make()->gameObject().isDestroying() ? (engine::GameObject*)nullptr : (engine::GameObject*)1;
    EXPECT_EQ(secondObject, nullptr);
    Frames(1);
    EXPECT_EQ(Bootstrap::Instance(), first);
    EXPECT_EQ(g_order.size(), 3u);  // the copy initialised nothing

    engine::LogCapture log;
    auto again = FakeManager<1>::Instance()->InitializeAsync(first);
    // A repeated initialisation is refused without waiting, so the result can be read with no
    // frame in between.
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_FALSE(again.Result());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Double Initialization FakeManager"));
}

TEST_F(BootstrapTest, TerminationRunsInReverseAndReportsAnyFailure) {
    auto* b = Make();
    Frames(1);
    // The middle manager fails so the test can show that termination goes on to the first one and
    // still returns false at the end.
    FakeManager<2>::failTerminate = true;
    g_order.clear();
    auto t = b->Terminate();
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_FALSE(t.Result());
    EXPECT_EQ(g_order, (std::vector<std::string>{"term Fake3", "term Fake2", "term Fake1"}));
    EXPECT_FALSE(Bootstrap::Initialized());
    EXPECT_TRUE(b->managers.empty());
    EXPECT_EQ(FakeManager<1>::Instance(), nullptr);
}

TEST_F(BootstrapTest, DestroyingTheStartUpObjectTerminatesTheManagers) {
    auto* b = Make();
    Frames(1);
    g_order.clear();
    // Terminate is not called here; destroying the object has to lead to the same reverse order by
    // itself.
    engine::Destroy(&b->gameObject());
    Frames(1);
    EXPECT_EQ(g_order, (std::vector<std::string>{"term Fake3", "term Fake2", "term Fake1"}));
    EXPECT_FALSE(Bootstrap::InstanceExists());
}

TEST_F(BootstrapTest, LoadSceneGoesBehindTheCoverAndSetsTheExtraInformation) {
    // Loading this scene builds a bootstrap of its own. The first load provides the live one; the
    // second load, further down, provides a copy that must give way to it.
    app.scenes().RegisterScene("Menu", [this] {
        Make();
        engine::GameObject::Create("menu-object");
    });
    app.scenes().RegisterScene("Other", [] { engine::GameObject::Create("other-object"); });
    app.scenes().LoadSceneNow("Menu");
    Seconds(1.0f);
    auto* b = Bootstrap::Instance();
    ASSERT_TRUE(Bootstrap::Initialized());
    // Leaves an old value behind, so the empty text passed with the next load has to replace it
    // and not be ignored.
    b->SetLoadSceneExtraInfo("old");

    engine::LogCapture log;
    b->LoadScene("Other", "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Bootstrap:LoadScene] trying to load Other, ."));
    EXPECT_EQ(b->loadingUI->statusText(), "Loading...");
    Frames(5);
    EXPECT_NE(engine::GameObject::Find("menu-object"), nullptr);  // still fading in
    Seconds(0.3f);
    EXPECT_EQ(engine::GameObject::Find("menu-object"), nullptr);
    EXPECT_NE(engine::GameObject::Find("other-object"), nullptr);
    EXPECT_EQ(b->LoadSceneExtraInfo(), "");
    EXPECT_EQ(Bootstrap::Instance(), b);  // survived the change
    Seconds(0.3f);
    EXPECT_FALSE(b->loadingUI->visible());  // hidden again once the scene changed

    // Index 0 is the scene registered first, "Menu", so this goes through the form that takes a
    // number.
    b->LoadScene(0, "Bomber");
    Seconds(0.5f);
    EXPECT_EQ(b->LoadSceneExtraInfo(), "Bomber");
    EXPECT_EQ(app.scenes().GetActiveScene().name, "Menu");
    EXPECT_EQ(Bootstrap::Instance(), b);
    EXPECT_EQ(g_order.size(), 3u);  // the scene's own copy did not initialise again
}

}  // namespace
}  // namespace Velkor
