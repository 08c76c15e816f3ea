/*
 * Owns the scene's objects and drives their components through life, from Awake to OnDestroy.
 * Refresh compares a component's flags with the hooks already called and calls those that are due;
 * attaching, activating and enabling all lead to it. Destroy only marks and queues, and
 * FlushDestroyed later does the removal through DestroyNow. Hooks can change the scene while it is
 * being walked, so the loops that call them work on snapshots of Refs and check each one before
 * use.
 */
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

// Runs before the members are destroyed, so OnDestroy hooks still have a working world.
World::~World() { DestroyAll(); }

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    // The GameObject constructor is private and World is a friend, so make_unique could not be
    // used here.
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject* object = objects_.back().get();
    if (parent) object->transform().SetParent(&parent->transform(), false);
    return object;
}

void World::OnComponentAttached(Component* c) {
    components_.push_back(c);
    pendingStart_.push_back(c);
    Refresh(c);
}

void World::Refresh(Component* c) {
    // RunDestroyHooks clears awoken_, so this also keeps a component that has had its OnDestroy
    // from waking again.
    if (c->destroying_ && c->awoken_ == false) return;
    const bool active = c->gameObject().activeInHierarchy();
    // The enabled flag is not consulted: a disabled component on an active object still gets
    // Awake, but not OnEnable.
    if (active && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // The hierarchy is asked again because Awake may have deactivated the object or disabled the
    // component.
    const bool shouldBeEnabled = !c->destroying_ && c->enabled_ && c->gameObject().activeInHierarchy();
    if (shouldBeEnabled && !c->onEnableCalled_) {
        // Set before the hook, so a nested Refresh from inside OnEnable does not call it twice.
        c->onEnableCalled_ = true;
        c->OnEnable();
    } else if (!shouldBeEnabled && c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
    }
}

void World::OnActiveChanged(GameObject* object) {
    // Snapshot first: hooks may add components or children.
    std::vector<Component*> affected;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) affected.push_back(c.get());
        for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
    }
    std::vector<Ref<Component>> refs(affected.begin(), affected.end());
    for (auto& r : refs)
        if (Component* c = r.get()) Refresh(c);
}

void World::OnEnabledChanged(Component* c) { Refresh(c); }

void World::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    // Start may add components; those are started on a later pass.
    std::vector<Ref<Component>> batch(pendingStart_.begin(), pendingStart_.end());
    pendingStart_.clear();
    for (auto& r : batch) {
        Component* c = r.get();
        if (!c || c->started_ || c->destroying_) continue;
        if (!c->isActiveAndEnabled()) {
            // Not active yet, so it waits in the queue for a later pass.
            pendingStart_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->Start();
    }
}

void World::FixedUpdateAll() {
    ForEachComponent([](Component* c) { c->FixedUpdate(); });
}
void World::UpdateAll() {
    ForEachComponent([](Component* c) { c->Update(); });
}
void World::LateUpdateAll() {
    ForEachComponent([](Component* c) { c->LateUpdate(); });
}

void World::MarkDestroying(GameObject* object) {
    object->destroying_ = true;
    for (auto& c : object->components_) c->destroying_ = true;
    // The whole subtree is marked but only its top is queued; DestroyNow reaches the children from
    // there.
    for (Transform* child : object->transform().children()) MarkDestroying(&child->gameObject());
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    MarkDestroying(object);
    destroyObjects_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    destroyComponents_.push_back(component);
}

void World::RunDestroyHooks(Component* c) {
    // Each flag is cleared before its hook, so no hook repeats if destruction is entered again. A
    // component that never woke gets no OnDestroy.
    if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
}

void World::Release(Component* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    // The slot is emptied, not erased, so the other entries keep their positions until Compact
    // runs.
    if (it != components_.end()) *it = nullptr;
    std::erase(pendingStart_, c);
    std::erase(destroyComponents_, c);
    needsCompaction_ = true;
    auto& list = c->gameObject_->components_;
    auto owned = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (owned != list.end()) {
        // Ownership moves out first, so the component's destructor runs only after the list no
        // longer holds its entry.
        std::unique_ptr<Component> keep = std::move(*owned);
        list.erase(owned);
    }
}

void World::DestroyNow(Component* c) {
    RunDestroyHooks(c);
    Release(c);
}

void World::DestroyNow(GameObject* object) {
    MarkDestroying(object);
    // Children first, so a parent's OnDestroy sees them gone as a whole subtree.
    while (!object->transform().children().empty())
        DestroyNow(&object->transform().children().back()->gameObject());
    // Every hook runs, in attach order, while all the object's components still exist: a component
    // may still talk to its siblings (the start-up object terminates the managers beside it).
    while (!object->components_.empty()) {
        std::vector<Ref<Component>> batch;
        for (auto& c : object->components_) batch.emplace_back(c.get());
        for (auto& r : batch)
            if (Component* c = r.get()) {
                // Components attached after MarkDestroying ran do not carry the flag yet.
                c->destroying_ = true;
                RunDestroyHooks(c);
            }
        for (auto& r : batch)
            if (Component* c = r.get()) Release(c);
    }
    // Leaves the parent's child list; the loop over children in the parent's DestroyNow ends only
    // because of this.
    object->transform().SetParent(nullptr, false);
    std::erase(destroyObjects_, object);
    auto it = std::find_if(objects_.begin(), objects_.end(), [object](auto& p) { return p.get() == object; });
    if (it != objects_.end()) {
        std::unique_ptr<GameObject> keep = std::move(*it);
        objects_.erase(it);
    }
}

void World::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(object);
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until the queues are empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The queue is taken over whole, since Release erases from the member queue while this
        // batch is walked.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        std::vector<Ref<Component>> refs(components.begin(), components.end());
        for (auto& r : refs)
            if (Component* c = r.get()) DestroyNow(c);
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        // An object queued before its parent may be gone by its turn, or the reverse, so each is
        // looked up through a Ref.
        std::vector<Ref<GameObject>> orefs(objects.begin(), objects.end());
        for (auto& r : orefs)
            if (GameObject* o = r.get()) DestroyNow(o);
    }
    Compact();
}

void World::DestroyScene() {
    // Roots returns a copy, and Destroy only queues, so nothing is removed during this loop.
    for (GameObject* root : Roots())
        if (!root->persistent_) Destroy(root);
    FlushDestroyed();
}

void World::DestroyAll() {
    destroyingAll.Invoke();
    for (GameObject* root : Roots()) Destroy(root);
    FlushDestroyed();
    // Anything created by OnDestroy hooks during shutdown goes too.
    while (!objects_.empty()) DestroyNow(objects_.back().get());
}

void World::Compact() {
    if (!needsCompaction_) return;
    std::erase(components_, nullptr);
    needsCompaction_ = false;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

GameObject* World::Find(const std::string& name) const {
    // Objects marked for destruction are passed over, though they exist until the flush; among
    // equal names the earliest in the list wins.
    for (auto& o : objects_)
        if (!o->destroying_ && o->name() == name) return o.get();
    return nullptr;
}

}  // namespace engine
