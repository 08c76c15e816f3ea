#pragma once

#include "engine/object/object.h"
#include "engine/task/task.h"

#include <utility>

namespace Velkor {

// Starts an asynchronous button handler owned by the screen's object, so its waits end when the
// screen goes away instead of resuming into a screen that is gone.
template <typename F>
void StartOwned(engine::Object* owner, F&& start) {
    engine::TaskOwnerScope scope(owner);
    (void)std::forward<F>(start)();
}

}  // namespace Velkor
