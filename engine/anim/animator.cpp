/*
 * Reads and clears a trigger in one step; an unknown name gives false and adds no entry.
 */
#include "engine/anim/animator.h"

namespace engine {

bool Animator::TakeTrigger(std::string_view name) {
    for (auto& [n, v] : triggers_)
        if (n == name) {
            const bool was = v;
            v = false;
            return was;
        }
    return false;
}

}  // namespace engine
