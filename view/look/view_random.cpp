/*
 * Hands out the stream found for the current application, or a separate one per thread when there
 * is none.
 */
#include "view/look/view_random.h"

#include "engine/loop/app_local.h"

namespace Velkor {
namespace {
engine::AppLocal<engine::RandomStream> stream;
}  // namespace

engine::RandomStream& ViewRandom() {
    static thread_local engine::RandomStream outsideAnyGame;
    auto* s = stream.Find();
    return s ? *s : outsideAnyGame;
}

}  // namespace Velkor
