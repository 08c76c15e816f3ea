/*
 * Visits game objects depth-first, either with an action that runs on every object or with a
 * predicate that can end the walk early. Both forms start from one object or from a scene's roots
 * and hand over to a private recursive function. Each level works on its own copied child list,
 * made just before the children are visited. The copies hold plain pointers, so an object in one
 * must stay alive until the walk reaches it.
 */
#include "core/util/scene_tree_extensions.h"

#include "engine/loop/application.h"

#include <algorithm>
#include <vector>

namespace Velkor::SceneTreeExtensions {
namespace {

// A copy, so actions may re-parent or create objects while the walk goes on.
std::vector<engine::GameObject*> Children(engine::GameObject& object, bool reverse) {
    std::vector<engine::GameObject*> children;
    children.reserve(object.transform().children().size());
    for (engine::Transform* child : object.transform().children()) children.push_back(&child->gameObject());
    if (reverse) std::reverse(children.begin(), children.end());
    return children;
}

// The child list is read after a pre-order action, so children that the action adds to its object
// are visited too.
void Walk(engine::GameObject& object, const ObjectAction& action, bool preOrder, bool reverse) {
    if (preOrder) action(object);
    for (engine::GameObject* child : Children(object, reverse)) Walk(*child, action, preOrder, reverse);
    if (!preOrder) action(object);
}

// `object` is known to be present and, when it matters, its parents active: only its own flag counts.
bool WalkUntil(engine::GameObject& object, const ObjectPredicate& fn, bool preOrder, bool reverse, bool activeOnly) {
    // True here means keep going: the inactive object and its subtree are passed over, and its
    // siblings still get their turn.
    if (activeOnly && !object.activeSelf()) return true;
    if (preOrder && !fn(object)) return false;
    for (engine::GameObject* child : Children(object, reverse))
        if (!WalkUntil(*child, fn, preOrder, reverse, activeOnly)) return false;
    // In post-order a false from a child has already returned above, so its later siblings and its
    // ancestors never reach fn.
    return preOrder ? true : fn(object);
}

std::vector<engine::GameObject*> OrderedRoots(const engine::Scene& scene, bool reverse) {
    auto roots = SceneRoots(scene);
    if (reverse) std::reverse(roots.begin(), roots.end());
    return roots;
}

}  // namespace

void ApplyOnChildren(engine::GameObject* object, const ObjectAction& action, bool reverse) {
    if (!object) return;
    for (engine::GameObject* child : Children(*object, reverse)) action(*child);
}

void ApplyRecursivelyOnDescendants(engine::GameObject* object, const ObjectAction& action, bool preOrder,
                                   bool reverse) {
    if (object) Walk(*object, action, preOrder, reverse);
}

void ApplyRecursivelyOnDescendants(const engine::Scene& scene, const ObjectAction& action, bool preOrder,
                                   bool reverse) {
    for (engine::GameObject* root : OrderedRoots(scene, reverse)) Walk(*root, action, preOrder, reverse);
}

bool ApplyRecursivelyOnDescendants(engine::GameObject* object, const ObjectPredicate& fn, bool preOrder,
                                   bool reverse, bool activeOnly) {
    if (!object) return true;
    // An object under an inactive parent is as inactive as the parent.
    if (activeOnly && !object->activeInHierarchy()) return true;
    return WalkUntil(*object, fn, preOrder, reverse, activeOnly);
}

bool ApplyRecursivelyOnDescendants(const engine::Scene& scene, const ObjectPredicate& fn, bool preOrder,
                                   bool reverse, bool activeOnly) {
    // Roots have no parent, so their own active flag is enough and no hierarchy check is needed.
    for (engine::GameObject* root : OrderedRoots(scene, reverse))
        if (!WalkUntil(*root, fn, preOrder, reverse, activeOnly)) return false;
    return true;
}

void SetLayer(engine::GameObject* object, int layer, bool includeChildren) {
    if (!object) return;
    if (!includeChildren) {
        object->SetLayer(layer);
        return;
    }
    // Leaving out the later arguments selects the action overload, since the predicate one has no
    // defaults.
    ApplyRecursivelyOnDescendants(object, [layer](engine::GameObject& o) { o.SetLayer(layer); });
}

std::vector<engine::GameObject*> SceneRoots(const engine::Scene& scene) {
    auto& app = engine::Application::Current();
    // A walk over a scene that isn't active therefore visits nothing, and its predicate form
    // returns true.
    if (!(scene == app.scenes().GetActiveScene())) return {};
    auto roots = app.world().Roots();
    std::erase_if(roots, [](engine::GameObject* o) { return o->isPersistent(); });
    return roots;
}

}  // namespace Velkor::SceneTreeExtensions
