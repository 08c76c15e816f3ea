/*
 * Finds the running application's own id counter, and asserts that an application is running when
 * asked.
 */
#include "match/context/match_context.h"

#include "engine/loop/app_local.h"
#include "engine/util/assert.h"

namespace Velkor {

EntityIds& ApplicationEntityIds() {
    static const engine::AppLocal<EntityIds> ids;
    EntityIds* found = ids.Find();
    VELKOR_ASSERT(found, "entities belong to an application; none is running");
    return *found;
}

}  // namespace Velkor
