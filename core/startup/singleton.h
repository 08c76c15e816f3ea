#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/util/event.h"

namespace Velkor {

// One live instance of T per application: a second one destroys its whole scene object at creation.
template <typename T>
class Singleton : public engine::Component {
public:
    static inline engine::Ref<T> instance;
    static inline engine::Event<> InstanceSet;

    static T* Instance() { return instance.get(); }
    static void SetInstance(T* value) { instance = engine::Ref<T>(value); }
    static bool InstanceExists() { return instance.get() != nullptr; }

    // Creation hook. Derived hooks call this first and go on only when IsSurvivor().
    void Awake() override {
        if (InstanceExists() && Instance() != static_cast<T*>(this)) {
            engine::Destroy(&gameObject());
            return;
        }
        SetInstance(static_cast<T*>(this));
        if (!InstanceSet.Empty()) InstanceSet.Invoke();
    }

    // Destruction hook.
    void OnDestroy() override {
        if (Instance() == static_cast<T*>(this)) instance = nullptr;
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
