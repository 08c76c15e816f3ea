#include "scenes/runtime/next_match_context.h"

#include "engine/loop/app_local.h"
#include "match/context/solo_match_context.h"

#include <optional>

namespace Velkor {
namespace {
const engine::AppLocal<std::optional<MatchContext>> g_next;
}

void SetNextMatchContext(MatchContext context) { *g_next.Find() = std::move(context); }

MatchContext TakeNextMatchContext() {
    auto& next = *g_next.Find();
    MatchContext context = next ? std::move(*next) : SoloMatchContext();
    next.reset();
    return context;
}

}  // namespace Velkor
