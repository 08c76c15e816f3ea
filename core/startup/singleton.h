#pragma once

#include "engine/loop/app_local.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/util/event.h"

namespace Velkor {

// The slot of a single instance: one per type and application, so applications side by side in
// one process (one per room on a server) each have their own.
template <typename T>
class InstanceSlot {
public:
    T* Get() const {
        auto* ref = slot_.Find();
        return ref ? ref->get() : nullptr;
    }
    void Set(T* value) const {
        if (auto* ref = slot_.Find()) *ref = engine::Ref<T>(value);
    }

private:
    engine::AppLocal<engine::Ref<T>> slot_;
};

// One live instance of T per application: a second one destroys its whole scene object at creation.
template <typename T>
class Singleton : public engine::Component {
public:
    static inline const InstanceSlot<T> instance;
    static inline engine::AppLocal<engine::Event<>> instanceSet;

    static T* Instance() { return instance.Get(); }
    static void SetInstance(T* value) { instance.Set(value); }
    static bool InstanceExists() { return instance.Get() != nullptr; }
    // Raised when the instance is set; the current application's.
    static engine::Event<>& InstanceSet() { return *instanceSet.Find(); }

    // Creation hook. Derived hooks call this first and go on only when IsSurvivor().
    void Awake() override {
        if (InstanceExists() && Instance() != static_cast<T*>(this)) {
            engine::Destroy(&gameObject());
            return;
        }
        SetInstance(static_cast<T*>(this));
        if (auto* set = instanceSet.Find(); set && !set->Empty()) set->Invoke();
    }

    // Destruction hook.
    void OnDestroy() override {
        if (Instance() == static_cast<T*>(this)) SetInstance(nullptr);
    }

protected:
    bool IsSurvivor() const { return Instance() == static_cast<const T*>(this); }
};

// A singleton whose object survives scene changes.
template <typename T>
class PersistentSingleton : public Singleton<T> {
public:
    void Awake() override {
        Singleton<T>::Awake();
        if (this->IsSurvivor()) engine::DontDestroyOnLoad(&this->gameObject());
    }
};

}  // namespace Velkor
