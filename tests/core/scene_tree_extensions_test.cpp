/*
 * Pins down the order, stopping and filtering rules of the scene tree walks on one small fixed
 * hierarchy. The fixture builds the tree, and its callbacks append each visited object's
 * one-letter name to a shared string, so a whole walk is compared as one word. Parameterized tests
 * cover the four combinations of pre-order or post-order with forward or reversed siblings, with
 * and without a stop. The string must be cleared between two walks in one test, or the second is
 * compared with both.
 */
#include "core/util/scene_tree_extensions.h"

#include "engine/scene/game_object.h"
#include "tests/support/test_app.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

namespace tree = Velkor::SceneTreeExtensions;
using engine::GameObject;

// Roots A and G of the active scene, and a root P that survives scene changes:
//   A ─ B ─ D        G ─ H        P
//     │   └ E
//     └ C ─ F
class SceneTree : public velkor::testing::AppTest {
protected:
    // Creation order fixes sibling and root order, which every expected string relies on: B is
    // made before C, D before E, and A before G. Inserting or moving an object here changes the
    // expected words throughout.
    SceneTree() {
        a = GameObject::Create("A");
        b = GameObject::Create("B", a);
        d = GameObject::Create("D", b);
        GameObject::Create("E", b);
        GameObject* c = GameObject::Create("C", a);
        f = GameObject::Create("F", c);
        GameObject* g = GameObject::Create("G");
        GameObject::Create("H", g);
        engine::DontDestroyOnLoad(GameObject::Create("P"));
    }

    // The callback holds the fixture's this pointer and appends to visited, so it must not be kept
    // beyond the test.
    tree::ObjectAction Record() {
        return [this](GameObject& o) { visited += o.name(); };
    }
    // Records, and stops at the object named `stopAt`.
    tree::ObjectPredicate RecordUntil(std::string stopAt) {
        // stopAt is captured by value because the predicate is called after RecordUntil has
        // returned. The name is recorded before the comparison, so the object that stops the walk
        // is still part of the visited string.
        return [this, stopAt](GameObject& o) {
            visited += o.name();
            return o.name() != stopAt;
        };
    }
    engine::Scene scene() { return app.scenes().GetActiveScene(); }

    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* d = nullptr;
    GameObject* f = nullptr;
    std::string visited;
};

TEST_F(SceneTree, ApplyOnChildrenVisitsDirectChildrenOnly) {
    tree::ApplyOnChildren(a, Record());
    EXPECT_EQ(visited, "BC");
    visited.clear();
    tree::ApplyOnChildren(a, Record(), true);
    EXPECT_EQ(visited, "CB");
    visited.clear();
    tree::ApplyOnChildren(nullptr, Record());
    EXPECT_EQ(visited, "");
}

struct OrderCase {
    bool preOrder;
    bool reverse;
    const char* object;  // walk from A
    const char* scene;   // walk over the scene's roots
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OrderCase.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << (c.preOrder ? "pre" : "post") << (c.reverse ? " reversed" : "");
}

// SceneTree is already a test fixture, so only the parameter interface is mixed in; TestWithParam
// would bring in a second Test base.
class SceneTreeOrder : public SceneTree, public ::testing::WithParamInterface<OrderCase> {};

// Each order runs four times: from an object and over the scene, first with a plain action and
// then with a predicate. All objects are active here, so the active-only flag passed to the
// predicate form must not change the result.
TEST_P(SceneTreeOrder, WalksDepthFirstInTheChosenOrder) {
    const auto& c = GetParam();
    tree::ApplyRecursivelyOnDescendants(a, Record(), c.preOrder, c.reverse);
    EXPECT_EQ(visited, c.object);

    visited.clear();
    tree::ApplyRecursivelyOnDescendants(scene(), Record(), c.preOrder, c.reverse);
    EXPECT_EQ(visited, c.scene);

    // The stoppable form visits the same objects when nothing stops it.
    visited.clear();
    EXPECT_TRUE(tree::ApplyRecursivelyOnDescendants(a, RecordUntil(""), c.preOrder, c.reverse, true));
    EXPECT_EQ(visited, c.object);
    visited.clear();
    EXPECT_TRUE(tree::ApplyRecursivelyOnDescendants(scene(), RecordUntil(""), c.preOrder, c.reverse, true));
    EXPECT_EQ(visited, c.scene);
}

// Reversing flips the siblings and the roots, not the relation of parent and child. In reversed
// pre-order A still precedes its children, giving A, C, F, B, E, D, while the scene walk starts
// with G and H.
INSTANTIATE_TEST_SUITE_P(Orders, SceneTreeOrder,
                         ::testing::Values(OrderCase{true, false, "ABDECF", "ABDECFGH"},
                                           OrderCase{true, true, "ACFBED", "GHACFBED"},
                                           OrderCase{false, false, "DEBFCA", "DEBFCAHG"},
                                           OrderCase{false, true, "FCEDBA", "HGFCEDBA"}));

