/*
 * Runs an action after a delay on the game or real-time clock. Both public starters pass their
 * waiting coroutine to one helper, which ties the task to its owner and shares a stop flag with
 * the returned handle.
 */
#include "core/util/coroutine_extensions.h"

#include "engine/log/log.h"
#include "engine/task/scheduler.h"

#include <string>

namespace Velkor {

engine::Task<void> WaitAndDo(float time, std::function<void()> action) {
    co_await engine::WaitForSeconds{time};
    if (action) action();
}

namespace {

engine::Task<void> WaitRealtimeAndDo(float time, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime{time};
    if (action) action();
}

template <class Wait>
CoroutineHandle Start(const char* operation, engine::Object* owner, std::function<void()> action, float delaySeconds, Wait wait) {
    if (!owner) {
        engine::Log::Error(std::string("[CoroutineExtensions:") + operation + "] owner is null.");
        return {};
    }
    auto stopped = std::make_shared<bool>(false);
    // Must be in place when wait is called, since that call creates the task the owner is to own.
    engine::TaskOwnerScope scope(owner);
    // The flag is read when the delay ends: Stop leaves the wait running and only makes its end do
    // nothing.
    auto task = wait(delaySeconds, [stopped, action = std::move(action)] {
        if (!*stopped && action) action();
    });
    return CoroutineHandle(std::move(task), std::move(stopped));
}

}  // namespace

CoroutineHandle StartCoroutine(engine::Object* owner, std::function<void()> action, float delaySeconds) {
    return Start("StartCoroutine", owner, std::move(action), delaySeconds, WaitAndDo);
}

CoroutineHandle StartCoroutineRealtime(engine::Object* owner, std::function<void()> action, float delaySeconds) {
    return Start("StartCoroutineRealtime", owner, std::move(action), delaySeconds, WaitRealtimeAndDo);
}

}  // namespace Velkor
