#include "core/util/coroutine_extensions.h"

#include "engine/log/log.h"
#include "engine/task/scheduler.h"

namespace Velkor {

engine::Task<void> WaitAndDo(float time, std::function<void()> action) {
    co_await engine::WaitForSeconds{time};
    if (action) action();
}

CoroutineHandle StartCoroutine(engine::Object* owner, std::function<void()> action, float delaySeconds) {
    if (!owner) {
        engine::Log::Error("[CoroutineExtensions:StartCoroutine] owner is null.");
        return {};
    }
    auto stopped = std::make_shared<bool>(false);
    engine::TaskOwnerScope scope(owner);
    auto task = WaitAndDo(delaySeconds, [stopped, action = std::move(action)] {
        if (!*stopped && action) action();
    });
    return CoroutineHandle(std::move(task), std::move(stopped));
}

}  // namespace Velkor