struct StopCase {
    bool preOrder;
    bool reverse;
    const char* stopAt;
    const char* visited;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << (c.preOrder ? "pre" : "post") << (c.reverse ? " reversed" : "") << " stop at " << c.stopAt;
}

class SceneTreeStop : public SceneTree, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SceneTreeStop, FalseStopsTheWholeWalk) {
    const auto& c = GetParam();
    // The walk must return false to its caller as well as end, since the visited string alone
    // would not show that the stop was passed up through the recursion.
    EXPECT_FALSE(tree::ApplyRecursivelyOnDescendants(a, RecordUntil(c.stopAt), c.preOrder, c.reverse, false));
    EXPECT_EQ(visited, c.visited);
}

INSTANTIATE_TEST_SUITE_P(Stops, SceneTreeStop,
                         ::testing::Values(
                             // Pre-order: a stop at an object skips its own children too.
                             StopCase{true, false, "B", "AB"},
                             StopCase{true, false, "A", "A"},
                             StopCase{true, true, "F", "ACF"},
                             // Post-order: a stop deep down ends the walk before any parent is asked.
                             StopCase{false, false, "E", "DE"},
                             StopCase{false, true, "C", "FC"},
                             // The object itself answers last.
                             StopCase{false, false, "A", "DEBFCA"}));

// An inactive B takes D and E out of the active-only walk with it, leaving A, C, F. With the flag
// off, all six are visited again.
TEST_F(SceneTree, ActiveOnlySkipsInactiveObjectsWithoutEnteringThem) {
    b->SetActive(false);
    EXPECT_TRUE(tree::ApplyRecursivelyOnDescendants(a, RecordUntil(""), true, false, true));
    EXPECT_EQ(visited, "ACF");

    visited.clear();
    EXPECT_TRUE(tree::ApplyRecursivelyOnDescendants(a, RecordUntil(""), true, false, false));
    EXPECT_EQ(visited, "ABDECF");

    // Starting below an inactive parent: nothing is active.
    visited.clear();
    // D's own flag was never changed, so this shows that activity is judged through the ancestors
    // and not by the object's own switch.
    EXPECT_TRUE(tree::ApplyRecursivelyOnDescendants(d, RecordUntil(""), true, false, true));
    EXPECT_EQ(visited, "");
}

TEST_F(SceneTree, MissingObjectIsSkipped) {
    // The walk is overloaded for an object and for a scene, so the cast gives the null pointer the
    // object type. A missing object counts as a walk that ran to its end, hence true.
    EXPECT_TRUE(tree::ApplyRecursivelyOnDescendants(static_cast<GameObject*>(nullptr), RecordUntil(""), true, false,
                                                    false));
    tree::ApplyRecursivelyOnDescendants(static_cast<GameObject*>(nullptr), Record());
    EXPECT_EQ(visited, "");
}

TEST_F(SceneTree, SceneWalkStopsAtTheFirstStopAndLeavesPersistentRootsOut) {
    // The back-key order: post-order, reversed, active only; the last-drawn deepest object comes first.
    f->SetActive(false);
    // G is the last root, so H and G come first. Then A's subtree runs backwards: F is inactive
    // and skipped, C, E and D follow, and B stops the walk before A is asked.
    EXPECT_FALSE(tree::ApplyRecursivelyOnDescendants(scene(), RecordUntil("B"), false, true, true));
    EXPECT_EQ(visited, "HGCEDB");

    visited.clear();
    tree::ApplyRecursivelyOnDescendants(scene(), Record());
    EXPECT_EQ(visited.find('P'), std::string::npos);
    // A scene value that matches no loaded scene yields no roots instead of those of the active
    // one.
    EXPECT_TRUE(tree::SceneRoots(engine::Scene{"Elsewhere", 7}).empty());
}

TEST_F(SceneTree, SetLayerWithAndWithoutChildren) {
    tree::SetLayer(a, 5, false);
    EXPECT_EQ(a->layer(), 5);
    EXPECT_EQ(b->layer(), 0);

    // The second call also overwrites A's earlier layer 5. Collecting over the whole scene proves
    // both that all of A's descendants changed and that G and H did not.
    tree::SetLayer(a, 11, true);
    std::string layered;
    tree::ApplyRecursivelyOnDescendants(scene(), [&](GameObject& o) {
        if (o.layer() == 11) layered += o.name();
    });
    EXPECT_EQ(layered, "ABDECF");
}

}  // namespace
