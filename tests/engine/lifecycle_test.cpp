/*
 * Tests the order in which components get their hooks, and what activation, reparenting,
 * destruction and scene changes do to it. A Recorder appends its id and the hook's name to the
 * shared list g_calls, so a test ticks the app and compares that list with the expected sequence.
 * Several tests clear the list after the setup, or Awake and OnEnable would show up in the
 * comparison. The last two tests leave the hooks aside and check how local transforms combine into
 * world poses.
 */
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/test_app.h"

#include <string>
#include <vector>

namespace {

using velkor::testing::AppTest;

// Shared by every Recorder, so the calls of different objects land in one sequence; the fixture
// empties it before each test.
std::vector<std::string> g_calls;

struct Recorder : engine::Component {
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void Awake() override { g_calls.push_back(id + ":Awake"); }
    void OnEnable() override { g_calls.push_back(id + ":OnEnable"); }
    void Start() override { g_calls.push_back(id + ":Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ":FixedUpdate"); }
    void Update() override { g_calls.push_back(id + ":Update"); }
    void LateUpdate() override { g_calls.push_back(id + ":LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ":OnDestroy"); }
};

class Lifecycle : public AppTest {
protected:
    Lifecycle() { g_calls.clear(); }
};

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    auto* go = engine::GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent on an active object, while Start waits for the
    // next tick.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    g_calls.clear();
    // 0.02 s is exactly one physics step, so FixedUpdate appears once.
    app.Tick(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

// Drawing comes after everything of the frame has moved, and knows how far the frame lies past
// the last physics step.
TEST_F(Lifecycle, ThePresentPhaseFollowsLateUpdateWithTheInterpolationFactor) {
    auto* go = engine::GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    std::vector<float> factors;
    app.present.Subscribe([&] {
        g_calls.push_back("present");
        factors.push_back(app.time().interpolationFactor);
    });
    g_calls.clear();
    const struct {
        float frame;
        float factor;  // steps past the last physics step after this frame
    } frames[] = {{0.03f, 0.5f}, {0.005f, 0.75f}, {0.005f, 0.0f}, {0.05f, 0.5f}};
    // With steps of 0.02 s: 0.03 runs one step and leaves 0.01, half a step; 0.005 more makes
    // 0.015, or 0.75; the next 0.005 completes a step and leaves 0; 0.05 runs two steps and leaves
    // 0.01 again.
    for (const auto& f : frames) app.Tick(f.frame);
    ASSERT_EQ(factors.size(), 4u);
    for (std::size_t i = 0; i < factors.size(); ++i) EXPECT_NEAR(factors[i], frames[i].factor, 1e-4f) << "frame " << i;
    // Only the first frame is compared; it holds one physics step, so its calls are the first
    // five.
    EXPECT_EQ(std::vector<std::string>(g_calls.begin(), g_calls.begin() + 5),
              (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate", "present"}));
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
    auto* go = engine::GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    app.Tick(0.1f);  // five steps owed
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a:FixedUpdate"), 5);
    g_calls.clear();
    // The scale stops physics steps and deltaTime, but Update still runs and unscaledDeltaTime
    // still counts the real 0.1 s.
    app.time().timeScale = 0.0f;
    app.Tick(0.1f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a:FixedUpdate"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a:Update"), 1);
    EXPECT_FLOAT_EQ(app.time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(app.time().unscaledDeltaTime, 0.1f);
}

TEST_F(Lifecycle, InactiveObjectsWaitForAwakeAndSkipUpdates) {
    auto* parent = engine::GameObject::Create("p");
    parent->SetActive(false);
    // The child is itself active; its parent alone holds back its hooks.
    auto* child = engine::GameObject::Create("c", parent);
    child->AddComponent<Recorder>("c");
    app.Tick(0.02f);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    // Both hooks run within SetActive, with no tick in between.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_calls.back(), "c:OnDisable");
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveObjectDisablesAndBack) {
    auto* hidden = engine::GameObject::Create("hidden");
    hidden->SetActive(false);
    auto* go = engine::GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    app.Tick(0.02f);
    g_calls.clear();
    go->transform().SetParent(&hidden->transform());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:OnDisable"}));
    app.Tick(0.02f);
    EXPECT_EQ(g_calls.size(), 1u) << "no updates under an inactive parent";
    go->transform().SetParent(nullptr);
    app.Tick(0.02f);
    // Coming back gives OnEnable but no second Awake or Start: those belong to a component's first
    // activation.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, DestructionIsDeferredAndHandlesReadNull) {
    auto* parent = engine::GameObject::Create("p");
    auto* child = engine::GameObject::Create("c", parent);
    auto* rec = child->AddComponent<Recorder>("c");
    engine::Ref<Recorder> handle(rec);
    engine::Ref<engine::GameObject> parentHandle(parent);
    app.Tick(0.02f);
    g_calls.clear();

    // Only the parent is destroyed; the child and its Recorder must go with it.
    engine::Destroy(parent);
    EXPECT_TRUE(handle);  // still alive until the end of the frame
    app.Tick(0.02f);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(parentHandle);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
    EXPECT_EQ(app.world().ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    auto* go = engine::GameObject::Create("a");
    auto* rec = go->AddComponent<Recorder>("a");
    engine::Destroy(rec);
    // Lookup must miss the component at once, before the tick that follows.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    app.Tick(0.02f);
    EXPECT_TRUE(go->components().empty());
    EXPECT_EQ(engine::GameObject::Find("a"), go);
}

TEST_F(Lifecycle, ScenesReplaceAllButPersistentObjects) {
    std::vector<std::pair<std::string, std::string>> changes;
    app.scenes().RegisterScene("First", [] { engine::GameObject::Create("first-object"); });
    app.scenes().RegisterScene("Second", [] { engine::GameObject::Create("second-object"); });
    app.scenes().activeSceneChanged.Subscribe(
        [&](engine::Scene from, engine::Scene to) { changes.emplace_back(from.name, to.name); });

    // LoadSceneNow acts at once, so keeper is made in First and only DontDestroyOnLoad carries it
    // over.
    ASSERT_TRUE(app.scenes().LoadSceneNow("First"));
    auto* keeper = engine::GameObject::Create("keeper");
    engine::DontDestroyOnLoad(keeper);
    // Indices follow registration from 0, so 1 is Second.
    ASSERT_TRUE(app.scenes().LoadScene(1));
    EXPECT_NE(engine::GameObject::Find("first-object"), nullptr);  // loads at the end of the frame
    app.Tick(0.02f);
    EXPECT_EQ(engine::GameObject::Find("first-object"), nullptr);
    EXPECT_NE(engine::GameObject::Find("second-object"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("keeper"), keeper);
    EXPECT_EQ(app.scenes().GetActiveScene().name, "Second");
    // Before the first load no scene is active, so from has an empty name.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"", "First"}, {"First", "Second"}}));

    engine::LogCapture log;
    EXPECT_FALSE(app.scenes().LoadScene("Missing"));
    EXPECT_FALSE(app.scenes().LoadScene(7));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(Lifecycle, TransformsComposeParentAndChild) {
    auto* parent = engine::GameObject::Create("p");
    auto* child = engine::GameObject::Create("c", parent);
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    child->transform().SetLocalPosition({0, 0, 1});
    // The parent's yaw of 90 degrees turns the child's local +z into world +x: 10 + 1 = 11.
    const glm::vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(child->transform().eulerAngles().y, 90.0f, 1e-3f);
    // true keeps the world pose, so the old world position becomes the local one.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().localPosition().x, 11.0f, 1e-5f);
}

// World poses are kept between reads; every change above an object must still reach it.
TEST_F(Lifecycle, WorldPoseFollowsEveryChangeAbove) {
    auto* top = engine::GameObject::Create("top");
    auto* mid = engine::GameObject::Create("mid", top);
    auto* leaf = engine::GameObject::Create("leaf", mid);
    leaf->transform().SetLocalPosition({1, 0, 0});
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f))); };
    auto& t = leaf->transform();
    // This read and those between the changes matter: a pose kept from one of them must not
    // survive the next change.
    EXPECT_TRUE(near(t.position(), {1, 0, 0}));
    top->transform().SetLocalPosition({0, 0, 5});
    EXPECT_TRUE(near(t.position(), {1, 0, 5}));
    mid->transform().SetLocalEulerAngles({0, 90, 0});  // +x turns to -z
    EXPECT_TRUE(near(t.position(), {0, 0, 4}));
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);
    top->transform().SetLocalScale({2, 2, 2});
    // The top's scale doubles the leaf's offset: 5 - 2 = 3.
    EXPECT_TRUE(near(t.position(), {0, 0, 3}));
    EXPECT_TRUE(near(t.lossyScale(), {2, 2, 2}));
    // The point's own offset is scaled and turned too: 3 - 2 = 1.
    EXPECT_TRUE(near(t.TransformPoint({1, 0, 0}), {0, 0, 1}));
    auto* other = engine::GameObject::Create("other");
    other->transform().SetLocalPosition({-7, 0, 0});
    mid->transform().SetParent(&other->transform(), false);  // keeps local values: the leaf moves
    // Without the top there is neither its scale nor its z of 5, so the offset is a plain -1 from
    // other.
    EXPECT_TRUE(near(t.position(), {-7, 0, -1}));
    EXPECT_TRUE(near(t.lossyScale(), {1, 1, 1}));
    t.SetPosition({3, 0, 3});
    EXPECT_TRUE(near(t.position(), {3, 0, 3}));
    EXPECT_TRUE(near(mid->transform().InverseTransformPoint(t.position()), t.localPosition()));
}

}  // namespace
