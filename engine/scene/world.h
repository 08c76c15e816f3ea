#pragma once

#include "engine/scene/game_object.h"
#include "engine/util/event.h"

#include <memory>
#include <vector>

namespace engine {

// Every live scene object of the application, and the component lifecycle that runs over them.
class World {
public:
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject* CreateObject(std::string name, GameObject* parent);

    // Deferred destruction: queued now, carried out by FlushDestroyed at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Carries out destruction now (scene unloading, shutdown).
    void DestroyImmediate(GameObject* object);
    void FlushDestroyed();
    // Destroys every object whose root is not marked to survive scene changes.
    void DestroyScene();
    void DestroyAll();
    // Raised as DestroyAll begins, while every object still lives: whatever outside work they may
    // await (a server's answer) is ended here, so nothing resumes into an object that went.
    Event<> destroyingAll;

    void RunPendingStarts();
    void FixedUpdateAll();
    void UpdateAll();
    void LateUpdateAll();

    // Root objects in creation order.
    std::vector<GameObject*> Roots() const;
    GameObject* Find(const std::string& name) const;
    std::size_t ObjectCount() const { return objects_.size(); }

    // Every live component on an active object, in creation order.
    template <typename F>
    void ForEachActiveComponent(F&& f) const {
        for (Component* c : components_)
            if (c && !c->destroying_ && c->gameObject().activeInHierarchy()) f(c);
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        ForEachActiveComponent([&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        });
        return out;
    }
    template <typename T>
    T* FindObjectOfType() const {
        auto all = FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;  // re-parenting can change whether a subtree is active

    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* object);
    void OnEnabledChanged(Component* c);
    void Refresh(Component* c);  // calls Awake / OnEnable / OnDisable as the component's state asks
    void MarkDestroying(GameObject* object);
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);
    void RunDestroyHooks(Component* c);
    void Release(Component* c);

    template <typename F>
    void ForEachComponent(F&& f) {
        // Components added during the pass wait for the next one.
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            // onEnableCalled_ is kept equal to "enabled and active in the hierarchy" by Refresh, so
            // the pass need not walk every component's parents.
            if (c && c->started_ && !c->destroying_ && c->onEnableCalled_) f(c);
        }
    }
    void Compact();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // update order: attach order; null after destruction
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    bool needsCompaction_ = false;
};

}  // namespace engine
