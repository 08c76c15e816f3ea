#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

#include <functional>

namespace Velkor::SceneTreeExtensions {

using ObjectAction = std::function<void(engine::GameObject&)>;
// Returns true to go on walking, false to stop the whole walk.
using ObjectPredicate = std::function<bool(engine::GameObject&)>;

// The action on each direct child of `object` (null: nothing), in child order or reversed.
void ApplyOnChildren(engine::GameObject* object, const ObjectAction& action, bool reverse = false);

// Depth-first over `object` and all its descendants, active or not. In pre-order an object comes
// before its children, in post-order after them.
void ApplyRecursivelyOnDescendants(engine::GameObject* object, const ObjectAction& action, bool preOrder = true,
                                   bool reverse = false);
// The same for every root object of `scene` (roots reversed too when `reverse`).
void ApplyRecursivelyOnDescendants(const engine::Scene& scene, const ObjectAction& action, bool preOrder = true,
                                   bool reverse = false);

// The stoppable walk. A missing object, or an inactive one with `activeOnly`, is skipped without
// entering it. In pre-order `fn` is called before the children and false stops everything at once;
// in post-order it is called after them and its answer is the walk's. Returns false once stopped.
bool ApplyRecursivelyOnDescendants(engine::GameObject* object, const ObjectPredicate& fn, bool preOrder,
                                   bool reverse, bool activeOnly);
// The same over the scene's roots, stopping at the first stop.
bool ApplyRecursivelyOnDescendants(const engine::Scene& scene, const ObjectPredicate& fn, bool preOrder,
                                   bool reverse, bool activeOnly);

// Sets the rendering layer of `object`, or with `includeChildren` of it and all its descendants.
void SetLayer(engine::GameObject* object, int layer, bool includeChildren);

// The root objects of `scene`: for the active scene, every root not marked to survive scene changes
// (those live outside any scene); other scenes hold none while one scene is loaded at a time.
std::vector<engine::GameObject*> SceneRoots(const engine::Scene& scene);

}  // namespace Velkor::SceneTreeExtensions
