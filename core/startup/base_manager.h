/*
 * Gives each manager type a common life cycle around its own start and stop code, with one
 * globally reachable instance per type. InitializeAsync runs OnInitializeAsync and publishes the
 * instance only on success; Terminate withdraws it, runs OnTerminate and destroys the component.
 * Standard exceptions from either hook are logged and turned into a false result, so the caller
 * has one way to see failure.
 */
#pragma once

#include "core/startup/singleton.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/task/task.h"

#include <optional>
#include <string>
#include <typeinfo>

namespace Velkor {

class Bootstrap;

// A long-lived service created and initialised by the start-up object.
class IBaseManager : public engine::Component {
public:
    virtual engine::Task<bool> InitializeAsync(Bootstrap* bootstrap) = 0;
    virtual engine::Task<bool> Terminate() = 0;
    virtual void UpdateFromBootstrap() {}
    // The status text shown while this manager initialises; none for the numbered default.
    virtual std::optional<std::string> GetInitializingDisplayName() { return std::nullopt; }
    virtual std::string TypeName() const = 0;
};

// `Instance` is set only once OnInitializeAsync succeeded, and cleared when termination starts.
template <typename T>
class BaseManager : public IBaseManager {
public:
    // Each T makes its own BaseManager class, and so its own slot.
    static inline const InstanceSlot<T> instance;

    static T* Instance() { return instance.Get(); }
    static void SetInstance(T* value) { instance.Set(value); }
    static bool InstanceExists() { return instance.Get() != nullptr; }

    Bootstrap* bootstrap = nullptr;

    engine::Task<bool> InitializeAsync(Bootstrap* owner) override {
        // A second object of the same type is refused before its hook runs, leaving the published
        // instance untouched.
        if (InstanceExists()) {
            engine::Log::Error("Double Initialization {0}", T::kTypeName);
            co_return false;
        }
        // Set before the hook so that OnInitializeAsync can already use the owner.
        bootstrap = owner;
        bool ok = false;
        try {
            ok = co_await OnInitializeAsync();
        } catch (const std::exception& e) {
            engine::Log::Error("[{0}:InitializeAsync] {1}", T::kTypeName, e.what());
            co_return false;
        }
        if (!ok) co_return false;
        SetInstance(static_cast<T*>(this));
        co_return true;
    }

    engine::Task<bool> Terminate() override {
        bool result = false;
        try {
            // The comparison keeps an object that was never published from clearing the slot of
            // the one that was.
            if (Instance() == static_cast<T*>(this)) SetInstance(nullptr);
            result = co_await OnTerminate();
        } catch (const std::exception& e) {
            engine::Log::Error("[{0}:Terminate] {1}", T::kTypeName, e.what());
            result = false;
        }
        // Cleared only after OnTerminate has finished, so the hook can still reach its owner. This
        // and the destruction also happen when the hook failed, and afterwards only the local
        // result is used.
        bootstrap = nullptr;
        engine::Destroy(this);
        co_return result;
    }

    std::string TypeName() const override { return T::kTypeName; }

protected:
    virtual engine::Task<bool> OnInitializeAsync() = 0;
    virtual engine::Task<bool> OnTerminate() = 0;
};

}  // namespace Velkor
